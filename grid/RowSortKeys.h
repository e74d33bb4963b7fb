#pragma once
// The keys of the row sort: what one comparison needs of a text, made once per row, and
// the comparison of two keys, which gives what CompareCellTexts gives of their texts (it
// reads the texts only where the keys cannot tell). Standard library only.
#include "grid/uGridSort.h"
#include "util/MirelUtil.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace rowsort {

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

// The key of a text (with a number lead, else its kind only: a Text key's prefix waits for
// the column's codes, PackText).
TSortKey<1> MakeKey(std::u16string_view S, std::uint32_t Row, TKeyMemo& Memo);

// The prefix of a Text key, in the column's codes.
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

}  // namespace rowsort
