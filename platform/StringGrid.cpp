#include "StringGrid.h"
#include "SystemColors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace {
constexpr int kSizingZone = 3;  // pixels either side of a border that start a resize
constexpr TGridOptions kDefaultOptions = GridOpt(goFixedVertLine) | GridOpt(goFixedHorzLine) |
    GridOpt(goVertLine) | GridOpt(goHorzLine) | GridOpt(goRangeSelect);
}

TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), options_(kDefaultOptions) {
    cols_.SetDefaultSize(64);
    rows_.SetDefaultSize(24);
    cols_.SetCount(5);
    rows_.SetCount(5);
    cells_.resize(5);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setTracking(false);
    horizontalScrollBar()->setTracking(false);
    UpdateScrollBars();
}

TStringGrid::~TStringGrid() = default;

// ---- cells ----

QString TStringGrid::Cells(int c, int r) const {
    if (r < 0 || r >= RowCount() || c < 0) return {};
    const auto& row = cells_[size_t(r)];
    return size_t(c) < row.size() ? row[size_t(c)] : QString();
}

void TStringGrid::SetCells(int c, int r, const QString& s) {
    if (r < 0 || r >= RowCount() || c < 0 || c >= ColCount()) return;
    auto& row = cells_[size_t(r)];
    if (size_t(c) >= row.size()) {
        if (s.isEmpty()) return;
        row.resize(size_t(ColCount()));
    }
    row[size_t(c)] = s;
    InvalidateCell(c, r);
}

QStringList TStringGrid::Rows(int r) const {
    QStringList out;
    for (int c = 0; c < ColCount(); ++c) out << Cells(c, r);
    return out;
}

void TStringGrid::SetRows(int r, const QStringList& items) {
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
    if (n < 1) n = 1;
    if (n == ColCount()) return;
    if (fixedCols_ >= n) fixedCols_ = n - 1;
    if (n < ColCount())
        for (auto& row : cells_)
            if (row.size() > size_t(n)) row.resize(size_t(n));
    cols_.SetCount(n);
    SizesChanged(false);
}

void TStringGrid::SetRowCount(int n) {
    if (n < 1) n = 1;
    if (n == RowCount()) return;
    if (fixedRows_ >= n) fixedRows_ = n - 1;
    cells_.resize(size_t(n));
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
    SizesChanged(true);
    if (updating_ > 0) pendingRows_ = true; else RowHeightsChanged();
}

