/*
 * A Qt scroll area whose texts live in cells_, whose column widths and row heights live in cols_
 * and rows_, and whose hidden columns are recorded in hiddenCols_. Each change of shape updates
 * cells_ first, copies its counts into the size runs, and then calls SizesChanged, which pulls the
 * current cell, anchor, selection and scroll position back into range and repaints. While
 * updating_ is above zero, those steps only set pending flags, and the outermost EndUpdate runs
 * each of them once. The OnRowDeleted, OnRowMoved and OnColumnMoved handlers run after the change
 * is made.
 */
#include "platform/StringGrid.h"
#include "platform/StringGridAccessible.h"
#include "platform/QtText.h"
#include "platform/SystemColors.h"

#include <QScrollBar>
#include <algorithm>

namespace {
constexpr TGridOptions kDefaultOptions = GridOpt(goFixedVertLine) | GridOpt(goFixedHorzLine) |
    GridOpt(goVertLine) | GridOpt(goHorzLine) | GridOpt(goRangeSelect);
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), options_(kDefaultOptions) {
    cols_.SetDefaultSize(64);
    rows_.SetDefaultSize(24);
    // A new grid has 5 columns and 5 rows at the default sizes; in the uniform form nothing is
    // stored per section.
    cols_.SetCount(5);
    rows_.SetCount(5);
    setFocusPolicy(Qt::StrongFocus);
    InstallStringGridAccessibility();
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // Tracking starts off to match the default options, which lack goThumbTracking; SetOptions
    // sets it from that option afterwards.
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    UpdateScrollBars();
}

TStringGrid::~TStringGrid() = default;

// ---- cells ----

QString TStringGrid::Cells(int c, int r) const {
    // The returned view may point into scratch, so the text is copied into a QString while scratch
    // still lives.
    std::u16string scratch;
    return U16ToQString(CellText(c, r, scratch));
}

void TStringGrid::SetCells(int c, int r, const QString& s) {
    // Writes outside the grid are dropped without notice; the view of s is only read during Write.
    if (r < 0 || r >= RowCount() || c < 0 || c >= ColCount()) return;
    cells_.Write(c, r, QStringViewU16(s));
    InvalidateCell(c, r);
}

void TStringGrid::SetCellSource(std::shared_ptr<const TCellSource> Source) {
    cells_.SetSource(std::move(Source));
    // A new source brings new logical columns, so the old record of hidden columns no longer
    // applies.
    hiddenCols_.Forget();
    cols_.SetCount(cells_.ColCount());
    rows_.SetCount(cells_.RowCount());
    // The fixed counts are kept below the new counts so that at least one scrollable row and
    // column remain.
    if (fixedCols_ >= ColCount()) fixedCols_ = ColCount() - 1;
    if (fixedRows_ >= RowCount()) fixedRows_ = RowCount() - 1;
    SizesChanged(true);
}

void TStringGrid::CellSourceGrew() {
    const int oldRows = RowCount(), oldCols = ColCount();
    if (!cells_.SourceGrew()) return;
    cols_.SetCount(cells_.ColCount());
    rows_.SetCount(cells_.RowCount());
    if (updating_ > 0) {
        pendingSizes_ = true;
        return;
    }
    // Rows and columns join at the end: nothing shown moves, so only the scroll bars change,
    // and the cells only when the end was in view. A file read in a second repaints little.
    UpdateScrollBars();
    // The + 1 covers a partly shown row or column at the edge; for example, with topRow_ 0 and 20
    // rows in view out of an old 21, the old end was visible, so the grid repaints.
    if (topRow_ + VisibleRowCount() + 1 >= oldRows || leftCol_ + VisibleColCount() + 1 >= oldCols) InvalidateGrid();
}

void TStringGrid::ClearCells(const TGridRect& Block) {
    cells_.Clear(Block.Left, Block.Top, Block.Right, Block.Bottom);
    InvalidateGrid();
}

void TStringGrid::PermuteRows(int First, const std::vector<int>& Order) {
    RowsAboutToMove();
    cells_.PermuteRows(First, Order);
    InvalidateGrid();
}

void TStringGrid::SetLogicalOrder(int First, const std::vector<int>& Order) {
    RowsAboutToMove();
    cells_.SetLogicalOrder(First, Order);
    InvalidateGrid();
}

