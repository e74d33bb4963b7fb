#include "tmx/TmxChecks.h"

#include "tmx/InlineTags.h"
#include "tmx/TableSchema.h"
#include "util/MirelUtil.h"
#include "util/TextSearch.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {
constexpr size_t npos = std::u16string_view::npos;

// A decimal digit's value, or -1.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c < 0x660) return -1;
    if (c >= 0x660 && c <= 0x669) return c - 0x660;
    if (c >= 0x6F0 && c <= 0x6F9) return c - 0x6F0;
    if (c >= 0xFF10 && c <= 0xFF19) return c - 0xFF10;
    return -1;
}
bool JoinsDigits(char16_t c) { return c == u'.' || c == u',' || c == 0x66B || c == 0x66C; }
bool JoinsGroup(char16_t c) { return c == u' ' || c == 0xA0 || c == 0x2009 || c == 0x202F; }

bool IsSpace(char16_t c) {
    if (c <= u' ') return c == u' ' || (c >= u'\t' && c <= u'\r');
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Hands Digit(value) each digit of each number in turn and End() after each number.
template <class D, class E>
void ForEachNumber(std::u16string_view t, D&& digit, E&& end) {
    const size_t n = t.size();
    auto threeDigitsAt = [&](size_t k) {
        return k + 3 <= n && DigitValue(t[k]) >= 0 && DigitValue(t[k + 1]) >= 0 && DigitValue(t[k + 2]) >= 0 &&
               (k + 3 == n || DigitValue(t[k + 3]) < 0);
    };
    for (size_t i = 0; i < n;) {
        int v = DigitValue(t[i]);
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

// A multiset told by its size and the sum of its members' hashes: the order does not count.
struct TBag {
    uint64_t Count = 0, Sum = 0;
    void Add(uint64_t h) {
        ++Count;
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
    WalkInlineElements(t, [](const TInlineTag&) {},
                       [&](size_t start, size_t length) { ForEachNumber(t.substr(start, length), digit, end); });
}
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
    void Read(std::u16string_view t) {
        Text = t;
        Hash = HashText(t);
        Numbers = Codes = TBag();
        ReadBags(t, Numbers, Codes);
    }
};

// One pair of texts that the checks across units compare.
struct TPair {
    uint64_t Source = 0, Target = 0;
    uint32_t Unit = 0, Language = 0;
};
} // namespace

namespace checks {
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

bool HasDoubleSpace(std::u16string_view t) { return TextSearch::Find(t, std::u16string_view(u"  ")) != npos; }
} // namespace checks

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

std::vector<char> TCheckResults::UnitsWith(TCheck check, size_t units) const {
    std::vector<char> keep(units + 1, 0);
    for (const TCheckFinding& f : Findings)
        if (f.Check == check && f.Unit < units) keep[f.Unit + 1] = 1;
    return keep;
}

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

TCheckResults RunChecks(const TTmxStore& store, uint32_t source, const std::atomic<bool>* stop) {
    TCheckResults out;
    out.Source = source;
    const size_t units = store.UnitCount();
    const uint32_t languages = uint32_t(store.LanguageCount());
    if (source >= languages) return out;
    auto& findings = out.Findings;
    std::vector<TPair> pairs;
    pairs.reserve(units * std::min<size_t>(languages - 1, 4));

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
        unit.ForEachText([&](size_t k, const TStoredText& t) {
            if (k >= first) texts.push_back(t);
            return true;
        });
        PlaceSegments(segments, [&](size_t s) {
            const uint32_t lang = unit.SegmentLanguage(s);
            if (lang < languages) shown[lang] = int32_t(s);
        });
        const int32_t at = shown[source];
        if (at >= 0 && !texts[size_t(at)].Empty()) {
            src.Read(texts[size_t(at)].View(sourceScratch));
            const std::u16string_view srcLead = checks::LeadingSpace(src.Text);
            const std::u16string_view srcTrail = checks::TrailingSpace(src.Text);
            const uint32_t u = uint32_t(i);
            for (uint32_t lang = 0; lang < languages; ++lang) {
                if (lang == source) continue;
                auto found = [&](TCheck c) { findings.push_back({u, lang, c}); };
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
                    pairs.push_back({src.Hash, src.Hash, u, lang});
                    continue;
                }
                tgt.Read(target);
                if (!(tgt.Codes == src.Codes)) found(TCheck::Codes);
                if (!(tgt.Numbers == src.Numbers)) found(TCheck::Numbers);
                if (checks::LeadingSpace(target) != srcLead || checks::TrailingSpace(target) != srcTrail)
                    found(TCheck::EdgeSpaces);
                if (checks::HasDoubleSpace(target)) found(TCheck::DoubleSpaces);
                pairs.push_back({src.Hash, tgt.Hash, u, lang});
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

    // Across units: pairs of one language with one source, then with one target.
    const size_t perUnit = findings.size();
    auto groups = [&](auto key, auto other, auto&& group) {
        std::sort(pairs.begin(), pairs.end(), [&](const TPair& a, const TPair& b) {
            if (a.Language != b.Language) return a.Language < b.Language;
            if (key(a) != key(b)) return key(a) < key(b);
            if (other(a) != other(b)) return other(a) < other(b);
            return a.Unit < b.Unit;
        });
        for (size_t g = 0; g < pairs.size();) {
            size_t e = g + 1;
            while (e < pairs.size() && pairs[e].Language == pairs[g].Language && key(pairs[e]) == key(pairs[g])) ++e;
            if (e - g > 1) group(g, e);
            g = e;
        }
    };
    auto source_ = [](const TPair& p) { return p.Source; };
    auto target_ = [](const TPair& p) { return p.Target; };
    groups(source_, target_, [&](size_t g, size_t e) {
        const bool several = pairs[g].Target != pairs[e - 1].Target;
        for (size_t k = g; k < e; ++k) {
            if (several) findings.push_back({pairs[k].Unit, pairs[k].Language, TCheck::InconsistentTarget});
            if (k > g && pairs[k].Target == pairs[k - 1].Target)
                findings.push_back({pairs[k].Unit, pairs[k].Language, TCheck::Duplicate});
        }
    });
    groups(target_, source_, [&](size_t g, size_t e) {
        if (pairs[g].Source == pairs[e - 1].Source) return;
        for (size_t k = g; k < e; ++k)
            findings.push_back({pairs[k].Unit, pairs[k].Language, TCheck::InconsistentSource});
    });
    if (findings.size() > perUnit) {
        auto before = [](const TCheckFinding& a, const TCheckFinding& b) {
            if (a.Unit != b.Unit) return a.Unit < b.Unit;
            if (a.Language != b.Language) return a.Language < b.Language;
            return a.Check < b.Check;
        };
        std::sort(findings.begin() + std::ptrdiff_t(perUnit), findings.end(), before);
        std::inplace_merge(findings.begin(), findings.begin() + std::ptrdiff_t(perUnit), findings.end(), before);
    }
    return out;
}
