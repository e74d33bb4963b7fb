// The reader's path for units of the usual shape: a start tag, properties and notes, then
// variants that each hold one segment and nothing else. It walks the unit's "<" once instead
// of searching its text for each kind of element, and gives up on anything else (a note with
// attributes, a comment, a "<" inside a tag or a property, markup around a segment), which
// the general path then reads from the start. What it leaves is what the general path would
// leave: the comments below say which of that path's searches each step stands for, and the
// tests and fuzz targets read every such unit both ways (CommonUnitCheck).
#include "util/TextSearch.h"
#include "tmx/TmxReader.h"
#include "tmx/TmxTags.h"

using namespace tmxtags;
using namespace std::string_view_literals;

namespace {
constexpr std::u8string_view kLanguage = u8" xml:lang=\"";

bool At(std::u8string_view text, size_t p, std::u8string_view what) {
    return text.size() - p >= what.size() && TextSearch::SameBytes(text.data() + p, what.data(), what.size());
}

// "<tuv" or "<prop" at P, as FindStartTag would find it there.
bool StartTagAt(std::u8string_view text, size_t p, std::u8string_view tag) {
    return At(text, p, tag) && EndsTagName(text, p + tag.size());
}
} // namespace

bool TTmxReader::ReadCommonUnit(Text unit) {
    // The start tag, with no "<" inside: the head (the text before the first "<tuv") then
    // holds all of it, and the general path's scan of the head stops at the same ">".
    if (unit.size() < 4 || (unit[3] != u8' ' && unit[3] != u8'>')) return false;
    const size_t tagEnd = ReadAttributes(unit);
    if (tagEnd == npos) return false;
    size_t p = TextSearch::FindChar(unit, u8'<', 1);
    if (p == npos || p <= tagEnd) return false;

    // Properties and notes: every "<" up to the first variant starts or ends one. The general
    // path finds the same ones with its searches for "<prop", "</prop>", "<note" and "<tuv".
    while (!At(unit, p, u8"<tuv"sv)) {
        const bool note = At(unit, p, u8"<note>"sv);
        if (!note && !StartTagAt(unit, p, u8"<prop"sv)) return false;
        const size_t start = p + 5;
        const size_t end = TextSearch::FindChar(unit, u8'<', start);
        const std::u8string_view endTag = note ? u8"</note>"sv : u8"</prop>"sv;
        if (end == npos || !At(unit, end, endTag)) return false;
        if (!note)
            ReadProperty(unit.substr(start, end - start));
        else if (!Streaming)
            ReadExtras.push_back({0, TExtraKind::Note, {}, unit.substr(start + 1, end - start - 1)});
        p = TextSearch::FindChar(unit, u8'<', end + endTag.size());
        if (p == npos) return false;
    }

    // Variants, each "<tuv ...>", white space or other text without "<", "<seg>", the segment,
    // "</seg>", text without "<", "</tuv>"; then the next variant or the unit's end tag.
    CommonLanguages.clear();
    auto variantEnd = UnitVariantEnds.begin();
    const size_t unitEnd = unit.size() - 4; // the unit text stops after "</tu"
    while (p != unitEnd) {
        if (!StartTagAt(unit, p, u8"<tuv"sv)) return false;
        const size_t start = p + 4;
        while (variantEnd != UnitVariantEnds.end() && *variantEnd < start) ++variantEnd;
        if (variantEnd == UnitVariantEnds.end()) return false;
        const size_t end = *variantEnd;
        const Text variant = unit.substr(start, end - start);
        // The first "<" is the segment's: no "<seg" can start before it.
        const size_t seg = TextSearch::FindChar(variant, u8'<');
        if (seg == npos || !At(variant, seg, u8"<seg>"sv)) return false;
        const size_t segEnd = TextSearch::Find(variant, u8"</seg>"sv, seg + 4);
        if (segEnd == npos) return false;
        // Nothing after the segment that the general path would read as a property or a note.
        if (TextSearch::FindChar(variant.substr(segEnd + 6), u8'<') != npos) return false;
        const TPendingSegment segment = PendingSegment(variant.substr(seg + 5, segEnd - seg - 5));
        // The usual start tag, ' xml:lang="CODE">': no attribute for the extras, and the first
        // "lang=" of the tag is this one.
        const size_t quote = At(variant, 0, kLanguage) ? TextSearch::FindChar(variant, u8'"', kLanguage.size()) : npos;
        if (quote != npos && quote + 1 < seg && variant[quote + 1] == u8'>') {
            CommonLanguages.push_back({variant.substr(kLanguage.size(), quote - kLanguage.size()), true});
        } else {
            if (!Streaming) ReadVariantAttributes(variant.substr(0, seg), static_cast<uint32_t>(Segments.size() + 1));
            CommonLanguages.push_back({VariantHead(variant, seg), false});
        }
        Segments.push_back(segment);
        p = TextSearch::FindChar(unit, u8'<', end + 1);
        if (p == npos) return false;
    }
    // Languages last: a unit given up on above must not have added one.
    for (const auto& [written, code] : CommonLanguages)
        LanguageIds.push_back(code ? InternCode(written) : InternLanguage(written));
    return true;
}

bool TTmxReader::SameAsAnyUnit(Text unit) {
    // A text not written (null) differs from one written empty.
    const auto same = [](Text a, Text b) { return (a.data() == nullptr) == (b.data() == nullptr) && a == b; };
    struct TKept {
        std::vector<Text> Texts;
        std::vector<uint32_t> Numbers;
    };
    const auto keep = [&] {
        TKept k;
        for (const Text v : AttributeValues) k.Texts.push_back(v);
        for (const auto& [type, value] : Properties) k.Texts.insert(k.Texts.end(), {type, value});
        for (const TReadExtra& e : ReadExtras) {
            k.Texts.insert(k.Texts.end(), {e.Name, e.Value});
            k.Numbers.insert(k.Numbers.end(), {e.Variant, static_cast<uint32_t>(e.Kind)});
        }
        k.Numbers.insert(k.Numbers.end(), LanguageIds.begin(), LanguageIds.end());
        k.Numbers.push_back(static_cast<uint32_t>(Segments.size()));
        return k;
    };
    // Segments may point into SegmentText, which the second reading writes again: copied.
    std::vector<std::u8string> segments;
    for (const TPendingSegment& s : Segments) segments.emplace_back(SegmentOf(s));
    const TKept common = keep();
    ForgetUnit();
    ReadAnyUnit(unit);
    const TKept any = keep();
    bool equal = common.Numbers == any.Numbers && common.Texts.size() == any.Texts.size();
    for (size_t k = 0; equal && k < common.Texts.size(); ++k) equal = same(common.Texts[k], any.Texts[k]);
    for (size_t k = 0; equal && k < segments.size(); ++k) equal = Text(segments[k]) == SegmentOf(Segments[k]);
    return equal;
}
