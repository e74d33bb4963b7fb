/*
 * Turns one translation unit into one line of JSON, from either a streamed reading or a loaded
 * store, and writes the single JSON object that describes a whole file. Each Unit overload fills a
 * reusable TView of its character type with views into the unit's own strings, plus index ranges
 * into shared Pairs and Notes vectors. It then hands the view to WriteView while those strings
 * still live. A streamed view holds values as written, so references are decoded on output through
 * a scratch string; a stored view is decoded already. Choose must come before Unit for its
 * languages to narrow the variants.
 */
#include "app/ExportJson.h"
#include "tmx/TmxTags.h"

#include <algorithm>

namespace {
template <class Ch>
void JsonString(TUtf8Writer& w, std::basic_string_view<Ch> s) {
    w.Put('"');
    w.Text(s, true);
    w.Put('"');
}

// A value as written in the file has its references decoded first.
template <class Ch>
void JsonValue(TUtf8Writer& w, std::basic_string_view<Ch> s, bool written, std::basic_string<Ch>& scratch) {
    // Values not taken as written, or holding no '&', go out unchanged, so the scratch copy is
    // made only when a reference may be present.
    if (!written || s.find(Ch('&')) == s.npos) return JsonString(w, s);
    scratch.clear();
    tmxtags::Unescape(s, scratch);
    JsonString(w, std::basic_string_view<Ch>(scratch));
}

template <class Ch>
void WriteView(TUtf8Writer& w, const TJsonUnitWriter::TView<Ch>& u, std::basic_string<Ch>& scratch) {
    using TRange = typename TJsonUnitWriter::TView<Ch>::TRange;
    // Attribute names are never references; property types may hold them.
    auto pairs = [&](TRange r, bool decodeNames) {
        // A range of pairs becomes an array of two-element arrays, e.g. [["a","1"],["b","2"]]; an
        // empty range gives [].
        w.Put('[');
        for (size_t k = r.From; k < r.To; ++k) {
            w.Put(k == r.From ? "[" : ",[");
            // Names are decoded only for properties (decodeNames), and only when the view holds
            // values as written.
            JsonValue(w, u.Pairs[k].Name, u.AsWritten && decodeNames, scratch);
            w.Put(',');
            JsonValue(w, u.Pairs[k].Value, u.AsWritten, scratch);
            w.Put(']');
        }
        w.Put(']');
    };
    auto notes = [&](TRange r) {
        w.Put('[');
        for (size_t k = r.From; k < r.To; ++k) {
            if (k != r.From) w.Put(',');
            JsonValue(w, u.Notes[k], u.AsWritten, scratch);
        }
        w.Put(']');
    };
    w.Put("{\"number\":");
    w.Number(u.Number);
    w.Put(",\"attributes\":");
    pairs(u.Attributes, false);
    w.Put(",\"properties\":");
    pairs(u.Properties, true);
    w.Put(",\"notes\":");
    notes(u.UnitNotes);
    w.Put(",\"variants\":[");
    for (size_t k = 0; k < u.Variants.size(); ++k) {
        const auto& v = u.Variants[k];
        w.Put(k ? ",{\"language\":" : "{\"language\":");
        // Language codes are written without reference decoding, unlike the other values.
        JsonString(w, v.Language);
        w.Put(",\"text\":");
        JsonString(w, v.Text); // segments come decoded from the reader
        w.Put(",\"attributes\":");
        pairs(v.Attributes, false);
        w.Put(",\"properties\":");
        pairs(v.Properties, true);
        w.Put(",\"notes\":");
        notes(v.Notes);
        w.Put('}');
    }
    // The newline ends the unit's JSON Lines record.
    w.Put("]}\n");
}

template <class Ch>
bool Chosen(const std::vector<std::basic_string<Ch>>& only, std::basic_string_view<Ch> language) {
    // An empty list chooses every language.
    return only.empty() || std::find(only.begin(), only.end(), language) != only.end();
}
} // namespace

void TJsonUnitWriter::Choose(const TStringArray& only) {
    Only = only;
    OnlyText.clear();
    // OnlyText holds the same codes as the reader's char8_t text, so streamed segments compare
    // against it and stored ones against Only.
    for (const std::u16string& code : only) AppendReaderText(OnlyText.emplace_back(), code);
}