void TStringGrid::SetOptions(TGridOptions o) {
    if (o == options_) return;
    options_ = o;
    // Without thumb tracking the view follows the scroll box only when it is released.
    verticalScrollBar()->setTracking(HasOption(goThumbTracking));
    horizontalScrollBar()->setTracking(HasOption(goThumbTracking));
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

// ---- layout arithmetic ----

int TStringGrid::ColLine(int c) const {
    return HasOption(c < fixedCols_ ? goFixedVertLine : goVertLine) ? 1 : 0;
}

int TStringGrid::RowLine(int r) const {
    return HasOption(r < fixedRows_ ? goFixedHorzLine : goHorzLine) ? 1 : 0;
}

std::int64_t TStringGrid::ColPos(int c) const {
    int fixed = std::min(c, fixedCols_), rest = std::max(0, c - fixedCols_);
    return cols_.Offset(c) + std::int64_t(fixed) * ColLine(0) * (fixedCols_ > 0) +
           std::int64_t(rest) * (HasOption(goVertLine) ? 1 : 0);
}

std::int64_t TStringGrid::RowPos(int r) const {
    int fixed = std::min(r, fixedRows_), rest = std::max(0, r - fixedRows_);
    return rows_.Offset(r) + std::int64_t(fixed) * RowLine(0) * (fixedRows_ > 0) +
           std::int64_t(rest) * (HasOption(goHorzLine) ? 1 : 0);
}

int TStringGrid::FixedWidth() const { return int(ColPos(fixedCols_)); }
int TStringGrid::FixedHeight() const { return int(RowPos(fixedRows_)); }
int TStringGrid::ClientWidth() const { return viewport()->width(); }
int TStringGrid::ClientHeight() const { return viewport()->height(); }

int TStringGrid::LogicalX(int x) const {
    return UseRightToLeftAlignment() ? ClientWidth() - 1 - x : x;
}

bool TStringGrid::CellLogicalRect(int c, int r, TRect& out) const {
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return false;
    if ((c >= fixedCols_ && c < leftCol_) || (r >= fixedRows_ && r < topRow_)) return false;
    std::int64_t x = c < fixedCols_ ? ColPos(c) : FixedWidth() + ColPos(c) - ColPos(leftCol_);
    std::int64_t y = r < fixedRows_ ? RowPos(r) : FixedHeight() + RowPos(r) - RowPos(topRow_);
    if (x >= ClientWidth() || y >= ClientHeight()) return false;
    out = TRect{int(x), int(y), int(x) + cols_.Size(c), int(y) + rows_.Size(r)};
    return true;
}

TRect TStringGrid::CellRect(int c, int r) const {
    TRect lr;
    if (!CellLogicalRect(c, r, lr)) return TRect{};
    if (UseRightToLeftAlignment())
        return TRect{ClientWidth() - lr.Right, lr.Top, ClientWidth() - lr.Left, lr.Bottom};
    return lr;
}

// Largest index i in [lo, hi] with pos(i) <= p (pos increasing).
template <class F>
static int LastAtOrBefore(int lo, int hi, std::int64_t p, F pos) {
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
        p = std::int64_t(x) - FixedWidth() + ColPos(leftCol_);
        lo = leftCol_;
    }
    if (lo >= n || p >= ColPos(n)) return -1;
    return LastAtOrBefore(lo, n - 1, p, [this](int i) { return ColPos(i); });
}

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
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight()) return;
    int cc = ColAtLogicalX(LogicalX(x)), rr = RowAtY(y);
    if (cc < 0 || rr < 0) return;
    c = cc;
    r = rr;
}

int TStringGrid::MaxTopRow() const {
    int n = RowCount();
    if (fixedRows_ >= n) return fixedRows_;
    std::int64_t avail = ClientHeight() - FixedHeight();
    std::int64_t end = RowPos(n);
    // Smallest t whose rows to the end fit; binary search on a monotone predicate.
    int lo = fixedRows_, hi = n - 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (end - RowPos(mid) - RowLine(n - 1) <= avail) hi = mid; else lo = mid + 1;
    }
    return lo;
}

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
    syncingScroll_ = true;
    int maxTop = std::max(fixedRows_, MaxTopRow()), maxLeft = std::max(fixedCols_, MaxLeftCol());
    verticalScrollBar()->setRange(0, maxTop - fixedRows_);
    verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setRange(0, maxLeft - fixedCols_);
    horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingScroll_ = false;
}

void TStringGrid::scrollContentsBy(int, int) {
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
    SizesChanged(true);
}

// ---- current cell and selection ----

void TStringGrid::SetCol(int c) { FocusCell(c, row_, true); }
void TStringGrid::SetRow(int r) { FocusCell(col_, r, true); }

void TStringGrid::FocusCell(int c, int r, bool moveAnchor) { MoveCurrent(c, r, moveAnchor, true); }

