/*
 * Checks each unit's target texts against a chosen source language, then the source–target pairs
 * across units. Per unit it marks missing targets, copies of the source, and targets whose inline
 * codes, numbers, edge whitespace or double spaces differ. Codes and numbers are compared as
 * order-free bags of hashes; whole texts by a hash of their stored bytes with the target language
 * mixed in. Sorting those pair hashes twice finds duplicate pairs, sources with several targets
 * and targets with several sources. Findings come out by unit then language, each pair's
 * cross-unit findings after its own.
 */
#include "tmx/TmxChecks.h"

#include "tmx/InlineTags.h"
#include "tmx/TableSchema.h"
#include "util/MirelUtil.h"
#include "util/TextSearch.h"

#include <algorithm>
#include <functional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t npos = std::u16string_view::npos;

// A decimal digit's value, or -1.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    // Non-ASCII below U+0660 is rejected with one compare; three further runs of ten code points
    // also count as digits.
    if (c < 0x660) return -1;
    if (c >= 0x660 && c <= 0x669) return c - 0x660;
    if (c >= 0x6F0 && c <= 0x6F9) return c - 0x6F0;
    if (c >= 0xFF10 && c <= 0xFF19) return c - 0xFF10;
    return -1;
}
// A separator between two digits joins them into one number and is dropped: "1.5", "1,5" and "15"
// all give the digits 1, 5.
bool JoinsDigits(char16_t c) { return c == u'.' || c == u',' || c == 0x66B || c == 0x66C; }
// A space-like group separator joins only when exactly three digits follow: "10 000" is one
// number, "10 00" two.
bool JoinsGroup(char16_t c) { return c == u' ' || c == 0xA0 || c == 0x2009 || c == 0x202F; }

bool IsSpace(char16_t c) {
    if (c <= u' ') return c == u' ' || (c >= u'\t' && c <= u'\r');
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Where the next digit may stand from I on: an ASCII digit or a character from U+0660 up.
size_t NextDigitCandidate(std::u16string_view t, size_t i) {
    const size_t n = t.size();
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi16(short(u'0')), ten = _mm_set1_epi16(9), high = _mm_set1_epi16(0x65F);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
        // Unsigned: c - '0' <= 9, or c > 0x65F (saturating subtraction leaves zero otherwise).
        const __m128i off = _mm_sub_epi16(v, zero);
        // off wraps below '0' to a large value, so off − 9 saturates to zero only for '0'..'9'.
        const __m128i digit = _mm_cmpeq_epi16(_mm_subs_epu16(off, ten), _mm_setzero_si128());
        const __m128i above = _mm_cmpeq_epi16(_mm_subs_epu16(v, high), _mm_setzero_si128());
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(digit, _mm_xor_si128(above, _mm_set1_epi16(-1)))));
        // movemask gives two bits per 16-bit lane, so a first hit in lane 3 sets bits 6 and 7, ctz
        // is 6 and the index is i + 3.
        if (mask) return i + unsigned(__builtin_ctz(mask)) / 2;
    }
#endif
    // Scans the tail shorter than eight, or all of it without SSE2; a candidate need not be a
    // digit, so the caller checks it.
    for (; i < n; ++i)
        if ((t[i] >= u'0' && t[i] <= u'9') || t[i] >= 0x660) return i;
    return n;
}

// Hands Digit(value) each digit of each number in turn and End() after each number.
template <class D, class E>
void ForEachNumber(std::u16string_view t, D&& digit, E&& end) {
    const size_t n = t.size();
    // True when exactly three digits start at k, with no fourth right after them.
    auto threeDigitsAt = [&](size_t k) {
        return k + 3 <= n && DigitValue(t[k]) >= 0 && DigitValue(t[k + 1]) >= 0 && DigitValue(t[k + 2]) >= 0 &&
               (k + 3 == n || DigitValue(t[k + 3]) < 0);
    };
    for (size_t i = 0; i < n;) {
        i = NextDigitCandidate(t, i);
        if (i >= n) break;
        int v = DigitValue(t[i]);
        // A candidate from U+0660 up that is no digit is skipped.
        if (v < 0) {
            ++i;
            continue;
        }
        for (;;) {
            digit(v);
            ++i;
            if (i >= n) break;
            if ((v = DigitValue(t[i])) >= 0) continue;
            if (i + 1 < n && JoinsDigits(t[i]) && (v = DigitValue(t[i + 1])) >= 0) {
                ++i;
                continue;
            }
            if (JoinsGroup(t[i]) && threeDigitsAt(i + 1)) {
                v = DigitValue(t[++i]);
                continue;
            }
            break;
        }
        end();
    }
}

uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}
uint64_t HashText(std::u16string_view t) {
    return Mix(std::hash<std::u16string_view>()(t) ^ (uint64_t(t.size()) << 40));
}

