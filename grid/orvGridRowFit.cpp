// Row heights that fit the rows' text: one row at once, or the window of rows from the top
// visible row on, a slice of cells at a time once there are many of them.
#include "grid/orvGrid.h"

#include <QTimer>
#include <algorithm>

namespace {
// What a slice may do: a measured cell costs as much as this many cells passed over.
constexpr int kMeasureCost = 64;
// Enough for every row a small table shows to fit before the switch returns; past it, a row
// of thousands of filled cells goes on between events.
constexpr long kFirstSliceBudget = 1000L * kMeasureCost;
constexpr long kSliceBudget = 300L * kMeasureCost;
}  // namespace

void TOrvGrid::AdjustRowHeight(int ARow) {
    if (!autoRowHeight_) {
        SetRowHeights(ARow, DefaultRowHeight());
        return;
    }
    int blank = -1;
    for (int c = 0; c < ColCount(); ++c) FitCell(c, ARow, blank);
}

long TOrvGrid::FitCell(int ACol, int ARow, int& blank) {
    // An empty cell asks the same in every column: measured once, a row of thousands of
    // languages, most of them empty, is fitted at once.
    std::u16string scratch;
    const bool empty = CellText(ACol, ARow, scratch).empty();
    long cost = 1;
    if (empty && blank < 0) {
        blank = CellRequiredHeight(ACol, ARow);
        cost = kMeasureCost;
    }
    int v = blank;
    if (!empty) {
        v = CellRequiredHeight(ACol, ARow);
        cost = kMeasureCost;
    }
    if (RowHeights(ARow) < v) SetRowHeights(ARow, v);
    return cost;
}

void TOrvGrid::FitRowWindow(bool resetFirst) {
    StopRowFit();
    const int first = TopRow(), last = std::min(TopRow() + 100, RowCount() - 1);
    if (!autoRowHeight_) {
        for (int r = first; r <= last; ++r) AdjustRowHeight(r);
        return;
    }
    if (resetFirst)
        for (int r = first; r <= last; ++r) SetRowHeights(r, DefaultRowHeight());
    rowFit_ = TRowFit{first, last, 0, -1, RowHeightResets()};
    if (ContinueRowFit(kFirstSliceBudget)) return;
    if (!rowFitTimer_) {
        rowFitTimer_ = new QTimer(this);
        rowFitTimer_->setInterval(0);
        connect(rowFitTimer_, &QTimer::timeout, this, [this] {
            if (ContinueRowFit(kSliceBudget)) StopRowFit();
        });
    }
    rowFitTimer_->start();
}

bool TOrvGrid::ContinueRowFit(long budget) {
    TRowFit& f = rowFit_;
    // Rows put back to the default height since (a zoom, a sort) grow again only when drawn.
    if (!autoRowHeight_ || f.resets != RowHeightResets()) return true;
    while (f.row <= f.last && f.row < RowCount()) {
        while (f.col < ColCount()) {
            if (budget <= 0) return false;
            budget -= FitCell(f.col++, f.row, f.blank);
        }
        ++f.row;
        f.col = 0;
        f.blank = -1;
    }
    return true;
}

void TOrvGrid::StopRowFit() {
    rowFit_ = TRowFit{};
    if (rowFitTimer_) rowFitTimer_->stop();
}

bool TOrvGrid::FittingRows() const { return rowFitTimer_ && rowFitTimer_->isActive(); }
