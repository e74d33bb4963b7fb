#pragma once
// TAppendOnlyArray: an array that one thread appends to while others read what was
// appended before. Elements never move: storage grows by buckets that double in size
// and stay where they are, so a reader needs no lock. The writer publishes each append
// with a release store of the size; a reader may read any index below a size it loaded
// (or learned through another release/acquire handoff). Standard library only.
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>

template <class T, std::size_t FirstBucket = 16>
class TAppendOnlyArray {
    static_assert(std::has_single_bit(FirstBucket));
    static constexpr std::size_t kBuckets = 48; // FirstBucket << 47 elements: more than memory holds

public:
    TAppendOnlyArray() = default;
    TAppendOnlyArray(const TAppendOnlyArray&) = delete;
    TAppendOnlyArray& operator=(const TAppendOnlyArray&) = delete;
    ~TAppendOnlyArray() {
        for (auto& b : Buckets) delete[] b.load(std::memory_order_relaxed);
    }

    // Any thread: the elements published so far.
    std::size_t size() const { return Size.load(std::memory_order_acquire); }
    bool empty() const { return size() == 0; }

    // Any thread, for I below a published size.
    const T& operator[](std::size_t I) const {
        const auto [b, at] = Locate(I);
        return Buckets[b].load(std::memory_order_acquire)[at];
    }
    // The writer only.
    T& operator[](std::size_t I) {
        const auto [b, at] = Locate(I);
        return Buckets[b].load(std::memory_order_relaxed)[at];
    }
    T& back() { return (*this)[Size.load(std::memory_order_relaxed) - 1]; }

    // The writer only. May throw std::bad_alloc; the array is then unchanged.
    void push_back(T Value) {
        const std::size_t n = Size.load(std::memory_order_relaxed);
        const auto [b, at] = Locate(n);
        T* bucket = Buckets[b].load(std::memory_order_relaxed);
        if (!bucket) {
            // Not value-initialised: each element is assigned before it is published.
            bucket = new T[FirstBucket << b];
            Buckets[b].store(bucket, std::memory_order_release);
        }
        bucket[at] = std::move(Value);
        Size.store(n + 1, std::memory_order_release);
    }

    // Bytes of the buckets allocated so far (elements only).
    std::size_t CapacityBytes() const {
        std::size_t n = 0;
        for (std::size_t b = 0; b < kBuckets; ++b)
            if (Buckets[b].load(std::memory_order_acquire)) n += (FirstBucket << b) * sizeof(T);
        return n;
    }

private:
    // Bucket b holds indexes FirstBucket * (2^b - 1) up to FirstBucket * (2^(b+1) - 1).
    static std::pair<std::size_t, std::size_t> Locate(std::size_t I) {
        const std::size_t b = std::size_t(std::bit_width(I / FirstBucket + 1)) - 1;
        return {b, I - FirstBucket * ((std::size_t(1) << b) - 1)};
    }

    std::array<std::atomic<T*>, kBuckets> Buckets{};
    std::atomic<std::size_t> Size{0};
};
