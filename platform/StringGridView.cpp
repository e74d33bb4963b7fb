// TStringGrid: layout arithmetic, scrolling, selection, invalidation and painting.
#include "platform/StringGrid.h"
#include "platform/StringGridAccessible.h"
#include "platform/SystemColors.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <new>
#include <stdexcept>

// ---- layout arithmetic ----

int TStringGrid::ColLine(int c) const {
    // A column's trailing line is one pixel wide when the line option for its kind (fixed or
    // scrollable) is set, and zero otherwise; RowLine applies the same rule to rows with the
    // horizontal options.
    return HasOption(c < fixedCols_ ? goFixedVertLine : goVertLine) ? 1 : 0;
}

int TStringGrid::RowLine(int r) const {
    return HasOption(r < fixedRows_ ? goFixedHorzLine : goHorzLine) ? 1 : 0;
}

std::int64_t TStringGrid::ColPos(int c) const {
    // The left edge of column c is cols_.Offset(c) plus one pixel for each earlier fixed column
    // when fixed vertical lines are on, plus one for each earlier scrollable column when vertical
    // lines are on. Example: with 2 fixed columns and both options set, ColPos(5) = Offset(5) + 2
    // + 3.
    int fixed = std::min(c, fixedCols_), rest = std::max(0, c - fixedCols_);
    return cols_.Offset(c) + std::int64_t(fixed) * ColLine(0) * (fixedCols_ > 0) +
           std::int64_t(rest) * (HasOption(goVertLine) ? 1 : 0);
}

std::int64_t TStringGrid::RowPos(int r) const {
    int fixed = std::min(r, fixedRows_), rest = std::max(0, r - fixedRows_);
    return rows_.Offset(r) + std::int64_t(fixed) * RowLine(0) * (fixedRows_ > 0) +
           std::int64_t(rest) * (HasOption(goHorzLine) ? 1 : 0);
}

// The fixed area ends where the first scrollable column or row starts, so its size includes the
// fixed cells' trailing lines.
int TStringGrid::FixedWidth() const { return int(ColPos(fixedCols_)); }
int TStringGrid::FixedHeight() const { return int(RowPos(fixedRows_)); }
int TStringGrid::ClientWidth() const { return viewport()->width(); }
int TStringGrid::ClientHeight() const { return viewport()->height(); }

// Under right-to-left layout, x is mirrored so that all layout code measures from the grid's
// leading edge: x = 0 maps to ClientWidth() - 1.
int TStringGrid::LogicalX(int x) const {
    return UseRightToLeftAlignment() ? ClientWidth() - 1 - x : x;
}

bool TStringGrid::CellLogicalRect(int c, int r, TRect& out) const {
    // False for cells outside the grid, for scrollable cells scrolled off before leftCol_ or
    // topRow_, and for cells that start at or past the client's right or bottom edge. A partly
    // visible cell still gets its full size, so the rectangle can reach past the viewport.
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return false;
    if ((c >= fixedCols_ && c < leftCol_) || (r >= fixedRows_ && r < topRow_)) return false;
    // Scrollable cells are placed after the fixed area, shifted left by the scrolled-off span
    // ColPos(leftCol_); fixed cells keep their absolute position.
    std::int64_t x = c < fixedCols_ ? ColPos(c) : FixedWidth() + ColPos(c) - ColPos(leftCol_);
    std::int64_t y = r < fixedRows_ ? RowPos(r) : FixedHeight() + RowPos(r) - RowPos(topRow_);
    if (x >= ClientWidth() || y >= ClientHeight()) return false;
    out = TRect{int(x), int(y), int(x) + cols_.Size(c), int(y) + rows_.Size(r)};
    return true;
}

TRect TStringGrid::CellRect(int c, int r) const {
    TRect lr;
    if (!CellLogicalRect(c, r, lr)) return TRect{};
    // Mirrors the logical rectangle across the client width, so the left and right edges swap
    // roles.
    if (UseRightToLeftAlignment())
        return TRect{ClientWidth() - lr.Right, lr.Top, ClientWidth() - lr.Left, lr.Bottom};
    return lr;
}

