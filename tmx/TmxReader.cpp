#include "tmx/TmxReader.h"
#include "util/MirelUtil.h"
#include "util/TextSearch.h"
#include "tmx/TmxTags.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

using namespace tmxtags;
using namespace std::string_view_literals;

TTmxReader::TTmxReader(TTMX& doc, const std::function<void()>& processMessages)
    // The document is emptied first, so Store is the fresh store.
    : Doc((doc.Clear(), doc)), ProcessMessages(processMessages), Sink(doc.StreamSink), TextSink(doc.StreamTextSink),
      Streaming((Sink || TextSink) && !doc.StreamExtras), Store(*doc.Units_), TuAt(npos) {
    Doc.InitEscapes();
    Doc.CancelRequested = false;
}

TTmxReader::~TTmxReader() = default;

// ---- one unit ------------------------------------------------------------

void TTmxReader::ParseUnit(Text unitText) {
    if ((Sink && !*Sink) || (TextSink && !*TextSink)) {
        // Only counted: what is wanted is the number of units and the languages met.
        ReadVariants(unitText, true);
        Doc.Streamed = ++Units;
        return;
    }
    ForgetUnit();
    if (!ReadCommonUnit(unitText)) {
        ForgetUnit();
        ReadAnyUnit(unitText);
    } else if (CommonUnitCheck.Enabled) {
        ++CommonUnitCheck.Read;
        if (!SameAsAnyUnit(unitText)) ++CommonUnitCheck.Differed;
    }
    NoteProblems();
    if (TextSink)
        HandOnText();
    else if (Sink)
        HandOn();
    else
        StoreUnit();
}

void TTmxReader::NoteUnitProblems() {
    const uint32_t noLanguage = NoLanguageId;
    TTmxReadProblems& problems = Store.Facts().Problems;
    const uint64_t number = Units + 1;
    if (Segments.empty()) problems.UnitsWithoutSegments.Note(number);
    for (size_t k = 0; k < Segments.size(); ++k)
        if (Segments[k].NoSeg)
            problems.VariantsWithoutSegment.Note(number);
        else if (LanguageIds[k] == noLanguage)
            problems.VariantsWithoutLanguage.Note(number);
}

void TTmxReader::ForgetUnit() {
    SegmentLines = UnitLines; // each reading of the unit walks its line ends from the start
    VariantWithoutSegment = false;
    for (auto& v : AttributeValues) v = {};
    Properties.clear();
    Segments.clear();
    LanguageIds.clear();
    SegmentText.clear();
    ReadExtras.clear();
}

void TTmxReader::ReadAnyUnit(Text unitText) {
    size_t tuv = TextSearch::Find(unitText, u8"<tuv"sv);
    // Without a variant there is no head: the unit gets neither attributes nor properties.
    Text head = tuv == npos ? Text() : unitText.substr(0, tuv);
    ReadAttributes(head);
    ReadProperties(head);
    if (!Streaming) ReadNotes(head, 0);
    ReadVariants(unitText, false);
}

size_t TTmxReader::ReadAttributes(Text head) {
    if (head.size() <= 3) return npos;
    // Only the tu start tag itself: names must match whole, the first occurrence wins.
    const size_t gt = ScanTagAttributes(head.substr(3), [&](Text name, Text value) {
        const int k = TuAttributeIndex(name);
        if (k >= 0) {
            if (AttributeValues[k].data() == nullptr) AttributeValues[k] = value.data() ? value : EmptyValue<char8_t>();
            return;
        }
        // Names the record has no place for go with the extras.
        if (!Streaming) ReadExtras.push_back({0, TExtraKind::Attribute, name, value});
    });
    return gt == npos ? npos : gt + 3;
}

