// The row sort: the top-down merge sort of row numbers, each comparison answered from
// keys made once per row whenever they can tell it, and from the texts otherwise. Every
// comparison gives what CompareCellTexts gives, so the order is the same to the row.
#include "grid/uGridSort.h"
#include "util/MirelUtil.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>
#include <system_error>
#include <thread>

namespace {

// What a key's prefix holds, by the text's kind; a comparison can use the two prefixes
// only when both keys are of one kind other than Empty.
enum TKind : std::uint32_t {
    Empty = 0,  // an empty text
    Text = 1,   // no number lead: compared as text; the prefix holds its first characters upper-cased
    Other = 2,  // number lead, no number, no date: code unit by code unit; the prefix holds its first ones
    Number = 3, // number lead and a number: the number in an order-keeping form
    Date = 4,   // number lead, no number, a date: the day in the high half, the text's shape in the low
};

constexpr int KindShift = 29;
// Set when the key tells the whole text: two keys of one kind, both exact and with equal
// prefixes, are the same text when their Info is equal, and equal but not the same otherwise.
constexpr std::uint32_t Exact = 1u << 28;
// Of a Text key, which characters were upper-cased (the first 28); of an Other key, how many
// characters the prefix holds.
constexpr std::uint32_t TieBits = Exact - 1;
constexpr std::size_t CasedChars = 28;

// W words of prefix: 16 bytes a key, or 32 where the column is mostly text (a 24-byte
// prefix holds some 38 letters: ties that go to the texts become rare).
template <int W>
struct TSortKey {
    std::uint64_t P[W];
    std::uint32_t Row;  // index into the texts
    std::uint32_t Info; // kind, Exact, and what tells two exact texts apart
};
static_assert(sizeof(TSortKey<1>) == 16 && sizeof(TSortKey<3>) == 32);

constexpr int TextWords = 3;

template <int W>
std::uint32_t KindOf(const TSortKey<W>& k) {
    return k.Info >> KindShift;
}

// Codes for the upper-cased characters the column's texts begin with, in their order,
// so that a text's first characters fit a prefix in few bits each; code 0 is the end.
class TCharCodes {
public:
    // Characters past this many are never held in a prefix, so never looked at here.
    static constexpr std::size_t Scanned = 48;

    TCharCodes() : Code(new std::uint16_t[65536]()) {}
    void Add(std::u16string_view S) {
        const std::size_t n = std::min(S.size(), Scanned);
        for (std::size_t i = 0; i < n; ++i) Code[AsciiUpper(S[i])] = 1;
    }
    // Numbers the characters seen; Words: the prefix's size.
    void Finish(int Words) {
        std::uint32_t m = 0;
        for (std::size_t c = 0; c < 65536; ++c)
            if (Code[c]) Code[c] = std::uint16_t(++m);
        Bits = std::max(1, int(std::bit_width(m)));
        Held = std::min(std::size_t(64 * Words / Bits), Scanned);
    }
    // S's first characters (upper-cased) into P, most significant first; Cased gets a bit for
    // each of the first CasedChars characters that was upper-cased. Gives how many are held.
    template <int W>
    std::size_t Pack(std::u16string_view S, std::uint64_t (&P)[W], std::uint32_t& Cased) const {
        const std::size_t n = std::min(S.size(), Held);
        int word = 0, free = 64;
        std::uint64_t acc = 0;
        Cased = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char16_t u = AsciiUpper(S[i]);
            if (u != S[i] && i < CasedChars) Cased |= 1u << i;
            const std::uint64_t code = Code[u];
            if (free >= Bits) {
                free -= Bits;
                acc |= code << free;
            } else {
                const int rest = Bits - free;
                P[word++] = acc | code >> rest;
                free = 64 - rest;
                acc = code << free;
            }
        }
        P[word++] = acc;
        while (word < W) P[word++] = 0;
        return n;
    }
    std::size_t HeldChars() const { return Held; }
    // Adds the characters Other saw (before either is finished).
    void Join(const TCharCodes& Other) {
        for (std::size_t c = 0; c < 65536; ++c) Code[c] |= Other.Code[c];
    }

private:
    std::unique_ptr<std::uint16_t[]> Code;
    int Bits = 16;
    std::size_t Held = 0;
};

