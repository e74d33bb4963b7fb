// The row sort: the top-down merge sort of row numbers, each comparison answered from
// keys made once per row whenever they can tell it, and from the texts otherwise. Every
// comparison gives what CompareCellTexts gives, so the order is the same to the row.
#include "grid/RowSortKeys.h"
#include "grid/uGridSort.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <numeric>
#include <system_error>
#include <thread>

namespace {
using namespace rowsort;

// The top-down merge sort, its runs passed between two copies of the keys instead of
// copying each left run aside: the same midpoints, the same comparisons, the same order.
template <class Key, class Take>
struct TMergeSort {
    Take TakeLeft;
    const std::atomic<bool>* Stop;

    // Merges the runs lo..mid and mid+1..hi of From into To.
    void Merge(const Key* From, Key* To, int lo, int mid, int hi) const {
        int j = lo, k = mid + 1, out = lo;
        if constexpr (Take::BothEnds) {
            // Where the comparison is a plain order, the merge from the back gives the end of
            // the same sequence: both ends at once, two chains of work for the processor.
            // Each round takes at most half of either run's rest from each end.
            int j2 = mid, k2 = hi, out2 = hi;
            for (int t = std::min(j2 - j + 1, k2 - k + 1) / 2; t >= 8; t = std::min(j2 - j + 1, k2 - k + 1) / 2) {
                for (int s = 0; s < t; ++s) {
                    const bool left = TakeLeft(From[k], From[j]);
                    To[out++] = *(left ? From + j : From + k);
                    j += left;
                    k += !left;
                    const bool rightLast = TakeLeft(From[k2], From[j2]);
                    To[out2--] = *(rightLast ? From + k2 : From + j2);
                    k2 -= rightLast;
                    j2 -= !rightLast;
                }
            }
            mid = j2;
            hi = k2;
        }
        while (j <= mid && k <= hi) {
            // The right run's element is the first one compared.
            const bool left = TakeLeft(From[k], From[j]);
            // Picked by address, not by a jump: the outcome is a coin toss on sorted input.
            const Key* pick = left ? From + j : From + k;
            To[out++] = *pick;
            j += left;
            k += !left;
        }
        std::copy(From + j, From + mid + 1, To + out);
        std::copy(From + k, From + hi + 1, To + out + (mid + 1 - j));
    }

    // Sorts lo..hi, which From and To hold alike, into To.
    void Sort(Key* From, Key* To, int lo, int hi) const {
        if (lo >= hi) return;
        if (hi == lo + 1) {
            // The merge of two single elements.
            if (!TakeLeft(From[hi], From[lo])) std::swap(To[lo], To[hi]);
            return;
        }
        // Asked before each large merge: a stop ends the sort within milliseconds.
        if (Stop && hi - lo > 4096 && Stop->load(std::memory_order_relaxed)) throw TSortStopped();
        const int mid = (lo + hi) / 2;
        Sort(To, From, lo, mid);
        Sort(To, From, mid + 1, hi);
        Merge(From, To, lo, mid, hi);
    }

