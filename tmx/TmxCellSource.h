#pragma once
// The viewer's table as a view of a document store: column 0 is the row-number
// column (drawn by the grid, empty here), row 0 the header ("Id", "Creation Date",
// "Change Date", the language codes), then one row per unit with exactly the texts
// TTmxTable gives for it. Safe to read from any thread, also while the store grows: the
// counts are the units and languages published so far.
#include "util/CellSource.h"
#include "tmx/TmxStore.h"

#include <memory>
#include <string>

class TTmxCellSource : public TCellSource {
public:
    // Row number, Id, creation date, change date; the languages follow, by store id.
    static constexpr int kFixedColumns = 4;

    // Keeps the store alive as long as the source lives.
    explicit TTmxCellSource(std::shared_ptr<const TTmxStore> Store);

    int RowCount() const override;
    int ColCount() const override;
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const override;

    const TTmxStore& Store() const { return *Units; }

private:
    std::shared_ptr<const TTmxStore> Units;
};