void TStringGrid::MoveCurrent(int c, int r, bool moveAnchor, bool show) {
    if (ColCount() <= fixedCols_ || RowCount() <= fixedRows_) return;
    c = std::clamp(c, fixedCols_, ColCount() - 1);
    r = std::clamp(r, fixedRows_, RowCount() - 1);
    if (!SelectCell(c, r)) return;
    TGridRect oldSel = selection_;
    int oldC = col_, oldR = row_;
    col_ = c;
    row_ = r;
    if (moveAnchor || !HasOption(goRangeSelect)) {
        anchorCol_ = c;
        anchorRow_ = r;
    }
    if (HasOption(goRowSelect)) {
        col_ = fixedCols_;
        anchorCol_ = ColCount() - 1;
    }
    selection_ = {std::min(anchorCol_, col_), std::min(anchorRow_, row_),
                  std::max(anchorCol_, col_), std::max(anchorRow_, row_)};
    if (show) ScrollInView(c, r);
    InvalidateRect(oldSel);
    InvalidateRect(selection_);
    InvalidateCell(oldC, oldR);
    InvalidateCell(col_, row_);
}

void TStringGrid::ExtendSelection(int c, int r) { MoveCurrent(c, r, false, true); }

void TStringGrid::SetSelection(const TGridRect& g) {
    TGridRect old = selection_;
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
}

// ---- invalidation ----

void TStringGrid::InvalidateRect(const TGridRect& g) {
    // Clamp to what can be on screen so a million-row selection costs nothing extra.
    int top = std::max(g.Top, topRow_), bottom = std::min(g.Bottom, topRow_ + VisibleRowCount() + 1);
    int left = std::max(g.Left, leftCol_), right = std::min(g.Right, leftCol_ + VisibleColCount() + 1);
    if (top > bottom || left > right) return;
    bottom = std::min(bottom, RowCount() - 1);
    right = std::min(right, ColCount() - 1);
    TRect a, b;
    if (!CellLogicalRect(left, top, a)) return;
    int rr = right, bb = bottom;
    while (rr > left && !CellLogicalRect(rr, top, b)) --rr;
    while (bb > top && !CellLogicalRect(left, bb, b)) --bb;
    TRect br;
    CellLogicalRect(rr, bb, br);
    QRect q(a.Left - 1, a.Top - 1, br.Right - a.Left + 3, br.Bottom - a.Top + 3);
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
    if (rc.Right > rc.Left || rc.Bottom > rc.Top)
        viewport()->update(QRect(rc.Left - 1, rc.Top - 1, rc.Width() + 3, rc.Height() + 3));
}

void TStringGrid::InvalidateRow(int r) {
    TRect rc = CellRect(0, r);
    if (rc.Bottom > rc.Top) viewport()->update(QRect(0, rc.Top - 1, ClientWidth(), rc.Height() + 3));
}

void TStringGrid::InvalidateCol(int c) {
    TRect rc = CellRect(c, 0);
    if (rc.Right > rc.Left) viewport()->update(QRect(rc.Left - 1, 0, rc.Width() + 3, ClientHeight()));
}

void TStringGrid::InvalidateGrid() { viewport()->update(); }

// ---- structural changes ----

void TStringGrid::DeleteRow(int r) {
    if (r < 0 || r >= RowCount() || RowCount() <= 1) return;
    cells_.erase(cells_.begin() + r);
    rows_.Erase(r);
    if (fixedRows_ >= RowCount()) fixedRows_ = RowCount() - 1;
    SizesChanged(true);
    if (OnRowDeleted) OnRowDeleted(this, r);
}

void TStringGrid::MoveRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= RowCount() || to >= RowCount()) return;
    rows_.Move(from, to);
    RowMoved(from, to);
    SizesChanged(true);
}

void TStringGrid::MoveColumn(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= ColCount() || to >= ColCount()) return;
    cols_.Move(from, to);
    ColumnMoved(from, to);
    SizesChanged(false);
}

void TStringGrid::RowMoved(int from, int to) {
    if (from < to)
        std::rotate(cells_.begin() + from, cells_.begin() + from + 1, cells_.begin() + to + 1);
    else
        std::rotate(cells_.begin() + to, cells_.begin() + from, cells_.begin() + from + 1);
    InvalidateGrid();
    if (OnRowMoved) OnRowMoved(this, from, to);
}