void TStringGrid::SetRowFilter(std::vector<char> Keep) {
    RowsAboutToMove();
    // Fixed rows are forced into Keep so that a filter never hides them; rows whose logical id
    // lies past Keep's end are kept anyway.
    for (int r = 0; r < fixedRows_ && r < RowCount(); ++r) {
        const std::size_t lr = std::size_t(cells_.LogicalRow(r));
        if (lr < Keep.size()) Keep[lr] = 1;
    }
    cells_.FilterRows(std::move(Keep));
    rows_.SetCount(cells_.RowCount());
    // After a filter, the old positions name other rows, so the current cell, anchor and top row
    // return to the first non-fixed row, and the selection shrinks to that one cell.
    row_ = anchorRow_ = topRow_ = fixedRows_;
    selection_ = {col_, row_, col_, row_};
    anchorCol_ = col_;
    // Resetting the default height drops every per-row height, which is stored by visual position
    // and would land on the wrong rows. It also runs SizesChanged and signals the height change.
    SetDefaultRowHeight(DefaultRowHeight());
}

void TStringGrid::ClearRowFilter() {
    if (!cells_.RowsFiltered()) return;
    RowsAboutToMove();
    cells_.UnfilterRows();
    rows_.SetCount(cells_.RowCount());
    row_ = anchorRow_ = topRow_ = fixedRows_;
    selection_ = {col_, row_, col_, row_};
    anchorCol_ = col_;
    SetDefaultRowHeight(DefaultRowHeight());
}

QStringList TStringGrid::Rows(int r) const {
    QStringList out;
    for (int c = 0; c < ColCount(); ++c) out << Cells(c, r);
    return out;
}

void TStringGrid::SetRows(int r, const QStringList& items) {
    // Missing items empty their cells; items beyond ColCount are ignored.
    for (int c = 0; c < ColCount(); ++c) SetCells(c, r, c < items.size() ? items[c] : QString());
}

QStringList TStringGrid::Cols(int c) const {
    QStringList out;
    for (int r = 0; r < RowCount(); ++r) out << Cells(c, r);
    return out;
}

void TStringGrid::SetCols(int c, const QStringList& items) {
    for (int r = 0; r < RowCount(); ++r) SetCells(c, r, r < items.size() ? items[r] : QString());
}

// ---- dimensions ----

void TStringGrid::SetColCount(int n) {
    // A grid keeps at least one column.
    if (n < 1) n = 1;
    if (n == ColCount()) return;
    if (fixedCols_ >= n) fixedCols_ = n - 1;
    hiddenCols_.Forget();  // hidden columns are out of the map already: they go for good
    cells_.SetColCount(n);
    cols_.SetCount(n);
    SizesChanged(false);
}

void TStringGrid::SetRowCount(int n) {
    if (n < 1) n = 1;
    if (n == RowCount()) return;
    if (fixedRows_ >= n) fixedRows_ = n - 1;
    cells_.SetRowCount(n);
    rows_.SetCount(n);
    SizesChanged(true);
}

void TStringGrid::SetFixedCols(int n) {
    n = std::clamp(n, 0, ColCount() - 1);
    if (n == fixedCols_) return;
    fixedCols_ = n;
    SizesChanged(false);
}

void TStringGrid::SetFixedRows(int n) {
    n = std::clamp(n, 0, RowCount() - 1);
    if (n == fixedRows_) return;
    fixedRows_ = n;
    SizesChanged(true);
}

// Keeps the current cell, selection and scroll position inside the changed grid.
void TStringGrid::SizesChanged(bool rowsChanged) {
    if (updating_ > 0) {
        pendingSizes_ = true;
        return;
    }
    int maxC = ColCount() - 1, maxR = RowCount() - 1;
    // Lifting the upper bound to fixedCols_ keeps std::clamp from getting a high bound below the
    // low one when no column lies past the fixed ones.
    auto clampC = [&](int c) { return std::clamp(c, fixedCols_, std::max(fixedCols_, maxC)); };
    auto clampR = [&](int r) { return std::clamp(r, fixedRows_, std::max(fixedRows_, maxR)); };
    col_ = clampC(col_);
    row_ = clampR(row_);
    anchorCol_ = clampC(anchorCol_);
    anchorRow_ = clampR(anchorRow_);
    selection_ = {clampC(selection_.Left), clampR(selection_.Top), clampC(selection_.Right),
                  clampR(selection_.Bottom)};
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    (void)rowsChanged;
    UpdateScrollBars();
    InvalidateGrid();
}