void TTmxReader::ReadProperties(Text head) {
    size_t from = 0;
    for (;;) {
        size_t p = FindStartTag(head, u8"<prop"sv, from);
        if (p == npos) return;
        size_t start = p + 5;
        size_t e = TextSearch::Find(head, u8"</prop>"sv, start);
        ReadProperty(e == npos ? Text() : head.substr(start, e - start));
        if (e == npos) return;
        from = e + 1;
    }
}

void TTmxReader::ReadProperty(Text propText) {
    Text type, value;
    bool haveType = false;
    size_t close = ScanTagAttributes(propText, [&](Text name, Text v) {
        if (!haveType && name == u8"type"sv) {
            type = v;
            haveType = true;
        }
    });
    if (close != npos) value = propText.substr(close + 1);
    Properties.emplace_back(type, value);
}

void TTmxReader::ReadVariants(Text unitText, bool languagesOnly) {
    size_t from = 0;
    // The "</tuv>" in the unit, in order: noted while its end was looked for.
    auto end = UnitVariantEnds.begin();
    for (;;) {
        size_t p = FindStartTag(unitText, u8"<tuv"sv, from);
        if (p == npos) return;
        size_t start = p + 4;
        while (end != UnitVariantEnds.end() && *end < start) ++end;
        if (end == UnitVariantEnds.end()) return;
        const size_t e = *end;
        if (e > start) {
            const Text variant = unitText.substr(start, e - start);
            if (languagesOnly)
                InternLanguage(VariantHead(variant, FindStartTag(variant, u8"<seg"sv, 0)));
            else
                ReadVariant(variant);
        }
        from = e + 1;
    }
}

void TTmxReader::ReadVariant(Text variantText) {
    Text content, head;
    size_t s = FindStartTag(variantText, u8"<seg"sv, 0);
    // What the variant holds besides its segment: before "<seg" and after "</seg>".
    Text outside = variantText, after;
    head = VariantHead(variantText, s);
    if (s != npos) {
        outside = variantText.substr(0, s);
        size_t e = TextSearch::Find(variantText, u8"</seg>"sv, s + 4);
        if (e != npos) content = variantText.substr(s + 4, e - s - 4);
        if (e != npos) after = variantText.substr(e + 6);
        size_t gt = TextSearch::Find(content, u8'>');
        if (gt != npos) content.remove_prefix(gt + 1);
    }
    // A variant without a segment, or with one never closed, has no text and no line ends.
    TPendingSegment segment = content.data() ? PendingSegment(content) : TPendingSegment{};
    segment.NoSeg = s == npos;
    VariantWithoutSegment = VariantWithoutSegment || segment.NoSeg;
    if (!Streaming) {
        const auto variant = static_cast<uint32_t>(Segments.size() + 1);
        const size_t gt = ReadVariantAttributes(outside, variant);
        if (gt != npos) ReadVariantExtras(outside.substr(gt + 1), variant);
        ReadVariantExtras(after, variant);
    }
    LanguageIds.push_back(InternLanguage(head));
    Segments.push_back(segment);
}

template <bool Copy>
TTmxReader::TPendingSegment TTmxReader::SegmentFrom(Text content) {
    // Trimming looks at the text as written, so a space written as "&#32;" is kept.
    if (!content.empty() && (content.front() == u8' ' || content.back() == u8' ')) content = TrimControls(content);
    // Only a text with references, or one put together, needs a copy; the others are read where they are.
    TPendingSegment segment{content, 0, 0};
    const bool references = TextSearch::Find(content, u8'&') != npos;
    if (Copy || references) {
        segment.From = SegmentText.size();
        if (references)
            Unescape(content, SegmentText);
        else
            SegmentText.append(content);
        segment.Length = SegmentText.size() - segment.From;
        segment.Direct = {};
    }
    return segment;
}

template TTmxReader::TPendingSegment TTmxReader::SegmentFrom<false>(Text);
template TTmxReader::TPendingSegment TTmxReader::SegmentFrom<true>(Text);

