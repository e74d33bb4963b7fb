#pragma once
// The table a document is shown as: a header row and one row per unit. The
// row-number column is not part of it; column 0 here is "Id".
#include "uTMX.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TTmxTable {
public:
    // Languages: the document's comma-terminated language list.
    explicit TTmxTable(std::u16string_view Languages);

    // "Id", "Creation Date", "Change Date", then each language code in list order.
    const TStringArray& HeaderRow() const { return Header; }
    const TStringArray& LanguageList() const { return Codes; }
    size_t ColumnCount() const { return Header.size(); }

    // The cells of one unit's row, ColumnCount() of them: Id (only when the unit has
    // segments), the creation and change dates as TmxDateText, then each language's
    // segment text (the later one for a repeated language). The views point into
    // the unit's texts and this object: valid until the next call and while the unit
    // is not emptied.
    const std::vector<std::u16string_view>& Row(const TTranslation_Unit& Unit);

private:
    TStringArray Codes;
    TStringArray Header;
    std::unordered_map<std::u16string_view, size_t> ColumnOf; // language -> column
    std::vector<std::u16string_view> Cells;
    std::u16string IdText, CreationText, ChangeText;
};