void TStringGrid::EndUpdate() {
    // Only the outermost EndUpdate replays anything, and a call with updating_ at zero does
    // nothing. Sizes are settled before the width and height handlers run, so they see indexes in
    // range.
    if (updating_ == 0 || --updating_ > 0) return;
    if (pendingSizes_) {
        pendingSizes_ = false;
        SizesChanged(true);
    }
    if (pendingCols_) {
        pendingCols_ = false;
        ColWidthsChanged();
    }
    if (pendingRows_) {
        pendingRows_ = false;
        RowHeightsChanged();
    }
}

void TStringGrid::SetColWidths(int c, int w) {
    // An unchanged width returns early, so ColWidthsChanged is raised only for a real change.
    if (c < 0 || c >= ColCount() || w < 0 || cols_.Size(c) == w) return;
    cols_.SetSize(c, w);
    SizesChanged(false);
    if (updating_ > 0) pendingCols_ = true; else ColWidthsChanged();
}

void TStringGrid::SetRowHeights(int r, int h) {
    if (r < 0 || r >= RowCount() || h < 0 || rows_.Size(r) == h) return;
    rows_.SetSize(r, h);
    SizesChanged(true);
    if (updating_ > 0) pendingRows_ = true; else RowHeightsChanged();
}

void TStringGrid::SetDefaultColWidth(int w) {
    if (w < 0) return;
    cols_.SetDefaultSize(w);
    SizesChanged(false);
    if (updating_ > 0) pendingCols_ = true; else ColWidthsChanged();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    if (h < 0) return;
    rows_.SetDefaultSize(h);
    ++rowResets_;
    SizesChanged(true);
    if (updating_ > 0) pendingRows_ = true; else RowHeightsChanged();
}

void TStringGrid::SetOptions(TGridOptions o) {
    if (o == options_) return;
    options_ = o;
    // Without thumb tracking the view follows the scroll box only when it is released.
    verticalScrollBar()->setTracking(HasOption(goThumbTracking));
    horizontalScrollBar()->setTracking(HasOption(goThumbTracking));
    // In row-select mode the selection spans every non-fixed column, with the current column at
    // the first and the anchor at the last.
    if (HasOption(goRowSelect)) {
        anchorCol_ = ColCount() - 1;
        col_ = fixedCols_;
        selection_.Left = fixedCols_;
        selection_.Right = ColCount() - 1;
    }
    SizesChanged(true);
}

void TStringGrid::SetColor(TColor c) {
    if (c == color_) return;
    color_ = c;
    InvalidateGrid();
}

// ---- structural changes ----

void TStringGrid::DeleteRow(int r) {
    // The last remaining row is never deleted.
    if (r < 0 || r >= RowCount() || RowCount() <= 1) return;
    cells_.EraseRow(r);
    rows_.Erase(r);
    if (fixedRows_ >= RowCount()) fixedRows_ = RowCount() - 1;
    SizesChanged(true);
    // The handler gets the index the deleted row had, after cells, heights and positions are
    // updated.
    if (OnRowDeleted) OnRowDeleted(this, r);
}

void TStringGrid::MoveRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= RowCount() || to >= RowCount()) return;
    // The height moves together with the row's cells (moved in RowMoved), so the row keeps its
    // size at its new place.
    rows_.Move(from, to);
    RowMoved(from, to);
    SizesChanged(true);
}

void TStringGrid::MoveColumn(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= ColCount() || to >= ColCount()) return;
    // Moving reads the ids at From and To from the column map, so it must run before the cells
    // move that map.
    hiddenCols_.Moving(cells_.ColMap(), from, to);
    cols_.Move(from, to);
    ColumnMoved(from, to);
    SizesChanged(false);
}

void TStringGrid::RowMoved(int from, int to) {
    cells_.MoveRow(from, to);
    InvalidateGrid();
    if (OnRowMoved) OnRowMoved(this, from, to);
}

// Only the column map turns: no row is touched.
void TStringGrid::ColumnMoved(int from, int to) {
    cells_.MoveCol(from, to);
    InvalidateGrid();
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}
