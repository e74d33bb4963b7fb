#include "app/FindScan.h"

TFindStart FindStartCell(int col, int row, int colCount, int rowCount) {
    int c = col, r = row;
    if (c < colCount - 1) {
        c = c + 1;
    } else {
        c = 1;
        r = r + 1;
    }
    if (r > rowCount - 1) {
        r = 1;
        c = 1;
    }
    // A current cell in the fixed row or column (never normal) starts at the first data cell.
    if (r < 1) r = 1;
    if (c < 1) c = 1;
    return {c, r, r == 1};
}