    // The same with Threads threads: the two halves of a large range at once, the left one on
    // a thread of its own. The merges are the same, so is the order.
    void SortOn(Key* From, Key* To, int lo, int hi, unsigned Threads) const {
        if (Threads < 2 || hi - lo < (1 << 14)) {
            Sort(From, To, lo, hi);
            return;
        }
        const int mid = (lo + hi) / 2;
        std::exception_ptr failure;
        std::thread worker;
        try {
            worker = std::thread([&] {
                try {
                    SortOn(To, From, lo, mid, Threads / 2);
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            Sort(To, From, lo, mid); // no thread to be had: one after the other
        }
        try {
            SortOn(To, From, mid + 1, hi, Threads - Threads / 2);
        } catch (...) {
            if (worker.joinable()) worker.join();
            throw;
        }
        if (worker.joinable()) worker.join();
        if (failure) std::rethrow_exception(failure);
        Merge(From, To, lo, mid, hi);
    }
};

void ThrowIfStopped(const std::atomic<bool>* Stop) {
    if (Stop && Stop->load(std::memory_order_relaxed)) throw TSortStopped();
}

// Work(begin, end, part) over Parts equal parts of 0..N at once, part 0 on this thread; the
// first failure of any part is thrown once all have ended.
template <class F>
void InParts(std::size_t N, unsigned Parts, F&& Work) {
    std::vector<std::exception_ptr> failures(Parts);
    auto run = [&](unsigned p) {
        try {
            Work(N * p / Parts, N * (p + 1) / Parts, p);
        } catch (...) {
            failures[p] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned p = 1; p < Parts; ++p) {
        try {
            threads.emplace_back(run, p);
        } catch (const std::system_error&) {
            run(p); // no thread to be had: here, after the others
        }
    }
    run(0);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}

// Merge-sorts Keys (2 copies of them: Keys and Other alike) with Threads threads; Keys ends
// up in order.
template <class Key, class Take>
void MergeSort(std::vector<Key>& Keys, Take take, const std::atomic<bool>* Stop, unsigned Threads) {
    std::vector<Key> other(Keys);
    TMergeSort<Key, Take>{take, Stop}.SortOn(other.data(), Keys.data(), 0, int(Keys.size()) - 1, Threads);
}

// Keys of exact dates in 8 bytes when the days, the shapes and the rows fit; empty else.
template <int W>
std::vector<std::uint64_t> DateKeys(const std::vector<TSortKey<W>>& keys, int& DayShift, int& RowBits,
                                    bool& OneShapeADay) {
    std::vector<std::uint64_t> dates;
    if (!std::all_of(keys.begin(), keys.end(), [](const TSortKey<W>& k) { return k.Info >> 28 == (Date << 1 | 1); }))
        return dates;
    std::uint32_t first = ~0u, last = 0;
    std::vector<std::uint32_t> shapes; // the column's shapes: few
    for (const TSortKey<W>& k : keys) {
        const std::uint32_t day = std::uint32_t(k.P[0] >> 32), shape = std::uint32_t(k.P[0]);
        first = std::min(first, day);
        last = std::max(last, day);
        if (std::find(shapes.begin(), shapes.end(), shape) == shapes.end()) {
            if (shapes.size() == 64) return dates;
            shapes.push_back(shape);
        }
    }
    RowBits = int(std::bit_width(keys.size() - 1));
    const int shapeBits = int(std::bit_width(shapes.size() - 1));
    DayShift = RowBits + shapeBits;
    if (DayShift + int(std::bit_width(last - first)) > 64) return dates;
    dates.resize(keys.size());
    // The shape of each day, while each day has one (a span of days of 16 Mi at most is looked at).
    std::vector<std::uint8_t> shapeOfDay(last - first < (1u << 24) ? last - first + 1 : 0, 0xFF);
    OneShapeADay = !shapeOfDay.empty();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TSortKey<W>& k = keys[i];
        const std::uint32_t day = std::uint32_t(k.P[0] >> 32) - first;
        const auto shape = std::uint8_t(std::find(shapes.begin(), shapes.end(), std::uint32_t(k.P[0])) - shapes.begin());
        if (OneShapeADay) {
            if (shapeOfDay[day] == 0xFF) shapeOfDay[day] = shape;
            OneShapeADay = shapeOfDay[day] == shape;
        }
        dates[i] = std::uint64_t(day) << DayShift | std::uint64_t(shape) << RowBits | k.Row;
    }
    return dates;
}

template <int W>
std::vector<int> SortKeys(int FixedRows, std::vector<TSortKey<W>>& keys, const TSortContext& x, bool Ascending) {
    const std::size_t n = keys.size();
    std::vector<int> order(n);
    int dayShift = 0, rowBits = 0;
    bool oneShape = false;
    std::vector<std::uint64_t> dates = DateKeys(keys, dayShift, rowBits, oneShape);
    if (!dates.empty()) {
        keys = std::vector<TSortKey<W>>();
        if (Ascending && oneShape)
            MergeSort(dates, TTakeDates<true, true>{dayShift, rowBits}, x.Stop, x.Threads);
        else if (Ascending)
            MergeSort(dates, TTakeDates<true, false>{dayShift, rowBits}, x.Stop, x.Threads);
        else if (oneShape)
            MergeSort(dates, TTakeDates<false, true>{dayShift, rowBits}, x.Stop, x.Threads);
        else
            MergeSort(dates, TTakeDates<false, false>{dayShift, rowBits}, x.Stop, x.Threads);
        const std::uint64_t rowMask = (std::uint64_t(1) << rowBits) - 1;
        for (std::size_t i = 0; i < n; ++i) order[i] = FixedRows + int(dates[i] & rowMask);
        return order;
    }
    if (Ascending)
        MergeSort(keys, TTakeKeys<true, W>{x}, x.Stop, x.Threads);
    else
        MergeSort(keys, TTakeKeys<false, W>{x}, x.Stop, x.Threads);
    for (std::size_t i = 0; i < n; ++i) order[i] = FixedRows + int(keys[i].Row);
    return order;
}

}  // namespace

std::vector<int> SortRowOrder(int FixedRows, const std::vector<std::u16string_view>& Texts, bool Ascending,
                              const std::atomic<bool>* Stop, unsigned Threads) {
    const std::size_t n = Texts.size();
    if (n == 0) return {};
    if (Threads == 0) Threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    const unsigned parts = n < (1 << 14) ? 1 : Threads;
    std::vector<TSortKey<1>> keys(n);
    std::vector<TCharCodes> partCodes(parts);
    std::vector<std::size_t> partTextRows(parts, 0);
    InParts(n, parts, [&](std::size_t begin, std::size_t end, unsigned part) {
        TKeyMemo memo;
        for (std::size_t i = begin; i < end; ++i) {
            if ((i & 4095) == 0) ThrowIfStopped(Stop);
            keys[i] = MakeKey(Texts[i], std::uint32_t(i), memo);
            if (KindOf(keys[i]) == Text) {
                partCodes[part].Add(Texts[i]);
                ++partTextRows[part];
            }
        }
    });
    TCharCodes& codes = partCodes[0];
    for (unsigned p = 1; p < parts; ++p) codes.Join(partCodes[p]);
    partCodes.resize(1);
    // A column mostly of texts gets longer prefixes: fewer ties go to the texts themselves.
    const bool wide = std::accumulate(partTextRows.begin(), partTextRows.end(), std::size_t(0)) >= n / 4;
    codes.Finish(wide ? TextWords : 1);
    const TSortContext x{Texts.data(), codes.HeldChars(), Stop, Threads};
    if (!wide) {
        InParts(n, parts, [&](std::size_t begin, std::size_t end, unsigned) {
            for (std::size_t i = begin; i < end; ++i)
                if (KindOf(keys[i]) == Text) PackText(keys[i], Texts[i], codes);
        });
        return SortKeys(FixedRows, keys, x, Ascending);
    }
    std::vector<TSortKey<TextWords>> wideKeys(n);
    InParts(n, parts, [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t i = begin; i < end; ++i) {
            if ((i & 4095) == 0) ThrowIfStopped(Stop);
            const TSortKey<1>& k = keys[i];
            TSortKey<TextWords>& w = wideKeys[i];
            w = TSortKey<TextWords>{{k.P[0]}, k.Row, k.Info};
            if (KindOf(k) == Text) PackText(w, Texts[i], codes);
        }
    });
    keys = std::vector<TSortKey<1>>();
    return SortKeys(FixedRows, wideKeys, x, Ascending);
}

std::vector<int> SortRowOrder(int FixedRows, int RowCount, const TRowTextFn& RowText, bool Ascending,
                              const std::atomic<bool>* Stop) {
    std::vector<std::u16string_view> texts(std::size_t(std::max(RowCount - FixedRows, 0)));
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = RowText(int(i));
    return SortRowOrder(FixedRows, texts, Ascending, Stop);
}