void TStringGrid::ColumnMoved(int from, int to) {
    for (auto& row : cells_) {
        if (row.empty()) continue;
        if (row.size() < size_t(ColCount())) row.resize(size_t(ColCount()));
        if (from < to)
            std::rotate(row.begin() + from, row.begin() + from + 1, row.begin() + to + 1);
        else
            std::rotate(row.begin() + to, row.begin() + from, row.begin() + from + 1);
    }
    InvalidateGrid();
    if (OnColumnMoved) OnColumnMoved(this, from, to);
}

// ---- overridable steps ----

void TStringGrid::DrawCell(int c, int r, const TRect& rect, TGridDrawState state) {
    if (defaultDrawing_ && painter_) {
        QRect q(rect.Left, rect.Top, rect.Width(), rect.Height());
        bool fixed = state & gdFixed;
        TColor back = fixed ? clBtnFace : ((state & gdSelected) && !(state & gdFocused) ? clHighlight : color_);
        painter_->fillRect(q, ToQColor(back));
        painter_->setPen(ToQColor((state & gdSelected) && !(state & gdFocused) && !fixed ? clHighlightText : clWindowText));
        painter_->drawText(q.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, Cells(c, r));
    }
    if (OnDrawCell) OnDrawCell(this, c, r, rect, state);
}

bool TStringGrid::SelectCell(int c, int r) {
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, c, r, can);
    return can;
}

void TStringGrid::ColWidthsChanged() {}
void TStringGrid::RowHeightsChanged() {}

QString TStringGrid::GetEditText(int c, int r) {
    QString value = Cells(c, r);
    if (OnGetEditText) OnGetEditText(this, c, r, value);
    return value;
}

void TStringGrid::SetEditText(int c, int r, const QString& value) {
    SetCells(c, r, value);
    if (OnSetEditText) OnSetEditText(this, c, r, value);
}

void TStringGrid::CalcSizingState(int x, int y, TGridState& state, int& index) {
    state = TGridState::gsNormal;
    index = -1;
    int lx = LogicalX(x);
    // Column borders are grabbed in the fixed rows, row borders in the fixed columns.
    if (HasOption(goColSizing) && y >= 0 && y < FixedHeight()) {
        for (int c = 0; c < ColCount(); ++c) {
            if (c >= fixedCols_ && c < leftCol_) continue;
            TRect rc;
            if (!CellLogicalRect(c, 0, rc)) break;
            if (c < fixedCols_) continue;  // fixed columns keep their width
            if (lx >= rc.Right - kSizingZone && lx <= rc.Right + kSizingZone) {
                state = TGridState::gsColSizing;
                index = c;
            }
        }
        if (state != TGridState::gsNormal) return;
    }
    if (HasOption(goRowSizing) && lx >= 0 && lx < FixedWidth()) {
        int last = std::min(RowCount() - 1, topRow_ + VisibleRowCount() + 1);
        for (int r = topRow_; r <= last; ++r) {
            TRect rc;
            if (!CellLogicalRect(0, r, rc)) break;
            if (y >= rc.Bottom - kSizingZone && y <= rc.Bottom + kSizingZone) {
                state = TGridState::gsRowSizing;
                index = r;
            }
        }
    }
}

void TStringGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    bool ctrl = shift & Qt::ControlModifier;
    bool extend = (shift & Qt::ShiftModifier) && HasOption(goRangeSelect);
    int c = col_, r = row_;
    int page = std::max(1, VisibleRowCount());
    switch (key) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: UseRightToLeftAlignment() ? ++c : --c; break;
    case Qt::Key_Right: UseRightToLeftAlignment() ? --c : ++c; break;
    case Qt::Key_PageUp:
        r -= page;
        SetTopRow(topRow_ - page);
        break;
    case Qt::Key_PageDown:
        r += page;
        SetTopRow(topRow_ + page);
        break;
    case Qt::Key_Home:
        if (ctrl || HasOption(goRowSelect)) r = fixedRows_;
        c = fixedCols_;
        break;
    case Qt::Key_End:
        if (ctrl || HasOption(goRowSelect)) r = RowCount() - 1;
        c = ColCount() - 1;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (!HasOption(goTabs)) return;
        bool back = key == Qt::Key_Backtab || (shift & Qt::ShiftModifier);
        if (back) {
            if (--c < fixedCols_) { c = ColCount() - 1; --r; }
        } else if (++c >= ColCount()) {
            c = fixedCols_;
            ++r;
        }
        if (r < fixedRows_ || r >= RowCount()) return;
        MoveCurrent(c, r, true, true);
        return;
    }
    default:
        return;
    }
    MoveCurrent(c, r, !extend, true);
}

