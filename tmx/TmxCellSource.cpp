/*
 * Shows a store as the table: row 0 holds the fixed headers then the language codes, and row r
 * holds unit r − 1, fixed cells through FixedCellText and each language's cell through the segment
 * ShownSegment picks. Out-of-range cells and absent records read as empty.
 */
#include "tmx/TmxCellSource.h"

#include <limits>

TTmxCellSource::TTmxCellSource(std::shared_ptr<const TTmxStore> store) : Units(std::move(store)) {}

int TTmxCellSource::RowCount() const {
    const size_t rows = Units->UnitCount() + 1;
    // A store with more units than int can count reports int's maximum.
    return rows > size_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(rows);
}

int TTmxCellSource::ColCount() const { return kFixedColumns + int(Units->LanguageCount()); }

std::u16string_view TTmxCellSource::Text(int c, int r, std::u16string& scratch) const {
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return {};
    if (r == 0) return c < kFixedColumns ? kFixedColumnTable[c].Header : Units->Language(uint32_t(c - kFixedColumns));
    const unsigned char* rec = Units->Record(size_t(r) - 1);
    if (!rec) return {};
    const TUnitRecord unit(rec);
    // A unit's number is its place in the file: the row it starts in.
    if (c < kFixedColumns) return FixedCellText(kFixedColumnTable[c], unit, r, scratch);
    const uint32_t language = uint32_t(c - kFixedColumns);
    const size_t segments = unit.SegmentCount();
    // The last segment in the column's language is shown; with none, the cell is empty.
    const size_t s = ShownSegment(segments, [&](size_t k) { return unit.SegmentLanguage(k) == language; });
    return s < segments ? unit.Text(unit.FirstSegmentText() + s).View(scratch) : std::u16string_view();
}