size_t TTmxReader::ReadVariantAttributes(Text outside, uint32_t variant) {
    // The language is the variant's column; every other attribute is kept.
    return ScanTagAttributes(outside, [&](Text name, Text value) {
        if (name != u8"xml:lang"sv && name != u8"lang"sv)
            ReadExtras.push_back({variant, TExtraKind::Attribute, name, value.data() ? value : EmptyValue<char8_t>()});
    });
}

void TTmxReader::ReadVariantExtras(Text text, uint32_t variant) {
    // Mostly the white space around a segment.
    if (TextSearch::FindChar(text, u8'<') == npos) return;
    ForEachElement(text, u8"<prop"sv, u8"</prop>"sv, [&](Text tag, Text content) {
        ReadExtras.push_back({variant, TExtraKind::Property, AttributeValue(tag, u8"type"sv), content});
    });
    ReadNotes(text, variant);
}

void TTmxReader::ReadNotes(Text text, uint32_t variant) {
    if (TextSearch::Find(text, u8"<note"sv) == npos) return;
    ForEachElement(text, u8"<note"sv, u8"</note>"sv, [&](Text, Text content) {
        ReadExtras.push_back({variant, TExtraKind::Note, {}, content});
    });
}

// ---- languages -------------------------------------------------------------

uint32_t TTmxReader::InternLanguage(Text head) {
    for (size_t from = 0;;) {
        size_t p = TextSearch::Find(head, u8"lang="sv, from);
        if (p == npos) break;
        if (p + 5 < head.size() && IsQuote(head[p + 5])) {
            const Text rest = head.substr(p + 6);
            const size_t q = TextSearch::Find(rest, head[p + 5]);
            if (q == npos) return NewLanguage(rest, false);
            return InternCode(rest.substr(0, q));
        }
        from = p + 1;
    }
    return NewLanguage({}, false);
}

uint32_t TTmxReader::InternCode(Text code) {
    // A code as written gets the id it got before: most files repeat a few codes.
    for (const auto& [written, id] : RecentCodes)
        if (Text(written) == code) return id;
    const uint32_t id = NewLanguage(code, true);
    if (RecentCodes.size() < 8) {
        RecentCodes.emplace_back(code, id);
    } else {
        RecentCodes[NextRecent] = {std::u8string(code), id};
        NextRecent = (NextRecent + 1) % RecentCodes.size();
    }
    return id;
}

uint32_t TTmxReader::NewLanguage(Text written, bool quoted) {
    std::u16string code = Widened(written);
    // A quoted code is upper-cased; one without its closing quote is the rest, as written.
    if (quoted) std::transform(code.begin(), code.end(), code.begin(), [](char16_t c) { return AsciiUpper(c); });
    if (TrimControls(View(code)).empty()) code = u"<>";
    // The language list is comma-separated, so a comma inside a code would split it.
    std::replace(code.begin(), code.end(), u',', u'\uFF0C');
    const size_t known = Store.LanguageCount();
    const uint32_t id = Store.InternLanguage(code);
    if (code == u"<>") NoLanguageId = id;
    if (Store.LanguageCount() != known) {
        Doc.Languages += code;
        Doc.Languages += u',';
        if (TextSink) AppendReaderText(LanguageText.emplace_back(), code);
    }
    return id;
}

// ---- handing the unit on ---------------------------------------------------

uint32_t TTmxReader::GatherTexts() {
    uint32_t mask = 0;
    Texts.clear();
    for (size_t k = 0; k < kTuAttributeCount; ++k)
        if (!AttributeValues[k].empty()) {
            mask |= 1u << k;
            Texts.push_back(AttributeValues[k]);
        }
    for (const auto& [n, v] : Properties) {
        Texts.push_back(n);
        Texts.push_back(v);
    }
    for (const TPendingSegment& s : Segments) Texts.push_back(SegmentOf(s));
    return mask;
}