// The first code units of S in 8 bytes that order as they do, most significant first: a
// unit below 0x7F in one byte (its value + 1), any other in three beginning at 0x80, cut
// after the eighth byte; a zero byte is the end. Gives how many units are held whole.
std::size_t PackOrdinal(std::u16string_view S, std::uint64_t& Prefix) {
    std::uint64_t p = 0;
    int bytes = 0;
    auto put = [&](unsigned b) {
        if (bytes < 8) p |= std::uint64_t(b) << (56 - 8 * bytes);
        ++bytes;
    };
    std::size_t held = 0;
    for (std::size_t i = 0; i < S.size() && bytes < 8; ++i) {
        const char16_t c = S[i];
        if (c < 0x7F) {
            put(c + 1u);
        } else {
            put(0x80u | c >> 12);
            put(0x80u | (c >> 6 & 0x3Fu));
            put(0x80u | (c & 0x3Fu));
        }
        if (bytes <= 8) ++held;
    }
    Prefix = p;
    return held;
}

// A double other than 0 (and no NaN) as an unsigned number of the same order.
std::uint64_t OrderedBits(double v) {
    const std::uint64_t b = std::bit_cast<std::uint64_t>(v);
    return b >> 63 ? ~b : b | std::uint64_t(1) << 63;
}

// False when S holds a character no number can hold, as a date does its separator.
bool MayBeNumber(std::u16string_view S) {
    for (char16_t c : S)
        if (!(IsAsciiDigit(c) || c == u',' || c == u'.' || c == u' ' || c == u'+' || c == u'-' || c == u'$' ||
              HexDigit(c) >= 0 || c == u'x' || c == u'X'))
            return false;
    return true;
}

// Decimal digits without a leading zero: the one way to write its value.
bool IsPlainNumber(std::u16string_view S) {
    if (S.empty() || S.size() > 9 || S[0] == u'0') return false;
    for (char16_t c : S)
        if (!IsAsciiDigit(c)) return false;
    return true;
}

// The key of any text but a Text one, whose prefix waits for the column's codes.
// The keys of short texts lately seen, by a hash of the text: a date column holds few
// different texts, and each is parsed about once.
class TKeyMemo {
public:
    static constexpr std::size_t Longest = 12;

    template <class Make>
    TSortKey<1> Get(std::u16string_view S, std::uint32_t Row, Make&& make) {
        if (S.size() > Longest) return make();
        std::uint32_t h = 2166136261u;
        for (char16_t c : S) h = (h ^ c) * 16777619u;
        TEntry& e = Entries[h % Entries.size()];
        if (e.Length == S.size() && std::equal(S.begin(), S.end(), e.Text)) return TSortKey<1>{{e.P}, Row, e.Info};
        const TSortKey<1> k = make();
        std::copy(S.begin(), S.end(), e.Text);
        e.Length = std::uint8_t(S.size());
        e.P = k.P[0];
        e.Info = k.Info;
        return k;
    }

private:
    struct TEntry {
        char16_t Text[Longest];
        std::uint8_t Length = 0xFF; // none yet
        std::uint64_t P = 0;
        std::uint32_t Info = 0;
    };
    std::vector<TEntry> Entries = std::vector<TEntry>(8192);
};

// The key of a text with a number lead that is no number: a date, or compared code unit by code unit.
TSortKey<1> MakeDateOrOtherKey(std::u16string_view S, std::uint32_t Row) {
    TSortKey<1> k{{0}, Row, 0};
    std::int32_t days = 0;
    std::uint32_t shape = 0;
    if (TryDateValue(S, DateFormat(), days, shape)) {
        k.P[0] = std::uint64_t(std::uint32_t(days) ^ 0x80000000u) << 32 | shape;
        k.Info = Date << KindShift | (shape ? Exact : 0);
        return k;
    }
    const std::size_t held = PackOrdinal(S, k.P[0]);
    k.Info = Other << KindShift | std::uint32_t(held) | (held == S.size() ? Exact : 0);
    return k;
}

TSortKey<1> MakeKey(std::u16string_view S, std::uint32_t Row, TKeyMemo& Memo) {
    TSortKey<1> k{{0}, Row, 0};
    if (S.empty()) return k;
    if (!IsNumberLead(S[0])) {
        k.Info = Text << KindShift;
        return k;
    }
    const double number = MayBeNumber(S) ? NumberValue(S) : 0;
    if (number != 0) {
        k.P[0] = OrderedBits(number);
        k.Info = Number << KindShift | (IsPlainNumber(S) ? Exact : 0);
        return k;
    }
    return Memo.Get(S, Row, [&] { return MakeDateOrOtherKey(S, Row); });
}

