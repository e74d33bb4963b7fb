/*
 * Builds a document's table header from its language list and fills one reusable row per unit, in
 * UTF-16 or the reader's UTF-8. The fixed cells are made by the schema, and each segment is placed
 * in its language's column.
 */
#include "tmx/TmxTable.h"
#include "util/Utf8.h"

TTmxTable::TTmxTable(std::u16string_view Languages) {
    TTMX::SplitCommaList(Languages, Codes);
    for (int c = kRowNumberColumn + 1; c < kFixedColumnCount; ++c) Header.emplace_back(kFixedColumnTable[c].Header);
    Header.insert(Header.end(), Codes.begin(), Codes.end());
    CodeText.resize(Codes.size());
    for (size_t k = 0; k < Codes.size(); ++k) AppendReaderText(CodeText[k], Codes[k]);
    // The codes no longer change, so views into them stay valid; the first of a repeated code wins.
    for (size_t k = 0; k < Codes.size(); ++k) {
        // A repeated code keeps its first column, since emplace does not replace an existing key.
        Wide.ColumnOf.emplace(Codes[k], kFixedColumns + k);
        Text.ColumnOf.emplace(CodeText[k], kFixedColumns + k);
    }
    Wide.Cells.resize(Header.size());
    Text.Cells.resize(Header.size());
}

template <>
TTmxTable::TRow<char16_t>& TTmxTable::RowOf<char16_t>() { return Wide; }
template <>
TTmxTable::TRow<char8_t>& TTmxTable::RowOf<char8_t>() { return Text; }

template <class Ch>
const std::vector<std::basic_string_view<Ch>>& TTmxTable::Row(const TBasicUnit<Ch>& Unit) {
    static_assert(kRowNumberColumn == 0, "the table's columns are the schema's after the row numbers");
    TRow<Ch>& row = RowOf<Ch>();
    auto& cells = row.Cells;
    for (size_t c = 0; c < kFixedColumns; ++c) cells[c] = FixedCellText(kFixedColumnTable[c + 1], Unit, row.FixedText[c]);
    // Language cells are cleared on each call, so a language the unit lacks shows empty rather
    // than the previous row's text; segments in an unlisted language are dropped.
    for (size_t c = kFixedColumns; c < cells.size(); ++c) cells[c] = {};
    const auto& segments = Unit.Segments;
    PlaceSegments(segments.size(), [&](size_t s) {
        auto it = row.ColumnOf.find(segments[s].Lang);
        if (it != row.ColumnOf.end()) cells[it->second] = segments[s].Text;
    });
    return cells;
}

template const std::vector<std::u16string_view>& TTmxTable::Row(const TTranslation_Unit&);
template const std::vector<std::u8string_view>& TTmxTable::Row(const TReadUnit&);
