/*
 * Builds the lines of the details views, for one unit and for the file, as headings, named fields
 * and plain text. Every line goes through TBoundedLines, which cuts names and values to their
 * limits. It also stops a list once the view holds as many lines or characters as it may, then
 * adds a line counting what was left out. Unit details ask the store for no more list items than
 * can be shown, and the store's own count of the rest joins that line. DetailLinesText flattens
 * the lines to text.
 */
#include "app/DetailsText.h"
#include "app/FileNames.h"
#include "app/ViewerText.h"
#include "util/MirelUtil.h"
#include "util/Utf8.h"

#include <cstdio>

namespace {
std::u16string Latin(const char* s) { return Utf8ToUtf16(s); }
// Gives the digits of V as UTF-16, without grouping.
std::u16string Number(unsigned long long v) { return Latin(std::to_string(v).c_str()); }

// Adds lines within the bounds of one view: names and values cut, and the room left for
// list items, which stop where it runs out.
class TBoundedLines {
public:
    explicit TBoundedLines(TDetailLines& Out) : Lines(Out) {}
    // The view is full at kDetailLineLimit lines or kDetailCharLimit characters, whichever comes
    // first.
    bool Full() const { return Lines.size() >= kDetailLineLimit || Chars >= kDetailCharLimit; }
    void Heading(std::u16string_view name) { Add({TDetailLine::Heading, CutText(name, kDetailNameLimit), {}}); }
    void Field(std::u16string_view name, std::u16string_view value) {
        Add({TDetailLine::Field, CutText(name, kDetailNameLimit), CutText(value, kDetailValueLimit)});
    }
    void Text(std::u16string_view value) { Add({TDetailLine::Text, {}, CutText(value, kDetailValueLimit)}); }
    // Adds Show(item) for each item while there is room, then says how many were left out,
    // counting Left more that were never read.
    template <class Items, class F>
    void List(const Items& items, size_t left, const char* one, const char* many, F&& show) {
        size_t shown = 0;
        for (const auto& item : items) {
            // With 3 items, 2 of them shown and Left at 5, the closing line says 6 more.
            if (shown == kDetailListLimit || Full()) break;
            show(item);
            ++shown;
        }
        More(left + items.size() - shown, one, many);
    }
    // "… and 999,990 more properties"; nothing for none.
    void More(size_t left, const char* one, const char* many) {
        if (left == 0) return;
        // This line is pushed even when the view is full, and its characters are not added to
        // Chars.
        Lines.push_back({TDetailLine::Text, {},
                         u"\u2026 and " + GroupedNumber(left) + u" more " + Latin(left == 1 ? one : many)});
    }

private:
    void Add(TDetailLine line) {
        // Characters are counted in UTF-16 units of the cut name and value.
        Chars += line.Name.size() + line.Value.size();
        Lines.push_back(std::move(line));
    }
    TDetailLines& Lines;
    size_t Chars = 0;
};

void AddFields(TBoundedLines& out, const std::vector<TNamedText>& fields, size_t left, const char* one,
               const char* many) {
    out.List(fields, left, one, many, [&](const TNamedText& f) { out.Field(f.Name, f.Value); });
}

// Properties and notes of a unit or a variant, under headings of their own.
void AddPropertiesAndNotes(TBoundedLines& out, const std::vector<TNamedText>& properties,
                           const std::vector<std::u16string>& notes, const TLeftOut& left = {}) {
    // A heading appears only over a list with items read; a count of left-out items alone does not
    // make one.
    if (!properties.empty()) {
        out.Heading(u"Properties");
        AddFields(out, properties, left.Properties, "property", "properties");
    }
    if (!notes.empty()) {
        out.Heading(u"Notes");
        out.List(notes, left.Notes, "note", "notes", [&](const std::u16string& n) { out.Text(n); });
    }
}

// The header attributes every tool is expected to write, with their names in words.
struct TKnownAttribute {
    const char16_t* Name;
    const char16_t* Label;
};
// The labels are listed in this order, whether the file gives the attribute or not.
constexpr TKnownAttribute kHeaderAttributes[] = {
    {u"creationtool", u"Creation tool"},   {u"creationtoolversion", u"Creation tool version"},
    {u"srclang", u"Source language"},      {u"segtype", u"Segment type"},
    {u"o-tmf", u"Original format"},        {u"adminlang", u"Admin language"},
    {u"datatype", u"Data type"},           {u"creationdate", u"Creation date"},
};
} // namespace