uint64_t HashStored(const TStoredText& t) {
    // Narrow text hashes one byte per character, wide text two, so the hash follows the stored
    // form.
    const size_t bytes = size_t(t.Length) << (t.Wide ? 1 : 0);
    return Mix(std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(t.Data), bytes)) ^
               (uint64_t(t.Length) << 40));
}

// A multiset told by its size and the sum of its members' hashes: the order does not count.
struct TBag {
    uint64_t Count = 0, Sum = 0;
    void Add(uint64_t h) {
        ++Count;
        // Members are mixed before summing, so two bags match only when counts and mixed sums both
        // agree.
        Sum += Mix(h);
    }
    bool operator==(const TBag&) const = default;
};

uint64_t ElementHash(const TInlineTag& tag) {
    return Mix(uint64_t(tag.Name) + 1) ^ (HashText(tag.I) * 3) ^ (HashText(tag.X) * 5 + 1);
}

// The numbers of the text between a text's inline elements, and the elements.
template <class D, class E>
void ForEachNumberOutsideCodes(std::u16string_view t, D&& digit, E&& end) {
    // The tag callback does nothing: digits inside inline elements are not numbers of the text.
    WalkInlineElements(t, [](const TInlineTag&) {},
                       [&](size_t start, size_t length) { ForEachNumber(t.substr(start, length), digit, end); });
}
// Each number's digits fold into h, which enters the numbers bag at the number's end and restarts:
// "3 of 12" adds one member for 3 and one for 1, 2. Each inline element adds one member to codes.
void ReadBags(std::u16string_view t, TBag& numbers, TBag& codes) {
    constexpr uint64_t kStart = 0xCBF29CE484222325ull;
    uint64_t h = kStart;
    auto digit = [&](int v) { h = (h ^ uint64_t(v + 1)) * 0x100000001B3ull; };
    auto end = [&] {
        numbers.Add(h);
        h = kStart;
    };
    WalkInlineElements(t, [&](const TInlineTag& tag) { codes.Add(ElementHash(tag)); },
                       [&](size_t start, size_t length) { ForEachNumber(t.substr(start, length), digit, end); });
}

// What one text is compared by.
struct TTextFacts {
    std::u16string_view Text;
    uint64_t Hash = 0;
    TBag Numbers, Codes;
    // Stored is how the store keeps the text: one text is always kept one way, so its
    // bytes tell it from any other.
    void Read(std::u16string_view t, const TStoredText& stored) {
        Text = t;
        Hash = HashStored(stored);
        // Both bags are reset because one TTextFacts is reused for every text.
        Numbers = Codes = TBag();
        ReadBags(t, Numbers, Codes);
    }
};

TCheckFinding Finding(uint32_t unit, uint32_t language, TCheck check) {
    TCheckFinding f;
    f.Unit = unit;
    f.Language = language & 0x0FFFFFFFu;
    f.Check = check;
    return f;
}

// One pair of texts that the checks across units compare, told by their hashes with the
// language mixed in; Index is its place among the pairs, which come in unit order.
struct TPair {
    uint64_t Source = 0, Target = 0;
    uint32_t Index = 0;
};
// Mixing in the target language keeps pairs of different languages apart when grouped by hash.
uint64_t WithLanguage(uint64_t hash, uint32_t language) { return hash ^ Mix(uint64_t(language) + 0x9E37u); }

} // namespace

