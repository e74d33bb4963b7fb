#include "tests/support/fail_allocation.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc(std::size_t);

namespace {

std::atomic<long> gFailIn{-1};        // allocations of at least gFailFrom bytes still to pass; -1 is off
std::atomic<std::size_t> gFailFrom{0};
std::atomic<bool> gFailMalloc{false};  // malloc (Qt's strings) rather than operator new

bool ShouldFail(std::size_t n, bool viaMalloc) {
    return viaMalloc == gFailMalloc.load(std::memory_order_relaxed) &&
           n >= gFailFrom.load(std::memory_order_relaxed) && gFailIn.load(std::memory_order_relaxed) >= 0 &&
           gFailIn.fetch_sub(1) == 0;
}

void* Allocate(std::size_t n) {
    if (ShouldFail(n, false)) throw std::bad_alloc();
    // Past the malloc below: a failure armed for malloc is not taken by operator new.
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

extern "C" void* malloc(std::size_t n) {
    if (ShouldFail(n, true)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(n);
}

namespace failalloc {

void FailAllocation(std::size_t bytes, long pass, bool viaMalloc) {
    gFailFrom = bytes;
    gFailMalloc = viaMalloc;
    gFailIn = pass;
}

bool FailurePending() { return gFailIn.load() >= 0; }

void Disarm() { gFailIn = -1; }

} // namespace failalloc

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