std::u16string GroupedNumber(unsigned long long value) {
    std::u16string digits = Number(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: 1234567
        // gets commas at i = 1 and i = 4, giving 1,234,567.
        if (i && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

TDetailLines UnitDetailLines(const TTmxStore& store, size_t index, long languageId) {
    TDetailLines lines;
    if (index >= store.UnitCount()) return lines;
    // The store reads no more than the lines can show: a list's first items, the rest counted.
    const uint32_t language = languageId < 0                               ? TTmxStore::kAllLanguages
                              : size_t(languageId) < store.LanguageCount() ? uint32_t(languageId)
                                                                           : uint32_t(store.LanguageCount());
    // A negative id asks for all languages, and any id that is too large is passed as the store's
    // language count.
    const TUnitDetails d = store.Details(index, kDetailListLimit, language);
    TBoundedLines out(lines);
    out.Heading(u"Unit");
    // A number of zero marks a unit that was emptied; nothing else of it is shown.
    if (d.Number == 0) {
        out.Text(u"This unit was emptied and holds nothing.");
        return lines;
    }
    out.Field(u"Id", Number(static_cast<unsigned long long>(d.Number)));
    AddFields(out, d.Attributes, d.Left.Attributes, "attribute", "attributes");
    AddPropertiesAndNotes(out, d.Properties, d.Notes, d.Left);
    // With one language asked for, every variant in the list counts toward Same, whether read or
    // left out; with all languages, Same stays 0 and headings get no "n of m".
    const size_t same = languageId >= 0 ? d.Variants.size() + d.VariantsLeft : 0;
    size_t nth = 0;
    out.List(d.Variants, d.VariantsLeft, "variant", "variants", [&](const TVariantDetails& v) {
        // Two variants of one language get "(1 of 2)" and "(2 of 2)"; Nth counts only the variants
        // shown.
        std::u16string heading = u"Variant " + ShownLanguageCode(v.Lang);
        // A language written twice: say which of them this is.
        if (same > 1) heading += u" (" + GroupedNumber(++nth) + u" of " + GroupedNumber(same) + u")";
        out.Heading(heading);
        out.Field(u"Language", ShownLanguageCode(v.Lang));
        AddFields(out, v.Attributes, v.Left.Attributes, "attribute", "attributes");
        AddPropertiesAndNotes(out, v.Properties, v.Notes, v.Left);
    });
    // Same is 0 when no variant of that language was read or counted.
    if (languageId >= 0 && same == 0) out.Text(u"The unit has no variant in this language.");
    return lines;
}

TDetailLines FilePropertyLines(const TTmxStore& store, const std::vector<TTextCounts>* words, bool counted) {
    const TTmxFileFacts& facts = store.Facts();
    TDetailLines lines;
    TBoundedLines out(lines);
    out.Heading(u"File");
    out.Field(u"Name", FileNameForDisplay(FileNameText(facts.FileName)));
    std::u16string size = GroupedNumber(facts.FileBytes) + u" bytes";
    if (facts.FileBytes >= 1024) {
        // The nearest binary unit, one decimal: what a file manager would say.
        const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
        // 1536 bytes gives 1.5, shown as "1,536 bytes (1.5 KiB)"; U stops at 3, so anything larger
        // stays in TiB.
        double v = double(facts.FileBytes) / 1024.0;
        int u = 0;
        while (v >= 1024.0 && u < 3) {
            v /= 1024.0;
            ++u;
        }
        char text[48];
        std::snprintf(text, sizeof text, " (%.1f %s)", v, units[u]);
        size += Latin(text);
    }
    out.Field(u"Size", size);
    std::u16string encoding = facts.Encoding.empty() ? u"unknown" : Latin(facts.Encoding.c_str());
    if (facts.Compressed) encoding += u", gzip-compressed";
    out.Field(u"Encoding", encoding);
    out.Field(u"Units", GroupedNumber(store.UnitCount()));

    if (facts.Problems.Any()) {
        out.Heading(u"Problems while reading");
        // Each kind reaches its count through a member pointer, and kinds with no count add no
        // field.
        for (const TReadProblemKind& kind : kReadProblemKinds)
            if (const TReadProblem& p = facts.Problems.*kind.Problem; p.Count) out.Field(kind.Label, ReadProblemText(kind, p));
    }

    out.Heading(u"Segments with text per language");
    // The ids 0 to n-1 go through List, so the languages obey the list limits too.
    std::vector<uint32_t> languages(store.LanguageCount());
    for (uint32_t id = 0; id < languages.size(); ++id) languages[id] = id;
    out.List(languages, 0, "language", "languages", [&](uint32_t id) {
        // A language without a recorded count shows 0.
        const uint64_t n = id < facts.NonEmptySegments.size() ? facts.NonEmptySegments[id] : 0;
        out.Field(ShownLanguageCode(store.Language(id)), GroupedNumber(n));
    });

    out.Heading(u"Words per language");
    // No counts yet means the count is still running; counts given but not Counted means memory
    // ran out.
    if (!words) {
        out.Text(u"Counting\u2026");
    } else if (!counted) {
        out.Text(OutOfMemoryText(u"count the words."));
    } else {
        out.List(languages, 0, "language", "languages", [&](uint32_t id) {
            const TTextCounts c = id < words->size() ? (*words)[id] : TTextCounts();
            out.Field(ShownLanguageCode(store.Language(id)), WordCountText(c));
        });
        out.Text(kWordRuleText);
    }

    const TTmxHeader& h = facts.Header;
    out.Heading(u"Header");
    // Without a header, neither its attributes nor its properties and notes are listed.
    if (!h.Present) {
        out.Text(u"The file has no header.");
        return lines;
    }
    auto find = [&](std::u16string_view name) -> const TNamedText* {
        for (const auto& a : h.Attributes)
            if (a.Name == name) return &a;
        return nullptr;
    };
    for (const auto& k : kHeaderAttributes) {
        const TNamedText* a = find(k.Name);
        // Each known attribute gets a line, with "(not given)" where the file lacks it.
        out.Field(k.Label, a ? std::u16string_view(a->Value) : u"(not given)");
    }
    std::vector<const TNamedText*> others;
    // The attributes with other names follow in the file's order.
    for (const auto& a : h.Attributes) {
        bool known = false;
        for (const auto& k : kHeaderAttributes) known = known || a.Name == k.Name;
        if (!known) others.push_back(&a);
    }
    out.List(others, 0, "attribute", "attributes", [&](const TNamedText* a) { out.Field(a->Name, a->Value); });
    AddPropertiesAndNotes(out, h.Properties, h.Notes);
    return lines;
}

std::u16string DetailLinesText(const TDetailLines& lines) {
    std::u16string out;
    for (const auto& l : lines) {
        // A heading is its name alone, a field is "Name: Value" and a text line is its value; each
        // ends with a line break.
        if (l.Kind == TDetailLine::Heading) out += l.Name;
        else if (l.Kind == TDetailLine::Field) out += l.Name + u": " + l.Value;
        else out += l.Value;
        out += u'\n';
    }
    return out;
}
