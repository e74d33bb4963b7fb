#include "app/DetailsText.h"
#include "app/FileNames.h"
#include "util/Utf8.h"

#include <cstdio>

namespace {
std::u16string Latin(const char* s) { return Utf8ToUtf16(s); }
std::u16string Number(unsigned long long v) { return Latin(std::to_string(v).c_str()); }

void AddFields(TDetailLines& out, const std::vector<TNamedText>& fields) {
    for (const auto& f : fields) out.push_back({TDetailLine::Field, f.Name, f.Value});
}

// Properties and notes of a unit or a variant, under headings of their own.
void AddPropertiesAndNotes(TDetailLines& out, const std::vector<TNamedText>& properties,
                           const std::vector<std::u16string>& notes) {
    if (!properties.empty()) {
        out.push_back({TDetailLine::Heading, u"Properties", {}});
        AddFields(out, properties);
    }
    if (!notes.empty()) {
        out.push_back({TDetailLine::Heading, u"Notes", {}});
        for (const auto& n : notes) out.push_back({TDetailLine::Text, {}, n});
    }
}

// The header attributes every tool is expected to write, with their names in words.
struct TKnownAttribute {
    const char16_t* Name;
    const char16_t* Label;
};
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
        if (i && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

TDetailLines UnitDetailLines(const TTmxStore& store, size_t index, long languageId) {
    TDetailLines out;
    if (index >= store.UnitCount()) return out;
    const TUnitDetails d = store.Details(index);
    out.push_back({TDetailLine::Heading, u"Unit", {}});
    if (d.Number == 0) {
        out.push_back({TDetailLine::Text, {}, u"This unit was emptied and holds nothing."});
        return out;
    }
    out.push_back({TDetailLine::Field, u"Id", Number(static_cast<unsigned long long>(d.Number))});
    AddFields(out, d.Attributes);
    AddPropertiesAndNotes(out, d.Properties, d.Notes);
    const std::u16string_view wanted =
        languageId >= 0 && size_t(languageId) < store.LanguageCount() ? store.Language(uint32_t(languageId))
                                                                       : std::u16string_view();
    size_t same = 0;
    for (const auto& v : d.Variants) same += v.Lang == wanted;
    size_t nth = 0;
    for (const auto& v : d.Variants) {
        if (languageId >= 0 && v.Lang != wanted) continue;
        std::u16string heading = u"Variant " + std::u16string(v.Lang);
        // A language written twice: say which of them this is.
        if (same > 1) heading += u" (" + Number(++nth) + u" of " + Number(same) + u")";
        out.push_back({TDetailLine::Heading, heading, {}});
        out.push_back({TDetailLine::Field, u"Language", std::u16string(v.Lang)});
        AddFields(out, v.Attributes);
        AddPropertiesAndNotes(out, v.Properties, v.Notes);
    }
    if (languageId >= 0 && same == 0) out.push_back({TDetailLine::Text, {}, u"The unit has no variant in this language."});
    return out;
}

TDetailLines FilePropertyLines(const TTmxStore& store) {
    const TTmxFileFacts& facts = store.Facts();
    TDetailLines out;
    out.push_back({TDetailLine::Heading, u"File", {}});
    out.push_back({TDetailLine::Field, u"Name", FileNameForDisplay(FileNameText(facts.FileName))});
    std::u16string size = GroupedNumber(facts.FileBytes) + u" bytes";
    if (facts.FileBytes >= 1024) {
        // The nearest binary unit, one decimal: what a file manager would say.
        const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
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
    out.push_back({TDetailLine::Field, u"Size", size});
    std::u16string encoding = facts.Encoding.empty() ? u"unknown" : Latin(facts.Encoding.c_str());
    if (facts.Compressed) encoding += u", gzip-compressed";
    out.push_back({TDetailLine::Field, u"Encoding", encoding});
    out.push_back({TDetailLine::Field, u"Units", GroupedNumber(store.UnitCount())});

    out.push_back({TDetailLine::Heading, u"Segments with text per language", {}});
    for (uint32_t id = 0; id < store.LanguageCount(); ++id) {
        const uint64_t n = id < facts.NonEmptySegments.size() ? facts.NonEmptySegments[id] : 0;
        out.push_back({TDetailLine::Field, std::u16string(store.Language(id)), GroupedNumber(n)});
    }

    const TTmxHeader& h = facts.Header;
    out.push_back({TDetailLine::Heading, u"Header", {}});
    if (!h.Present) {
        out.push_back({TDetailLine::Text, {}, u"The file has no header."});
        return out;
    }
    auto find = [&](std::u16string_view name) -> const TNamedText* {
        for (const auto& a : h.Attributes)
            if (a.Name == name) return &a;
        return nullptr;
    };
    for (const auto& k : kHeaderAttributes) {
        const TNamedText* a = find(k.Name);
        out.push_back({TDetailLine::Field, k.Label, a ? a->Value : u"(not given)"});
    }
    for (const auto& a : h.Attributes) {
        bool known = false;
        for (const auto& k : kHeaderAttributes) known = known || a.Name == k.Name;
        if (!known) out.push_back({TDetailLine::Field, a.Name, a.Value});
    }
    AddPropertiesAndNotes(out, h.Properties, h.Notes);
    return out;
}

std::u16string DetailLinesText(const TDetailLines& lines) {
    std::u16string out;
    for (const auto& l : lines) {
        if (l.Kind == TDetailLine::Heading) out += l.Name;
        else if (l.Kind == TDetailLine::Field) out += l.Name + u": " + l.Value;
        else out += l.Value;
        out += u'\n';
    }
    return out;
}