void TStringGrid::KeyUp(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TStringGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (button != Qt::LeftButton) return;
    TGridState sizing;
    int index;
    CalcSizingState(x, y, sizing, index);
    if (sizing != TGridState::gsNormal) {
        state_ = sizing;
        sizingIndex_ = index;
        bool cols = sizing == TGridState::gsColSizing;
        sizingStart_ = cols ? LogicalX(x) : y;
        sizingOrigSize_ = cols ? ColWidths(index) : RowHeights(index);
        return;
    }
    int c, r;
    MouseToCell(x, y, c, r);
    if (c < 0 || r < 0) return;
    if (r < fixedRows_ && c >= fixedCols_ && HasOption(goColMoving)) {
        state_ = TGridState::gsColMoving;
        moveFrom_ = moveTo_ = c;
        return;
    }
    if (c < fixedCols_ && r >= fixedRows_ && HasOption(goRowMoving)) {
        state_ = TGridState::gsRowMoving;
        moveFrom_ = moveTo_ = r;
        return;
    }
    if (c < fixedCols_ || r < fixedRows_) return;
    if ((shift & Qt::ShiftModifier) && HasOption(goRangeSelect)) {
        ExtendSelection(c, r);
    } else {
        MoveCurrent(c, r, true, true);
    }
    if (HasOption(goRangeSelect)) state_ = TGridState::gsSelecting;
}

void TStringGrid::MouseMove(Qt::KeyboardModifiers shift, int x, int y) {
    switch (state_) {
    case TGridState::gsColSizing:
        SetColWidths(sizingIndex_, std::max(0, sizingOrigSize_ + LogicalX(x) - sizingStart_));
        break;
    case TGridState::gsRowSizing:
        SetRowHeights(sizingIndex_, std::max(0, sizingOrigSize_ + y - sizingStart_));
        break;
    case TGridState::gsSelecting: {
        int c, r;
        MouseToCell(std::clamp(x, 0, ClientWidth() - 1), std::clamp(y, 0, ClientHeight() - 1), c, r);
        if (c >= fixedCols_ && r >= fixedRows_ && (c != col_ || r != row_)) ExtendSelection(c, r);
        break;
    }
    case TGridState::gsColMoving:
    case TGridState::gsRowMoving: {
        int c, r;
        MouseToCell(x, y, c, r);
        int i = state_ == TGridState::gsColMoving ? c : r;
        int fixed = state_ == TGridState::gsColMoving ? fixedCols_ : fixedRows_;
        if (i >= fixed) moveTo_ = i;
        break;
    }
    default: {
        TGridState s;
        int index;
        CalcSizingState(x, y, s, index);
        viewport()->setCursor(s == TGridState::gsColSizing ? Qt::SplitHCursor
                              : s == TGridState::gsRowSizing ? Qt::SplitVCursor : Qt::ArrowCursor);
        break;
    }
    }
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TStringGrid::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    TGridState s = state_;
    state_ = TGridState::gsNormal;
    if (s == TGridState::gsColMoving && moveTo_ != moveFrom_) MoveColumn(moveFrom_, moveTo_);
    if (s == TGridState::gsRowMoving && moveTo_ != moveFrom_) MoveRow(moveFrom_, moveTo_);
    moveFrom_ = moveTo_ = -1;
}

