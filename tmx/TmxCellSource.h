#pragma once
// The viewer's table as a view of a document store: the fixed columns of the table schema
// (column 0 the row-number column, drawn by the grid and empty here), then one column per
// language; row 0 the header, then one row per unit with exactly the texts TTmxTable
// gives for it. Safe to read from any
// thread, also while the store grows: the counts are the units and languages published so far.
#include "util/CellSource.h"
#include "tmx/TableSchema.h"
#include "tmx/TmxStore.h"

#include <memory>
#include <string>

class TTmxCellSource : public TCellSource {
public:
    // Row number, Id, the dates...; the languages follow, by store id.
    static constexpr int kFixedColumns = kFixedColumnCount;

    // Keeps the store alive as long as the source lives.
    explicit TTmxCellSource(std::shared_ptr<const TTmxStore> Store);

    int RowCount() const override;
    int ColCount() const override;
    // Keeps no state of its own between calls: what it makes goes into Scratch.
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const override;

    const TTmxStore& Store() const { return *Units; }

private:
    std::shared_ptr<const TTmxStore> Units;
};