void TTmxReader::WidenAll(std::span<const Text> items) {
    // A text widens to at most as many units as it has bytes.
    size_t bound = 0;
    for (const Text t : items) bound += t.size();
    if (bound > WideRoom) {
        WideRoom = std::max(bound, 2 * WideRoom);
        Wide.reset(new char16_t[WideRoom]); // not zero-filled: every unit is written before it is viewed
    }
    WideViews.clear();
    size_t used = 0;
    for (const Text t : items) {
        const size_t n = WidenReaderText(t, Wide.get() + used);
        WideViews.emplace_back(Wide.get() + used, n);
        used += n;
    }
}

void TTmxReader::StoreUnit() {
    const uint32_t mask = GatherTexts();
    if (!ReadExtras.empty()) WidenExtras();
    ++Units;
    Store.AppendRead(mask, Texts, Properties.size(), Segments.size(), LanguageIds.data(),
                     ReadExtras.empty() ? std::span<const TUnitExtra>() : std::span<const TUnitExtra>(Extras));
}

void TTmxReader::WidenExtras() {
    ExtraTexts.clear();
    for (const TReadExtra& e : ReadExtras) {
        ExtraTexts.push_back(e.Name);
        ExtraTexts.push_back(e.Value);
    }
    WidenAll(ExtraTexts);
    // A name or value not written stays null; one written empty stays empty but not null.
    auto kept = [](Text written, View widened) {
        if (!written.data()) return View();
        return widened.data() ? widened : EmptyValue<char16_t>();
    };
    Extras.clear();
    for (size_t k = 0; k < ReadExtras.size(); ++k) {
        const TReadExtra& e = ReadExtras[k];
        Extras.push_back({e.Variant, e.Kind, kept(e.Name, WideViews[2 * k]), kept(e.Value, WideViews[2 * k + 1])});
    }
}

template <class Ch, class Receiver>
void TTmxReader::Deliver(const TUnitViews<Ch>& views, const Receiver& to) {
    TBasicUnit<Ch> unit;
    unit.Number = static_cast<int64_t>(++Units);
    unit.Attributes = views.Attributes;
    unit.Properties = views.Properties;
    unit.Segments = views.Segments;
    unit.Extras = views.Extras;
    to(unit);
    Doc.Streamed = Units;
}

void TTmxReader::HandOn() {
    if (!*Sink) {
        // No receiver: the units are only counted.
        Doc.Streamed = ++Units;
        return;
    }
    // The receiver reads UTF-16: the unit's texts are widened into one buffer, then viewed.
    GatherTexts();
    WidenAll(Texts);
    WideUnit.Clear();
    size_t i = 0;
    for (size_t k = 0; k < kTuAttributeCount; ++k)
        if (!AttributeValues[k].empty()) WideUnit.Attributes.push_back({TuAttributeNames[k], WideViews[i++]});
    for (size_t k = 0; k < Properties.size(); ++k, i += 2)
        WideUnit.Properties.push_back({WideViews[i], WideViews[i + 1]});
    for (size_t k = 0; k < Segments.size(); ++k)
        WideUnit.Segments.push_back({Store.Language(LanguageIds[k]), WideViews[i++]});
    Deliver(WideUnit, *Sink);
}

void TTmxReader::HandOnText() {
    // The receiver reads the texts where they are.
    TextUnit.Clear();
    for (size_t k = 0; k < kTuAttributeCount; ++k)
        if (!AttributeValues[k].empty()) TextUnit.Attributes.push_back({TuAttributeNameBytes[k], AttributeValues[k]});
    for (const auto& [type, value] : Properties) TextUnit.Properties.push_back({type, value});
    for (size_t k = 0; k < Segments.size(); ++k)
        TextUnit.Segments.push_back({LanguageText[LanguageIds[k]], SegmentOf(Segments[k])});
    TextUnit.Extras = ReadExtras;
    Deliver(TextUnit, *TextSink);
}