// Largest index i in [lo, hi] with pos(i) <= p (pos increasing).
template <class F>
static int LastAtOrBefore(int lo, int hi, std::int64_t p, F pos) {
    // Rounding mid upward keeps lo = mid from looping forever when hi = lo + 1. Requires pos(lo)
    // <= p, or lo is returned anyway.
    while (lo < hi) {
        int mid = lo + (hi - lo + 1) / 2;
        if (pos(mid) <= p) lo = mid; else hi = mid - 1;
    }
    return lo;
}

int TStringGrid::ColAtLogicalX(int x) const {
    if (x < 0) return -1;
    int n = ColCount();
    std::int64_t p;
    int lo;
    if (x < FixedWidth()) {
        p = x;
        lo = 0;
    } else {
        // An x past the fixed area becomes an absolute grid position by adding back the
        // scrolled-off span; the search then starts at leftCol_. An x inside the fixed area can
        // only land on a fixed column, since p < ColPos(fixedCols_).
        p = std::int64_t(x) - FixedWidth() + ColPos(leftCol_);
        lo = leftCol_;
    }
    // A position at or beyond the end of the last column hits no cell. A position on the line
    // after a column still maps to that column, because the search takes the last column starting
    // at or before p.
    if (lo >= n || p >= ColPos(n)) return -1;
    return LastAtOrBefore(lo, n - 1, p, [this](int i) { return ColPos(i); });
}

// The row counterpart of ColAtLogicalX; rows are never mirrored, so y is used as given.
int TStringGrid::RowAtY(int y) const {
    if (y < 0) return -1;
    int n = RowCount();
    std::int64_t p;
    int lo;
    if (y < FixedHeight()) {
        p = y;
        lo = 0;
    } else {
        p = std::int64_t(y) - FixedHeight() + RowPos(topRow_);
        lo = topRow_;
    }
    if (lo >= n || p >= RowPos(n)) return -1;
    return LastAtOrBefore(lo, n - 1, p, [this](int i) { return RowPos(i); });
}

void TStringGrid::MouseToCell(int x, int y, int& c, int& r) const {
    c = -1;
    r = -1;
    // Both outputs stay -1 for points outside the viewport or outside every cell.
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return;
    int cc = ColAtLogicalX(LogicalX(x)), rr = RowAtY(y);
    if (cc < 0 || rr < 0) return;
    c = cc;
    r = rr;
}

int TStringGrid::MaxTopRow() const {
    int n = RowCount();
    // With no scrollable rows, the top stays at the first index after the fixed rows.
    if (fixedRows_ >= n) return fixedRows_;
    std::int64_t avail = ClientHeight() - FixedHeight();
    std::int64_t end = RowPos(n);
    // Smallest t whose rows to the end fit; binary search on a monotone predicate.
    int lo = fixedRows_, hi = n - 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        // The rows from mid to the end fit when their span, not counting the last row's trailing
        // line, fits in the area below the fixed rows. Fit only improves as mid grows, so the
        // search finds the smallest such top; it never goes past n - 1, even when the last row
        // alone is taller than the area.
        if (end - RowPos(mid) - RowLine(n - 1) <= avail) hi = mid; else lo = mid + 1;
    }
    return lo;
}

// The column counterpart of MaxTopRow.
int TStringGrid::MaxLeftCol() const {
    int n = ColCount();
    if (fixedCols_ >= n) return fixedCols_;
    std::int64_t avail = ClientWidth() - FixedWidth();
    std::int64_t end = ColPos(n);
    int lo = fixedCols_, hi = n - 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (end - ColPos(mid) - ColLine(n - 1) <= avail) hi = mid; else lo = mid + 1;
    }
    return lo;
}