void TStringGrid::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TStringGrid::DoMouseWheel(Qt::KeyboardModifiers shift, int delta, const QPoint& pos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
    if (!handled) {
        int notches = delta / 120;
        if (notches == 0) notches = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
        SetTopRow(topRow_ - notches * QApplication::wheelScrollLines());
    }
    return true;
}

void TStringGrid::DoEnter() { InvalidateCell(col_, row_); }
void TStringGrid::DoExit() { InvalidateCell(col_, row_); }
void TStringGrid::BeginPaintCells(QPainter&) {}
void TStringGrid::EndPaintCells() {}

// ---- Qt events routed through the steps above ----

void TStringGrid::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    KeyDown(key, e->modifiers());
    e->accept();
}

void TStringGrid::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    int key = e->key();
    KeyUp(key, e->modifiers());
    e->accept();
}

void TStringGrid::mousePressEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TStringGrid::mouseMoveEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    MouseMove(e->modifiers(), p.x(), p.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    MouseUp(e->button(), e->modifiers(), p.x(), p.y());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click: the double-click step, then a press.
    DblClick();
    QPoint p = e->position().toPoint();
    MouseDown(e->button(), e->modifiers(), p.x(), p.y());
}

void TStringGrid::wheelEvent(QWheelEvent* e) {
    int delta = e->angleDelta().y();
    if (delta == 0) {
        e->ignore();
        return;
    }
    DoMouseWheel(e->modifiers(), delta, e->position().toPoint());
    e->accept();
}

void TStringGrid::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    DoEnter();
}

void TStringGrid::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    DoExit();
}

bool TStringGrid::focusNextPrevChild(bool next) {
    if (HasOption(goTabs)) return false;  // Tab moves between cells instead
    return QAbstractScrollArea::focusNextPrevChild(next);
}

// ---- painting ----

void TStringGrid::DrawGridLines(QPainter& p, int lastCol, int lastRow) {
    // The lines are the gaps between cells: fill the grid's extent, cells cover the rest.
    TRect br;
    if (!CellLogicalRect(lastCol, lastRow, br)) return;
    int w = std::min(br.Right + ColLine(lastCol), ClientWidth());
    int h = std::min(br.Bottom + RowLine(lastRow), ClientHeight());
    QRect q(0, 0, w, h);
    if (UseRightToLeftAlignment()) q.moveLeft(ClientWidth() - w);
    p.fillRect(q, ToQColor(clSilver));
}

void TStringGrid::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(viewport()->rect(), ToQColor(color_));
    int cw = ClientWidth(), ch = ClientHeight();
    std::vector<int> visCols, visRows;
    for (int c = 0; c < std::min(fixedCols_, ColCount()); ++c) visCols.push_back(c);
    for (int c = leftCol_; c < ColCount(); ++c) {
        TRect rc;
        if (!CellLogicalRect(c, 0, rc)) break;
        visCols.push_back(c);
    }
    for (int r = 0; r < std::min(fixedRows_, RowCount()); ++r) visRows.push_back(r);
    for (int r = topRow_; r < RowCount(); ++r) {
        std::int64_t y = FixedHeight() + RowPos(r) - RowPos(topRow_);
        if (y >= ch) break;
        visRows.push_back(r);
    }
    if (visCols.empty() || visRows.empty()) return;
    DrawGridLines(p, visCols.back(), visRows.back());
    painter_ = &p;
    BeginPaintCells(p);
    bool focused = hasFocus();
    QRect dirty = e->rect();
    for (int r : visRows) {
        for (int c : visCols) {
            TRect rc = CellRect(c, r);
            if (rc.Left >= cw && !UseRightToLeftAlignment()) break;
            QRect q(rc.Left - 1, rc.Top - 1, rc.Width() + 2, rc.Height() + 2);
            if (!q.intersects(dirty)) continue;
            TGridDrawState st = 0;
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