void TJsonUnitWriter::Unit(const TReadUnit& u) {
    auto& v = Streamed;
    v.Number = u.Number;
    v.AsWritten = true;
    v.Pairs.clear();
    v.Notes.clear();
    v.Variants.clear();
    // The extras in order of variant (0: the unit), then of kind, each group in file order.
    const size_t groups = (u.Segments.size() + 1) * 3;
    // Counting sort: Starts[g + 1] first counts group g's extras, then the prefix sum makes
    // Starts[g] the first slot of group g in Order. With two segments there are 9 groups and
    // Starts has 10 entries.
    Starts.assign(groups + 1, 0);
    auto group = [&](const TBasicExtra<char8_t>& e) {
        // Variant 0 is the unit and variant s + 1 is segment s; a variant number past the last
        // segment counts as the last segment's, which keeps the index inside Starts. The three
        // kinds take the three slots of a variant's group.
        return size_t(std::min<size_t>(e.Variant, u.Segments.size())) * 3 + static_cast<size_t>(e.Kind);
    };
    for (const auto& e : u.Extras) ++Starts[group(e) + 1];
    for (size_t g = 0; g < groups; ++g) Starts[g + 1] += Starts[g];
    Order.resize(u.Extras.size());
    Cursor.assign(Starts.begin(), Starts.end() - 1);
    // Each extra takes the next free slot of its group, so within a group Order keeps file order;
    // Order[k] is an index into u.Extras.
    for (size_t k = 0; k < u.Extras.size(); ++k) Order[Cursor[group(u.Extras[k])]++] = k;
    // Appends group G's extras to the pairs (attributes, properties) or the notes.
    auto append = [&](size_t g) {
        for (size_t k = Starts[g]; k < Starts[g + 1]; ++k) {
            const auto& e = u.Extras[Order[k]];
            if (e.Kind == TExtraKind::Note)
                v.Notes.push_back(e.Value);
            else
                v.Pairs.push_back({e.Name, e.Value});
        }
    };
    auto kind = [](TExtraKind k) { return static_cast<size_t>(k); };
    v.Attributes.From = 0;
    // The unit's own attributes come before its attribute extras, and the properties follow, so
    // Attributes and Properties are adjacent ranges of Pairs.
    for (const auto& a : u.Attributes) v.Pairs.push_back({a.Name, a.Value});
    append(kind(TExtraKind::Attribute));
    v.Attributes.To = v.Properties.From = v.Pairs.size();
    for (const auto& p : u.Properties) v.Pairs.push_back({p.Name, p.Value});
    append(kind(TExtraKind::Property));
    v.Properties.To = v.Pairs.size();
    append(kind(TExtraKind::Note));
    // A streamed unit's notes come only from its extras.
    v.UnitNotes = {0, v.Notes.size()};
    for (size_t s = 0; s < u.Segments.size(); ++s) {
        // A segment of an unchosen language is skipped together with its extras, which are never
        // appended.
        if (!Chosen(OnlyText, u.Segments[s].Lang)) continue;
        auto& variant = v.Variants.emplace_back();
        variant.Language = u.Segments[s].Lang;
        variant.Text = u.Segments[s].Text;
        // Segment s's groups start at (s + 1) * 3, after the unit's three.
        const size_t g = (s + 1) * 3;
        variant.Attributes.From = v.Pairs.size();
        append(g + kind(TExtraKind::Attribute));
        variant.Attributes.To = variant.Properties.From = v.Pairs.size();
        append(g + kind(TExtraKind::Property));
        variant.Properties.To = v.Pairs.size();
        variant.Notes.From = v.Notes.size();
        append(g + kind(TExtraKind::Note));
        variant.Notes.To = v.Notes.size();
    }
    // The view points into u, so it is written before returning.
    WriteView(W, v, TextScratch);
}

void TJsonUnitWriter::Unit(const TTmxStore& store, size_t index) {
    // unit and d live until WriteView ends, because the view's strings point into them.
    const TStoredUnit unit = store.Unit(index);
    const TUnitDetails d = store.Details(index);
    auto& v = Stored;
    v.Number = unit.Number;
    v.AsWritten = false; // the store's details are decoded already
    v.Pairs.clear();
    v.Notes.clear();
    v.Variants.clear();
    // Appends a list to Pairs and returns its range, so the unit's lists and every variant's lists
    // share one vector.
    auto pairs = [&](const std::vector<TNamedText>& list) {
        const size_t from = v.Pairs.size();
        for (const TNamedText& p : list) v.Pairs.push_back({p.Name, p.Value});
        return typename TView<char16_t>::TRange{from, v.Pairs.size()};
    };
    auto notes = [&](const std::vector<std::u16string>& list) {
        const size_t from = v.Notes.size();
        v.Notes.insert(v.Notes.end(), list.begin(), list.end());
        return typename TView<char16_t>::TRange{from, v.Notes.size()};
    };
    v.Attributes = pairs(d.Attributes);
    v.Properties = pairs(d.Properties);
    v.UnitNotes = notes(d.Notes);
    // A segment without details, or details without a segment, are not written.
    for (size_t s = 0; s < unit.Segments.size() && s < d.Variants.size(); ++s) {
        if (!Chosen(Only, unit.Segments[s].Lang)) continue;
        const TVariantDetails& details = d.Variants[s];
        auto& variant = v.Variants.emplace_back();
        variant.Language = unit.Segments[s].Lang;
        variant.Text = unit.Segments[s].Text;
        variant.Attributes = pairs(details.Attributes);
        variant.Properties = pairs(details.Properties);
        variant.Notes = notes(details.Notes);
    }
    WriteView(W, v, WideScratch);
}