int TStringGrid::VisibleRowCount() const {
    int n = RowCount();
    if (topRow_ >= n) return 0;
    std::int64_t limit = std::int64_t(ClientHeight()) - FixedHeight() + RowPos(topRow_);
    // Rows r in [top, last] end at RowPos(r) + height <= limit.
    int last = LastAtOrBefore(topRow_, n - 1, limit, [this](int i) { return RowPos(i); });
    // The search finds the last row starting within the limit. That row is dropped when it ends
    // past the limit, so only fully shown rows are counted; if even topRow_ is cut off, the count
    // is 0.
    if (RowPos(last) + rows_.Size(last) > limit) --last;
    return std::max(0, last - topRow_ + 1);
}

int TStringGrid::VisibleColCount() const {
    int n = ColCount();
    if (leftCol_ >= n) return 0;
    std::int64_t limit = std::int64_t(ClientWidth()) - FixedWidth() + ColPos(leftCol_);
    int last = LastAtOrBefore(leftCol_, n - 1, limit, [this](int i) { return ColPos(i); });
    if (ColPos(last) + cols_.Size(last) > limit) --last;
    return std::max(0, last - leftCol_ + 1);
}

// ---- scrolling ----

void TStringGrid::UpdateScrollBars() {
    // Setting the range and value below can make the scroll bars call scrollContentsBy; the flag
    // keeps that call from writing the bar values back into topRow_ and leftCol_.
    syncingScroll_ = true;
    int maxTop = std::max(fixedRows_, MaxTopRow()), maxLeft = std::max(fixedCols_, MaxLeftCol());
    // Bar value 0 stands for the first scrollable row or column, so each bar spans from there to
    // the largest top row or left column that is allowed.
    verticalScrollBar()->setRange(0, maxTop - fixedRows_);
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setRange(0, maxLeft - fixedCols_);
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingScroll_ = false;
}

void TStringGrid::scrollContentsBy(int, int) {
    // Turns a move of a scroll bar by the user into a new top row and left column, and repaints
    // only when either one changes.
    if (syncingScroll_) return;
    int top = fixedRows_ + verticalScrollBar()->value();
    int left = fixedCols_ + horizontalScrollBar()->value();
    if (top != topRow_ || left != leftCol_) {
        topRow_ = top;
        leftCol_ = left;
        viewport()->update();
    }
}