namespace checks {
// out starts with one empty string and each end opens the next, so the last is always empty and
// dropped; "a 1.5 b 20" gives "15", "20", and text without numbers gives an empty list.
std::vector<std::u16string> NumbersOf(std::u16string_view t) {
    std::vector<std::u16string> out(1);
    ForEachNumberOutsideCodes(
        t, [&](int v) { out.back().push_back(char16_t(u'0' + v)); }, [&] { out.emplace_back(); });
    out.pop_back();
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::u16string> CodesOf(std::u16string_view t) {
    std::vector<std::u16string> out;
    ForEachInlineElement(t, [&](const TInlineTag& tag) {
        std::u16string& e = out.emplace_back(kInlineNames[size_t(tag.Name)]);
        e.append(u" ").append(tag.I).append(u" ").append(tag.X);
    });
    std::sort(out.begin(), out.end());
    return out;
}

std::u16string_view LeadingSpace(std::u16string_view t) {
    size_t k = 0;
    while (k < t.size() && IsSpace(t[k])) ++k;
    return t.substr(0, k);
}

std::u16string_view TrailingSpace(std::u16string_view t) {
    size_t k = t.size();
    while (k > 0 && IsSpace(t[k - 1])) --k;
    return t.substr(k);
}

// Only two ASCII spaces in a row count.
bool HasDoubleSpace(std::u16string_view t) { return TextSearch::Find(t, std::u16string_view(u"  ")) != npos; }
} // namespace checks

// Relies on Findings being in unit order, as RunChecks makes them: a unit's findings of one check
// are then adjacent, and last counts each unit once however many languages flag it.
std::array<size_t, kCheckCount> TCheckResults::UnitCounts() const {
    std::array<size_t, kCheckCount> counts{};
    std::array<uint32_t, kCheckCount> last;
    last.fill(UINT32_MAX);
    for (const TCheckFinding& f : Findings) {
        const size_t c = size_t(f.Check);
        if (last[c] != f.Unit) ++counts[c];
        last[c] = f.Unit;
    }
    return counts;
}

// One flag per grid row: row 0 is the header and unit u is row u + 1; findings past units are
// ignored.
std::array<std::vector<char>, kCheckCount> TCheckResults::RowsPerCheck(size_t units) const {
    std::array<std::vector<char>, kCheckCount> rows;
    for (auto& r : rows) r.assign(units + 1, 0);
    for (const TCheckFinding& f : Findings)
        if (f.Unit < units) rows[size_t(f.Check)][f.Unit + 1] = 1;
    return rows;
}

// Only the first srclang attribute is read; upper-cased in ASCII it must equal a store language
// code exactly, else language 0 is the source.
uint32_t DefaultCheckSource(const TTmxStore& store) {
    if (store.LanguageCount() == 0) return kNoCheckSource;
    for (const TNamedText& a : store.Facts().Header.Attributes) {
        if (a.Name != u"srclang") continue;
        std::u16string code;
        for (char16_t c : a.Value) code.push_back(AsciiUpper(c));
        for (uint32_t k = 0; k < store.LanguageCount(); ++k)
            if (store.Language(k) == code) return k;
        break;
    }
    return 0;
}

// When stop is seen, the results come back with Stopped set and hold only the per-unit findings
// gathered so far.
TCheckResults RunChecks(const TTmxStore& store, uint32_t source, const std::atomic<bool>* stop) {
    TCheckResults out;
    out.Source = source;
    const size_t units = store.UnitCount();
    const uint32_t languages = uint32_t(store.LanguageCount());
    if (source >= languages) return out;
    auto& findings = out.Findings;
    std::vector<TPair> pairs;
    std::vector<std::pair<uint32_t, uint32_t>> pairUnits; // unit and language of each pair
    // A guess of at most four targets per unit; languages is at least 1 here, since source <
    // languages.
    pairs.reserve(units * std::min<size_t>(languages - 1, 4));
    pairUnits.reserve(pairs.capacity());

    // Reset after each unit only for the languages that unit touched, so a unit costs its
    // segments, not every language.
    std::vector<int32_t> shown(languages, -1); // per language: the segment its column shows
    std::vector<TStoredText> texts;
    std::u16string sourceScratch, targetScratch;
    TTextFacts src, tgt;
    for (size_t i = 0; i < units; ++i) {
        if ((i & 1023) == 0 && stop && stop->load(std::memory_order_relaxed)) {
            out.Stopped = true;
            return out;
        }
        const unsigned char* record = store.Record(i);
        if (!record) continue;
        const TUnitRecord unit(record);
        const size_t segments = unit.SegmentCount();
        const size_t first = unit.FirstSegmentText();
        texts.clear();
        // Only segment texts are kept, so texts[s] is segment s.
        unit.ForEachText([&](size_t k, const TStoredText& t) {
            if (k >= first) texts.push_back(t);
            return true;
        });
        // A later segment overwrites an earlier one of its language, so shown holds the segment
        // the column shows.
        PlaceSegments(segments, [&](size_t s) {
            const uint32_t lang = unit.SegmentLanguage(s);
            if (lang < languages) shown[lang] = int32_t(s);
        });
        const int32_t at = shown[source];
        // Without a non-empty source text, the unit gets no findings and no pairs.
        if (at >= 0 && !texts[size_t(at)].Empty()) {
            src.Read(texts[size_t(at)].View(sourceScratch), texts[size_t(at)]);
            const std::u16string_view srcLead = checks::LeadingSpace(src.Text);
            const std::u16string_view srcTrail = checks::TrailingSpace(src.Text);
            const uint32_t u = uint32_t(i);
            for (uint32_t lang = 0; lang < languages; ++lang) {
                if (lang == source) continue;
                auto found = [&](TCheck c) { findings.push_back(Finding(u, lang, c)); };
                const int32_t t = shown[lang];
                if (t < 0 || texts[size_t(t)].Empty()) {
                    found(TCheck::Missing);
                    continue;
                }
                const std::u16string_view target = texts[size_t(t)].View(targetScratch);
                if (target == src.Text) {
                    // A copy differs in nothing else.
                    found(TCheck::SameAsSource);
                    if (checks::HasDoubleSpace(target)) found(TCheck::DoubleSpaces);
                    // The copy's target hash is the source's hash, sparing a second read of equal
                    // text.
                    pairs.push_back({WithLanguage(src.Hash, lang), WithLanguage(src.Hash, lang), uint32_t(pairs.size())});
                    pairUnits.push_back({u, lang});
                    continue;
                }
                tgt.Read(target, texts[size_t(t)]);
                if (!(tgt.Codes == src.Codes)) found(TCheck::Codes);
                if (!(tgt.Numbers == src.Numbers)) found(TCheck::Numbers);
                if (checks::LeadingSpace(target) != srcLead || checks::TrailingSpace(target) != srcTrail)
                    found(TCheck::EdgeSpaces);
                if (checks::HasDoubleSpace(target)) found(TCheck::DoubleSpaces);
                pairs.push_back({WithLanguage(src.Hash, lang), WithLanguage(tgt.Hash, lang), uint32_t(pairs.size())});
                pairUnits.push_back({u, lang});
            }
        }
        for (size_t s = 0; s < segments; ++s) {
            const uint32_t lang = unit.SegmentLanguage(s);
            if (lang < languages) shown[lang] = -1;
        }
    }
    if (stop && stop->load(std::memory_order_relaxed)) {
        out.Stopped = true;
        return out;
    }

    // Across units: pairs with one source, then with one target. Each pair gets its findings
    // as bits, in check order.
    constexpr uint8_t kDuplicate = 1, kOtherTarget = 2, kOtherSource = 4;
    // Bit order follows check order, so one pair's findings come out in check order.
    static_assert(TCheck::Duplicate < TCheck::InconsistentTarget && TCheck::InconsistentTarget < TCheck::InconsistentSource);
    std::vector<uint8_t> across(pairs.size(), 0);
    // Sorting by key, then other, then Index puts equal pairs in unit order; group gets each run
    // of two or more pairs sharing key.
    auto groups = [&](auto key, auto other, auto&& group) {
        std::sort(pairs.begin(), pairs.end(), [&](const TPair& a, const TPair& b) {
            if (key(a) != key(b)) return key(a) < key(b);
            if (other(a) != other(b)) return other(a) < other(b);
            return a.Index < b.Index;
        });
        for (size_t g = 0; g < pairs.size();) {
            size_t e = g + 1;
            while (e < pairs.size() && key(pairs[e]) == key(pairs[g])) ++e;
            if (e - g > 1) group(g, e);
            g = e;
        }
    };
    auto source_ = [](const TPair& p) { return p.Source; };
    auto target_ = [](const TPair& p) { return p.Target; };
    groups(source_, target_, [&](size_t g, size_t e) {
        // Within the run, pairs are sorted by target, so the ends differ exactly when there are
        // several targets.
        const bool several = pairs[g].Target != pairs[e - 1].Target;
        for (size_t k = g; k < e; ++k) {
            if (several) across[pairs[k].Index] |= kOtherTarget;
            // Of equal pairs, all but the first in unit order are duplicates: three units with the
            // same source and target flag the second and third.
            if (k > g && pairs[k].Target == pairs[k - 1].Target) across[pairs[k].Index] |= kDuplicate;
        }
    });
    groups(target_, source_, [&](size_t g, size_t e) {
        // A run sharing the target has several sources exactly when its ends differ; then every
        // pair in it is flagged.
        if (pairs[g].Source == pairs[e - 1].Source) return;
        for (size_t k = g; k < e; ++k) across[pairs[k].Index] |= kOtherSource;
    });
    std::vector<TPair>().swap(pairs);
    // Both lists are in unit and language order, and these checks come after the others.
    std::vector<TCheckFinding> perUnit;
    perUnit.swap(findings);
    findings.reserve(perUnit.size() + pairUnits.size() / 4);
    size_t next = 0;
    // perUnit and pairUnits both run in unit then language order; before a flagged pair's
    // cross-unit findings, every per-unit finding up to and including its unit and language is
    // copied.
    for (size_t p = 0; p < pairUnits.size(); ++p) {
        if (!across[p]) continue;
        const auto [u, lang] = pairUnits[p];
        while (next < perUnit.size() && (perUnit[next].Unit < u || (perUnit[next].Unit == u && perUnit[next].Language <= lang)))
            findings.push_back(perUnit[next++]);
        if (across[p] & kDuplicate) findings.push_back(Finding(u, lang, TCheck::Duplicate));
        if (across[p] & kOtherTarget) findings.push_back(Finding(u, lang, TCheck::InconsistentTarget));
        if (across[p] & kOtherSource) findings.push_back(Finding(u, lang, TCheck::InconsistentSource));
    }
    findings.insert(findings.end(), perUnit.begin() + std::ptrdiff_t(next), perUnit.end());
    return out;
}