// Writes the summary and the reading's facts as one JSON object and a newline; header values and
// notes go out without reference decoding.
void WriteFileInfo(TUtf8Writer& w, const TFileSummary& s, const TTmxFileFacts& f) {
    TStringArray languages;
    // The comma-terminated list becomes one entry per language, and that position indexes
    // SegmentsWithText and Counts.
    TTMX::SplitCommaList(s.Languages, languages);
    auto pairs = [&](const std::vector<TNamedText>& list) {
        w.Put('[');
        for (size_t k = 0; k < list.size(); ++k) {
            w.Put(k ? ",[" : "[");
            JsonString(w, std::u16string_view(list[k].Name));
            w.Put(',');
            JsonString(w, std::u16string_view(list[k].Value));
            w.Put(']');
        }
        w.Put(']');
    };
    auto problem = [&](const char* name, const TReadProblem& p, bool last) {
        w.Put('"');
        w.Put(name);
        w.Put("\":{\"count\":");
        // Each problem is written as "name":{"count":N,"first_units":[...]}; the last flag drops
        // the trailing comma.
        w.Number(static_cast<int64_t>(p.Count));
        w.Put(",\"first_units\":[");
        for (size_t k = 0; k < p.FirstUnits.size(); ++k) {
            if (k) w.Put(',');
            w.Number(static_cast<int64_t>(p.FirstUnits[k]));
        }
        w.Put(last ? "]}" : "]},");
    };
    w.Put("{\"file\":");
    // The UTF-8 name and encoding are converted to UTF-16 for the writer.
    JsonString(w, std::u16string_view(Utf8ToUtf16(s.Name)));
    w.Put(",\"bytes\":");
    w.Number(static_cast<int64_t>(s.Bytes));
    w.Put(",\"encoding\":");
    JsonString(w, std::u16string_view(Utf8ToUtf16(f.Encoding)));
    w.Put(f.Compressed ? ",\"compressed\":true" : ",\"compressed\":false");
    w.Put(",\"units\":");
    w.Number(static_cast<int64_t>(s.Units));
    w.Put(",\"languages\":[");
    for (size_t k = 0; k < languages.size(); ++k) {
        if (k) w.Put(',');
        w.Put("{\"language\":");
        JsonString(w, std::u16string_view(languages[k]));
        w.Put(",\"segments_with_text\":");
        // A language with no count entry is written with zero segments and default word and
        // character counts.
        w.Number(static_cast<int64_t>(k < s.SegmentsWithText.size() ? s.SegmentsWithText[k] : 0));
        const TTextCounts counts = k < s.Counts.size() ? s.Counts[k] : TTextCounts();
        w.Put(",\"words\":");
        w.Number(static_cast<int64_t>(counts.Words));
        w.Put(",\"characters\":");
        w.Number(static_cast<int64_t>(counts.Characters));
        w.Put('}');
    }
    w.Put("],\"header\":{\"present\":");
    w.Put(f.Header.Present ? "true" : "false");
    w.Put(",\"attributes\":");
    pairs(f.Header.Attributes);
    w.Put(",\"properties\":");
    pairs(f.Header.Properties);
    w.Put(",\"notes\":[");
    for (size_t k = 0; k < f.Header.Notes.size(); ++k) {
        if (k) w.Put(',');
        JsonString(w, std::u16string_view(f.Header.Notes[k]));
    }
    w.Put("]},\"problems\":{");
    const TTmxReadProblems& p = f.Problems;
    problem("units_without_segments", p.UnitsWithoutSegments, false);
    problem("variants_without_language", p.VariantsWithoutLanguage, false);
    problem("variants_without_segment", p.VariantsWithoutSegment, false);
    problem("stray_unit_ends", p.StrayUnitEnds, false);
    // invalid_bytes comes last, so it alone is written without a trailing comma.
    problem("invalid_bytes", p.InvalidBytes, true);
    w.Put("}}\n");
}
