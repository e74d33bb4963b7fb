#include "BulkMemory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENLO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUENLO_ASAN 1
#endif

#if defined(QUENLO_ASAN)
void* AllocateBulkBlock(size_t bytes) { return ::operator new(bytes); }
void FreeBulkBlock(void* block, size_t) noexcept { ::operator delete(block); }
#else
void* AllocateBulkBlock(size_t bytes) { return AllocateBulk(bytes); }
void FreeBulkBlock(void* block, size_t bytes) noexcept { FreeBulk(block, bytes); }
#endif

#if defined(__linux__)
#include <sys/mman.h>
#include <cstdint>

namespace {
size_t RoundUp(size_t n) { return (n + kBulkAlignment - 1) & ~(kBulkAlignment - 1); }
} // namespace

void* AllocateBulk(size_t bytes) {
    // Map one alignment more than needed and cut the ends, so the block starts on a
    // 2 MiB boundary and every 2 MiB of it can be a huge page.
    const size_t size = RoundUp(bytes == 0 ? 1 : bytes);
    void* raw = ::mmap(nullptr, size + kBulkAlignment, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + kBulkAlignment - 1) & ~(uintptr_t(kBulkAlignment) - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    uintptr_t end = start + size + kBulkAlignment;
    if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
#if defined(MADV_HUGEPAGE)
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // a refusal only costs speed
#endif
    return reinterpret_cast<void*>(aligned);
}

void FreeBulk(void* block, size_t bytes) noexcept {
    if (block) ::munmap(block, RoundUp(bytes == 0 ? 1 : bytes));
}

#else

void* AllocateBulk(size_t bytes) { return ::operator new(bytes); }
void FreeBulk(void* block, size_t) noexcept { ::operator delete(block); }

#endif
