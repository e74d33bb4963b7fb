// TStringGrid: hiding and showing columns.
#include "platform/StringGrid.h"

#include <algorithm>

void TStringGrid::SetHiddenColumns(const std::vector<int>& Logical) {
    // With nothing asked to be hidden and nothing hidden now, the rebuild is skipped.
    if (Logical.empty() && !hiddenCols_.Any()) return;
    // Remembered as logical columns because Apply rebuilds the visual order.
    const int current = cells_.LogicalCol(col_), left = cells_.LogicalCol(leftCol_);
    std::vector<int> map = cells_.ColMap();
    std::vector<int> widths(map.size());
    // Widths travel with the map through Apply. Afterwards they are written to cols_ only where
    // they differ.
    for (int c = 0; c < ColCount(); ++c) widths[std::size_t(c)] = cols_.Size(c);
    hiddenCols_.Apply(map, widths, fixedCols_, Logical);
    cells_.SetColMap(map);
    cols_.SetCount(int(map.size()));
    for (int c = 0; c < ColCount(); ++c)
        if (cols_.Size(c) != widths[std::size_t(c)]) cols_.SetSize(c, widths[std::size_t(c)]);

    // Going through std::max keeps the current cell out of the fixed columns.
    col_ = anchorCol_ = std::max(fixedCols_, hiddenCols_.VisualOf(current, map));
    // With row selection the whole row stays selected.
    if (HasOption(goRowSelect)) {
        anchorCol_ = ColCount() - 1;
        col_ = fixedCols_;
        selection_ = {fixedCols_, row_, ColCount() - 1, row_};
    } else {
        anchorRow_ = row_;
        selection_ = {col_, row_, col_, row_};
    }
    leftCol_ = std::max(fixedCols_, hiddenCols_.VisualOf(left, map));
    SizesChanged(false);
    ScrollInView(col_, row_);
    if (updating_ > 0) pendingCols_ = true; else ColWidthsChanged();
}

int TStringGrid::VisualCol(int Logical) const {
    // A linear search over the visual map. The result is -1 when the column is hidden or absent
    // from the map.
    if (hiddenCols_.Hidden(Logical)) return -1;
    const std::vector<int>& map = cells_.ColMap();
    const auto it = std::find(map.begin(), map.end(), Logical);
    return it == map.end() ? -1 : int(it - map.begin());
}
