#pragma once
// The table a document is shown as: a header row and one row per unit. The
// row-number column is not part of it; column 0 here is the schema's first column after it ("Id").
#include "tmx/TableSchema.h"
#include "tmx/uTMX.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TTmxTable {
public:
    // The fixed columns the table has: the schema's, but the row numbers.
    static constexpr size_t kFixedColumns = size_t(kFixedColumnCount - 1);

    // Languages: the document's comma-terminated language list.
    explicit TTmxTable(std::u16string_view Languages);

    // The fixed columns' headers ("Id", "Creation Date", "Change Date"), then each language
    // code in list order.
    const TStringArray& HeaderRow() const { return Header; }
    const TStringArray& LanguageList() const { return Codes; }
    size_t ColumnCount() const { return Header.size(); }

    // The cells of one unit's row, ColumnCount() of them: the fixed cells as the schema makes
    // them (the Id only when the unit has segments, the dates as TmxDateText), then each
    // language's segment text (the later one for a repeated language). The views point into
    // the unit's texts and this object: valid until the next call and while the unit
    // is not emptied. A unit in the reader's text gives its row in the reader's text.
    template <class Ch>
    const std::vector<std::basic_string_view<Ch>>& Row(const TBasicUnit<Ch>& Unit);

private:
    template <class Ch>
    struct TRow {
        std::unordered_map<std::basic_string_view<Ch>, size_t> ColumnOf; // language -> column
        std::vector<std::basic_string_view<Ch>> Cells;
        std::array<std::basic_string<Ch>, kFixedColumns> FixedText; // where a fixed cell's text is made
    };
    template <class Ch>
    TRow<Ch>& RowOf();

    TStringArray Codes;
    std::vector<std::u8string> CodeText; // the codes in the reader's text
    TStringArray Header;
    TRow<char16_t> Wide;
    TRow<char8_t> Text;
};
