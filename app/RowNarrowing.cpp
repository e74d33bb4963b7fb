/*
 * Set stores one part's keep vector together with the cell source of the grid it was made for, and
 * Clear drops it; both then call Apply, which ANDs every part made for the grid's current source
 * and hands the result to the grid, or clears the grid's filter when no part applies.
 */
#include "app/RowNarrowing.h"

#include "grid/orvGrid.h"

#include <algorithm>

void TRowNarrowing::Set(TPart part, std::vector<char> keep, TOrvGrid* grid) {
    Parts[part] = std::move(keep);
    For[part] = grid ? grid->CellSource().get() : nullptr;
    Apply(grid);
}

void TRowNarrowing::Clear(TPart part, TOrvGrid* grid) {
    Parts[part].reset();
    Apply(grid);
}

void TRowNarrowing::Apply(TOrvGrid* grid) {
    if (!grid) return;
    const TCellSource* source = grid->CellSource().get();
    std::vector<char> keep;
    bool any = false;
    for (size_t p = 0; p < kParts; ++p) {
        // A part made for another source is skipped, so it keeps back no rows of this table.
        if (!Parts[p] || For[p] != source) continue;
        if (!any) {
            keep = *Parts[p];
            any = true;
            continue;
        }
        const std::vector<char>& other = *Parts[p];
        // The result is as long as the shortest part: parts of 5 and 4 entries give 4, each
        // nonzero only where both are.
        keep.resize(std::min(keep.size(), other.size()));
        for (size_t r = 0; r < keep.size(); ++r) keep[r] = char(keep[r] && other[r]);
    }
    if (any)
        grid->SetRowFilter(std::move(keep));
    else
        grid->ClearRowFilter();
    grid->InvalidateGrid();
    // Changed is called after every Apply that has a grid, even when the rows kept are the same as
    // before.
    if (Changed) Changed();
}
