#pragma once
// Memory for bulk storage (a document's texts and unit list). Touching fresh 4 KiB
// pages one by one dominates the cost of loading a large file, so where the system
// allows it these blocks are backed by 2 MiB pages; elsewhere plain operator new.
#include <cstddef>
#include <new>

constexpr size_t kBulkAlignment = size_t(2) << 20;

void* AllocateBulk(size_t Bytes); // throws std::bad_alloc
void FreeBulk(void* Block, size_t Bytes) noexcept;
// Blocks that hold many small records: bulk memory, except under AddressSanitizer,
// where they come from the checked heap so that an overrun is caught.
void* AllocateBulkBlock(size_t Bytes);
void FreeBulkBlock(void* Block, size_t Bytes) noexcept;

// Allocator for standard containers that hold bulk data.
template <class T>
struct TBulkAllocator {
    using value_type = T;
    TBulkAllocator() = default;
    template <class U>
    TBulkAllocator(const TBulkAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        // Small lists are not worth a 2 MiB block.
        if (n * sizeof(T) < kBulkAlignment) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(AllocateBulk(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n * sizeof(T) < kBulkAlignment) ::operator delete(p);
        else FreeBulk(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const TBulkAllocator<U>&) const noexcept { return true; }
};
