#include "TmxTable.h"

#include <charconv>

TTmxTable::TTmxTable(std::u16string_view Languages) {
    TTMX::SplitCommaList(Languages, Codes);
    Header = {u"Id", u"Creation Date", u"Change Date"};
    Header.insert(Header.end(), Codes.begin(), Codes.end());
    // Codes no longer changes, so views into it stay valid; the first of a repeated code wins.
    for (size_t k = 0; k < Codes.size(); ++k) ColumnOf.emplace(Codes[k], k + 3);
    Cells.resize(Header.size());
}

const std::vector<std::u16string_view>& TTmxTable::Row(const TTranslation_Unit& Unit) {
    for (auto& c : Cells) c = {};
    for (const TName_Value& a : Unit.Attributes) {
        // lastusagedate is stored before changedate, so a unit with both shows its change date.
        if (a.Name == u"changedate" || a.Name == u"lastusagedate") {
            TmxDateTextTo(ChangeText, a.Value);
            Cells[2] = ChangeText;
        }
        if (a.Name == u"creationdate") {
            TmxDateTextTo(CreationText, a.Value);
            Cells[1] = CreationText;
        }
    }
    if (!Unit.Segments.empty()) {
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, Unit.Number).ptr;
        IdText.assign(digits, end);
        Cells[0] = IdText;
    }
    for (const TSegment& s : Unit.Segments) {
        auto it = ColumnOf.find(s.Lang);
        if (it != ColumnOf.end()) Cells[it->second] = s.Text;
    }
    return Cells;
}