void TStringGrid::SetTopRow(int r) {
    // The top row is kept between the first scrollable row and MaxTopRow, so no empty space is
    // scrolled into view below the last row.
    r = std::clamp(r, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    if (r == topRow_) return;
    topRow_ = r;
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetLeftCol(int c) {
    c = std::clamp(c, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    if (c == leftCol_) return;
    leftCol_ = c;
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::ScrollInView(int c, int r) {
    if (r >= fixedRows_ && r < RowCount()) {
        if (r < topRow_) {
            SetTopRow(r);
        } else {
            std::int64_t avail = ClientHeight() - FixedHeight();
            std::int64_t bottom = RowPos(r) + rows_.Size(r);
            // Only when row r would end past the bottom of the area. The search finds the smallest
            // top that shows r completely. Example: with RowPos(i) = 21 * i, rows 20 px high and
            // 100 px available, r = 10 gives bottom 230 and top 7 (rows 7..10 span 83 px). A row
            // taller than the area becomes the top row itself.
            if (bottom - RowPos(topRow_) > avail) {
                int lo = topRow_, hi = r;  // smallest top that shows r completely
                while (lo < hi) {
                    int mid = lo + (hi - lo) / 2;
                    if (bottom - RowPos(mid) <= avail) hi = mid; else lo = mid + 1;
                }
                SetTopRow(lo);
            }
        }
    }
    if (c >= fixedCols_ && c < ColCount()) {
        if (c < leftCol_) {
            SetLeftCol(c);
        } else {
            std::int64_t avail = ClientWidth() - FixedWidth();
            std::int64_t right = ColPos(c) + cols_.Size(c);
            if (right - ColPos(leftCol_) > avail) {
                int lo = leftCol_, hi = c;
                while (lo < hi) {
                    int mid = lo + (hi - lo) / 2;
                    if (right - ColPos(mid) <= avail) hi = mid; else lo = mid + 1;
                }
                SetLeftCol(lo);
            }
        }
    }
}

void TStringGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Sizes depend on the viewport, so the scroll ranges and the top row and left column are
    // recomputed after every resize.
    SizesChanged(true);
}

// ---- current cell and selection ----

void TStringGrid::SetCol(int c) { FocusCell(c, row_, true); }
void TStringGrid::SetRow(int r) { FocusCell(col_, r, true); }

void TStringGrid::FocusCell(int c, int r, bool moveAnchor) { MoveCurrent(c, r, moveAnchor, true); }

void TStringGrid::MoveCurrent(int c, int r, bool moveAnchor, bool show) {
    // With no scrollable column or row there is no cell to move to. Targets are clamped into the
    // scrollable cells, and SelectCell can veto the move.
    if (ColCount() <= fixedCols_ || RowCount() <= fixedRows_) return;
    c = std::clamp(c, fixedCols_, ColCount() - 1);
    r = std::clamp(r, fixedRows_, RowCount() - 1);
    if (!SelectCell(c, r)) return;
    TGridRect oldSel = selection_;
    int oldC = col_, oldR = row_;
    col_ = c;
    row_ = r;
    // Without range selection the anchor always follows the current cell, so the selection shrinks
    // to that one cell.
    if (moveAnchor || !HasOption(goRangeSelect)) {
        anchorCol_ = c;
        anchorRow_ = r;
    }
    // Row select pins the current column to the first scrollable one and the anchor to the last,
    // so the selection always spans every scrollable column of the rows.
    if (HasOption(goRowSelect)) {
        col_ = fixedCols_;
        anchorCol_ = ColCount() - 1;
    }
    selection_ = {std::min(anchorCol_, col_), std::min(anchorRow_, row_),
                  std::max(anchorCol_, col_), std::max(anchorRow_, row_)};
    // Scrolls to the requested cell, not to col_, which row select may have moved to the first
    // column.
    if (show) ScrollInView(c, r);
    // Both the old and the new selection are repainted, as are both current cells, so the focus
    // mark is drawn and erased.
    InvalidateRect(oldSel);
    InvalidateRect(selection_);
    InvalidateCell(oldC, oldR);
    InvalidateCell(col_, row_);
    // Listeners are told only about real changes; moving to the same cell with the same selection
    // sends no notification.
    if (oldC != col_ || oldR != row_) NotifyGridFocus(this, col_, row_);
    if (!(oldSel == selection_)) NotifyGridSelection(this);
}

void TStringGrid::ExtendSelection(int c, int r) { MoveCurrent(c, r, false, true); }

void TStringGrid::SetSelection(const TGridRect& g) {
    TGridRect old = selection_;
    // Corners may come in either order and are clamped into the scrollable cells.
    int l = std::clamp(std::min(g.Left, g.Right), fixedCols_, ColCount() - 1);
    int rr = std::clamp(std::max(g.Left, g.Right), fixedCols_, ColCount() - 1);
    int t = std::clamp(std::min(g.Top, g.Bottom), fixedRows_, RowCount() - 1);
    int b = std::clamp(std::max(g.Top, g.Bottom), fixedRows_, RowCount() - 1);
    selection_ = {l, t, rr, b};
    // The anchor takes the top-left corner, the current cell the bottom-right; no scrolling.
    anchorCol_ = l;
    anchorRow_ = t;
    col_ = rr;
    row_ = b;
    InvalidateRect(old);
    InvalidateRect(selection_);
    NotifyGridSelection(this);
}

// ---- invalidation ----

void TStringGrid::InvalidateRect(const TGridRect& g) {
    // Clamp to what can be on screen so a million-row selection costs nothing extra.
    int top = std::max(g.Top, topRow_), bottom = std::min(g.Bottom, topRow_ + VisibleRowCount() + 1);
    // The +1 takes in a row or column that is partly visible past the last full one.
    int left = std::max(g.Left, leftCol_), right = std::min(g.Right, leftCol_ + VisibleColCount() + 1);
    // Nothing to do when the rectangle lies wholly before the visible window.
    if (top > bottom || left > right) return;
    bottom = std::min(bottom, RowCount() - 1);
    right = std::min(right, ColCount() - 1);
    TRect a, b;
    // The top-left cell must be on screen. The bottom-right corner is then walked back until it
    // has an on-screen rectangle, so one update covers the whole visible block.
    if (!CellLogicalRect(left, top, a)) return;
    int rr = right, bb = bottom;
    while (rr > left && !CellLogicalRect(rr, top, b)) --rr;
    while (bb > top && !CellLogicalRect(left, bb, b)) --bb;
    TRect br;
    CellLogicalRect(rr, bb, br);
    // Grown by one pixel on each side, and by one more at the right and bottom, so the lines
    // around the cells are repainted too.
    QRect q(a.Left - 1, a.Top - 1, br.Right - a.Left + 3, br.Bottom - a.Top + 3);
    // Mirrors the logical rectangle for right-to-left layout: its new left is ClientWidth() -
    // right - 1.
    if (UseRightToLeftAlignment()) q.moveLeft(ClientWidth() - q.right() - 1);
    viewport()->update(q);
}

void TStringGrid::InvalidateCell(int c, int r) {
    if (updating_ > 0) {
        pendingSizes_ = true;  // one full repaint at the end
        return;
    }
    // Every scrollable row is at least one pixel high with horizontal lines on.
    if (r - topRow_ > ClientHeight() && HasOption(goHorzLine)) return;
    TRect rc = CellRect(c, r);
    // CellRect is empty for hidden cells, so those cause no update.
    if (rc.Right > rc.Left || rc.Bottom > rc.Top)
        viewport()->update(QRect(rc.Left - 1, rc.Top - 1, rc.Width() + 3, rc.Height() + 3));
}

// Repaints the row across the full client width, taking its vertical extent from column 0.
void TStringGrid::InvalidateRow(int r) {
    TRect rc = CellRect(0, r);
    if (rc.Bottom > rc.Top) viewport()->update(QRect(0, rc.Top - 1, ClientWidth(), rc.Height() + 3));
}

// Repaints the column across the full client height, taking its horizontal extent from row 0.
void TStringGrid::InvalidateCol(int c) {
    TRect rc = CellRect(c, 0);
    if (rc.Right > rc.Left) viewport()->update(QRect(rc.Left - 1, 0, rc.Width() + 3, ClientHeight()));
}

void TStringGrid::InvalidateGrid() { viewport()->update(); }

// ---- painting ----

void TStringGrid::DrawCell(int c, int r, const TRect& rect, TGridDrawState state) {
    // Default drawing needs an active painter, which only PaintCells sets.
    if (defaultDrawing_ && painter_) {
        QRect q(rect.Left, rect.Top, rect.Width(), rect.Height());
        bool fixed = state & gdFixed;
        // Fixed cells use the button face. Selected cells use the highlight colour, but the
        // focused cell keeps the grid colour, so it stands out inside the selection.
        TColor back = fixed ? clBtnFace : ((state & gdSelected) && !(state & gdFocused) ? clHighlight : color_);
        painter_->fillRect(q, ToQColor(back));
        painter_->setPen(ToQColor((state & gdSelected) && !(state & gdFocused) && !fixed ? clHighlightText : clWindowText));
        // The text is inset by 2 px from the left, top and right, and is not clipped at the
        // bottom.
        painter_->drawText(q.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, Cells(c, r));
    }
    // The handler runs after the default drawing, whether that drawing is on or off, and so can
    // paint over it.
    if (OnDrawCell) OnDrawCell(this, c, r, rect, state);
}

void TStringGrid::DrawGridLines(QPainter& p, int lastCol, int lastRow) {
    // The lines are the gaps between cells: fill the grid's extent, cells cover the rest.
    TRect br;
    // Nothing is drawn when the bottom-right visible cell has no on-screen rectangle.
    if (!CellLogicalRect(lastCol, lastRow, br)) return;
    // The silver fill ends one line past the last visible cell, and never past the client area.
    int w = std::min(br.Right + ColLine(lastCol), ClientWidth());
    int h = std::min(br.Bottom + RowLine(lastRow), ClientHeight());
    QRect q(0, 0, w, h);
    if (UseRightToLeftAlignment()) q.moveLeft(ClientWidth() - w);
    p.fillRect(q, ToQColor(clSilver));
}

void TStringGrid::paintEvent(QPaintEvent* e) {
    // Allocation or length failures while painting do not leave the event; the paint is abandoned
    // and reported.
    try {
        PaintCells(e);
        paintFailed_ = false;
    } catch (const std::bad_alloc&) {
        PaintFailed();
    } catch (const std::length_error&) {
        PaintFailed();
    }
}

void TStringGrid::PaintFailed() {
    // Clears the painter first, so no DrawCell call can use the QPainter that the failed paint
    // left behind.
    painter_ = nullptr;
    EndPaintCells();
    // Said once until a paint succeeds again: every later paint would fail the same way.
    if (!paintFailed_) ReportOutOfMemory(u"draw the table");
    paintFailed_ = true;
}

void TStringGrid::ReportOutOfMemory(const char16_t* operation) {
    // The handler is queued, so it runs after the paint event has returned instead of inside
    // painting. The operation pointer is only captured here, not copied.
    QMetaObject::invokeMethod(
        this, [this, operation] { if (OnOutOfMemory) OnOutOfMemory(this, operation); }, Qt::QueuedConnection);
}

void TStringGrid::PaintCells(QPaintEvent* e) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing, false);
    // The background is filled first; the area past the last cell keeps this colour.
    p.fillRect(viewport()->rect(), ToQColor(color_));
    int cw = ClientWidth(), ch = ClientHeight();
    std::vector<int> visCols, visRows;
    // Fixed columns are always painted; scrollable ones follow from leftCol_ until one starts off
    // screen.
    for (int c = 0; c < std::min(fixedCols_, ColCount()); ++c) visCols.push_back(c);
    for (int c = leftCol_; c < ColCount(); ++c) {
        TRect rc;
        if (!CellLogicalRect(c, 0, rc)) break;
        visCols.push_back(c);
    }
    for (int r = 0; r < std::min(fixedRows_, RowCount()); ++r) visRows.push_back(r);
    // Rows are listed by computed top edge, without building rectangles, until one starts below
    // the client area.
    for (int r = topRow_; r < RowCount(); ++r) {
        std::int64_t y = FixedHeight() + RowPos(r) - RowPos(topRow_);
        if (y >= ch) break;
        visRows.push_back(r);
    }
    // Nothing more is painted when there is no visible column or row.
    if (visCols.empty() || visRows.empty()) return;
    // The lines are the silver fill drawn under the cells, so they must come before every cell.
    DrawGridLines(p, visCols.back(), visRows.back());
    // painter_ is valid only until EndPaintCells below; DrawCell reads it during this loop.
    painter_ = &p;
    BeginPaintCells(p);
    bool focused = hasFocus();
    QRect dirty = e->rect();
    for (int r : visRows) {
        for (int c : visCols) {
            TRect rc = CellRect(c, r);
            // Left-to-right rows end at the first cell past the right edge; a mirrored row has no
            // such ordering.
            if (rc.Left >= cw && !UseRightToLeftAlignment()) break;
            QRect q(rc.Left - 1, rc.Top - 1, rc.Width() + 2, rc.Height() + 2);
            // Cells whose rectangle, widened by one pixel, misses the dirty region are skipped.
            if (!q.intersects(dirty)) continue;
            TGridDrawState st = 0;
            // Fixed cells are never marked focused or selected. The focus mark needs the widget to
            // have keyboard focus; selection does not.
            if (c < fixedCols_ || r < fixedRows_) {
                st |= gdFixed;
            } else {
                if (focused && c == col_ && r == row_) st |= gdFocused;
                if (c >= selection_.Left && c <= selection_.Right && r >= selection_.Top &&
                    r <= selection_.Bottom)
                    st |= gdSelected;
            }
            DrawCell(c, r, rc, st);
        }
    }
    EndPaintCells();
    painter_ = nullptr;
}
