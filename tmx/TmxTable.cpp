#include "tmx/TmxTable.h"
#include "util/Utf8.h"

#include <algorithm>
#include <charconv>

TTmxTable::TTmxTable(std::u16string_view Languages) {
    TTMX::SplitCommaList(Languages, Codes);
    Header = {u"Id", u"Creation Date", u"Change Date"};
    Header.insert(Header.end(), Codes.begin(), Codes.end());
    CodeText.resize(Codes.size());
    for (size_t k = 0; k < Codes.size(); ++k) AppendReaderText(CodeText[k], Codes[k]);
    // The codes no longer change, so views into them stay valid; the first of a repeated code wins.
    for (size_t k = 0; k < Codes.size(); ++k) {
        Wide.ColumnOf.emplace(Codes[k], k + 3);
        Text.ColumnOf.emplace(CodeText[k], k + 3);
    }
    Wide.Cells.resize(Header.size());
    Text.Cells.resize(Header.size());
}

template <>
TTmxTable::TRow<char16_t>& TTmxTable::RowOf<char16_t>() { return Wide; }
template <>
TTmxTable::TRow<char8_t>& TTmxTable::RowOf<char8_t>() { return Text; }

template <>
void TTmxTable::DateText<char16_t>(std::u16string& out, std::u16string_view value) {
    TmxDateTextTo(out, value);
}
template <>
void TTmxTable::DateText<char8_t>(std::u8string& out, std::u8string_view value) {
    if (std::all_of(value.begin(), value.end(), [](char8_t b) { return b < 0x80; })) {
        TmxDateTextTo(out, value);
        return;
    }
    // The parts are counted in UTF-16 code units: read as UTF-16, as the table does.
    WideValue.clear();
    AppendWidened(WideValue, value);
    TmxDateTextTo(WideDate, WideValue);
    out.clear();
    AppendReaderText(out, WideDate);
}

template <class Ch>
const std::vector<std::basic_string_view<Ch>>& TTmxTable::Row(const TBasicUnit<Ch>& Unit) {
    TRow<Ch>& row = RowOf<Ch>();
    auto& cells = row.Cells;
    for (auto& c : cells) c = {};
    auto named = [](std::basic_string_view<Ch> name, std::u16string_view wanted) {
        return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end());
    };
    for (const TBasicName_Value<Ch>& a : Unit.Attributes) {
        // lastusagedate is stored before changedate, so a unit with both shows its change date.
        if (named(a.Name, u"changedate") || named(a.Name, u"lastusagedate")) {
            DateText(row.ChangeText, a.Value);
            cells[2] = row.ChangeText;
        }
        if (named(a.Name, u"creationdate")) {
            DateText(row.CreationText, a.Value);
            cells[1] = row.CreationText;
        }
    }
    if (!Unit.Segments.empty()) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, Unit.Number).ptr;
        row.IdText.assign(digits, end);
        cells[0] = row.IdText;
    }
    for (const TBasicSegment<Ch>& s : Unit.Segments) {
        auto it = row.ColumnOf.find(s.Lang);
        if (it != row.ColumnOf.end()) cells[it->second] = s.Text;
    }
    return cells;
}

template const std::vector<std::u16string_view>& TTmxTable::Row(const TTranslation_Unit&);
template const std::vector<std::u8string_view>& TTmxTable::Row(const TReadUnit&);