template <int W>
void PackText(TSortKey<W>& k, std::u16string_view S, const TCharCodes& codes) {
    std::uint32_t cased = 0;
    codes.Pack(S, k.P, cased);
    k.Info = Text << KindShift | cased | (S.size() <= std::min(codes.HeldChars(), CasedChars) ? Exact : 0);
}

template <int W>
int ComparePrefixes(const TSortKey<W>& a, const TSortKey<W>& b) {
    for (int w = 0; w < W; ++w)
        if (a.P[w] != b.P[w]) return a.P[w] > b.P[w] ? 1 : -1;
    return 0;
}

// The comparisons the prefixes cannot answer.
template <int W>
int CompareSlow(const TSortKey<W>& a, const TSortKey<W>& b, const std::u16string_view* texts, std::size_t held) {
    const std::uint32_t ka = KindOf(a), kb = KindOf(b);
    if (kb == Empty) return ka == Empty ? 0 : 1; // any text is after an empty one
    const std::u16string_view ta = texts[a.Row], tb = texts[b.Row];
    if (ka == kb && (ka == Text || ka == Other) && ComparePrefixes(a, b) == 0) {
        // The held characters are equal: the rest decides.
        const std::size_t from = ka == Text ? held : std::min(a.Info & TieBits, b.Info & TieBits);
        const int c = ka == Text ? CompareAsText(ta, tb, from) : CompareOrdinal(ta, tb, from);
        if (c != 0) return c;
        return ta == tb ? 0 : -1;
    }
    return CompareCellTexts(ta, tb);
}

struct TSortContext {
    const std::u16string_view* Texts;
    std::size_t Held; // characters a Text prefix holds
    const std::atomic<bool>* Stop;
    unsigned Threads;
};

// CompareCellTexts of the texts of a and b.
template <int W>
inline int CompareKeys(const TSortKey<W>& a, const TSortKey<W>& b, const TSortContext& x) {
    const std::uint32_t kind = KindOf(a);
    if (kind == KindOf(b) && kind != Empty) {
        if (kind == Date) {
            // One day: the same text when the shapes are the same, else equal but not the same.
            if ((a.P[0] ^ b.P[0]) >> 32) return a.P[0] > b.P[0] ? 1 : -1;
            if (a.Info & b.Info & Exact) return a.P[0] == b.P[0] ? 0 : -1;
        } else {
            const int c = ComparePrefixes(a, b);
            if (c != 0) return c;
            if (a.Info & b.Info & Exact) return a.Info == b.Info ? 0 : -1;
        }
    }
    return CompareSlow(a, b, x.Texts, x.Held);
}

// Whether the merge takes the left run's element: CompareCellTexts(right, left) >= 0
// ascending, <= 0 descending.
template <bool Ascending, int W>
inline bool TakeLeft(const TSortKey<W>& r, const TSortKey<W>& l, const TSortContext& x) {
    if ((r.Info & l.Info) >> 28 == (Date << 1 | 1)) {
        // Two exact dates, the common case of a date column, without a branch on the data.
        // One day: the same text when the shapes are the same, else equal but not the same.
        const std::uint64_t a = r.P[0], b = l.P[0];
        if constexpr (Ascending)
            return (a >> 32 > b >> 32) | (a == b);
        else
            return a >> 32 <= b >> 32;
    }
    const int c = CompareKeys(r, l, x);
    return Ascending ? c >= 0 : c <= 0;
}

template <bool Ascending, int W>
struct TTakeKeys {
    static constexpr bool BothEnds = false;
    const TSortContext& X;
    bool operator()(const TSortKey<W>& r, const TSortKey<W>& l) const { return TakeLeft<Ascending>(r, l, X); }
};

// A column of exact dates in 8 bytes a row: from the top, the day (less the first day),
// which of the column's shapes the text has, and the row.
template <bool Ascending, bool OneShapeADay>
struct TTakeDates {
    // With one shape a day, one day is one text: the comparison is a plain order.
    static constexpr bool BothEnds = OneShapeADay;
    int DayShift; // bits of the row and the shape
    int RowBits;
    bool operator()(std::uint64_t r, std::uint64_t l) const {
        // The same day and shape is the same text.
        if constexpr (Ascending)
            return (r >> DayShift > l >> DayShift) | (r >> RowBits == l >> RowBits);
        else
            return r >> DayShift <= l >> DayShift;
    }
};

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
        if (Threads < 2 || hi - lo < (1 << 16)) {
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
    const unsigned parts = n < (1 << 16) ? 1 : Threads;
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
