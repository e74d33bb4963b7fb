#pragma once
// The search order of Find Next over a table with one header row and one row-number
// column: reading order from the cell after the current one, never row 0 or column 0.

// Where a search begins, and whether it counts as a search from the top.
struct TFindStart {
    int Col;
    int Row;
    bool Wrapped;
};

// The cell after (col, row) in reading order; past the last row it is (1, 1).
TFindStart FindStartCell(int col, int row, int colCount, int rowCount);

// Scans rows from `row` to the last: the first from `col`, later ones from column 1.
// Stops at the first cell for which matches(col, row) holds and reports it.
template <class Matches>
bool FindScan(int col, int row, int colCount, int rowCount, Matches&& matches, int& foundCol,
              int& foundRow) {
    if (col < 1) col = 1;
    if (row < 1) row = 1;
    for (int r = row; r < rowCount; ++r) {
        for (int c = (r == row ? col : 1); c < colCount; ++c) {
            if (matches(c, r)) {
                foundCol = c;
                foundRow = r;
                return true;
            }
        }
    }
    return false;
}
