// TStringGrid: the overridable steps behind keys and the mouse, and the Qt events routed to them.
#include "platform/StringGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {
// A band 7 pixels wide around each border.
constexpr int kSizingZone = 3;  // pixels either side of a border that start a resize
}

// ---- overridable steps ----

bool TStringGrid::SelectCell(int c, int r) {
    // A move is allowed unless OnSelectCell clears can.
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, c, r, can);
    return can;
}

void TStringGrid::ColWidthsChanged() {}
void TStringGrid::RowHeightsChanged() {}

QString TStringGrid::GetEditText(int c, int r) {
    // OnGetEditText may replace the stored text before it is returned.
    QString value = Cells(c, r);
    if (OnGetEditText) OnGetEditText(this, c, r, value);
    return value;
}

void TStringGrid::SetEditText(int c, int r, const QString& value) {
    // The cell is written first, so OnSetEditText already sees the new text.
    SetCells(c, r, value);
    if (OnSetEditText) OnSetEditText(this, c, r, value);
}

void TStringGrid::CalcSizingState(int x, int y, TGridState& state, int& index) {
    state = TGridState::gsNormal;
    index = -1;
    // Logical x keeps the border tests right when the layout is mirrored.
    int lx = LogicalX(x);
    // Column borders are grabbed in the fixed rows, row borders in the fixed columns.
    if (HasOption(goColSizing) && y >= 0 && y < FixedHeight()) {
        for (int c = 0; c < ColCount(); ++c) {
            // Scrollable columns scrolled out to the left are skipped. The loop stops at the first
            // column without a visible rectangle. When borders overlap within reach, the later
            // column wins.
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
    // Row borders are tried only when no column border was found.
    if (HasOption(goRowSizing) && lx >= 0 && lx < FixedWidth()) {
        // Checks the visible rows plus one partly shown below them.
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
    // Extending keeps the anchor, and only when range selection is on.
    bool ctrl = shift & Qt::ControlModifier;
    bool extend = (shift & Qt::ShiftModifier) && HasOption(goRangeSelect);
    int c = col_, r = row_;
    int page = std::max(1, VisibleRowCount());
    switch (key) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: UseRightToLeftAlignment() ? ++c : --c; break;
    case Qt::Key_Right: UseRightToLeftAlignment() ? --c : ++c; break;
    // Moves the current cell and scrolls the view by the same page.
    case Qt::Key_PageUp:
        r -= page;
        SetTopRow(topRow_ - page);
        break;
    case Qt::Key_PageDown:
        r += page;
        SetTopRow(topRow_ + page);
        break;
    case Qt::Key_Home:
        // Ctrl, or row-select mode, also jumps to the first data row.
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
        // Tab wraps across rows. For example, with 5 columns and 1 fixed, Tab from column 4 goes
        // to column 1 of the next row. Leaving the data rows does nothing.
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
    // Focus is taken for any button, but only the left button acts.
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    if (button != Qt::LeftButton) return;
    TGridState sizing;
    int index;
    CalcSizingState(x, y, sizing, index);
    // A border grab wins over moving and selecting. It records where the drag started and the size
    // it started from.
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
    // A press on a column header starts a column move, and a press on a row header starts a row
    // move. Other presses on fixed cells do nothing.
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
        // The new size is the original size plus the drag distance, never below 0. For example, 64
        // + (230 - 200) = 94.
        SetColWidths(sizingIndex_, std::max(0, sizingOrigSize_ + LogicalX(x) - sizingStart_));
        break;
    case TGridState::gsRowSizing:
        SetRowHeights(sizingIndex_, std::max(0, sizingOrigSize_ + y - sizingStart_));
        break;
    case TGridState::gsSelecting: {
        int c, r;
        // The point is clamped to the client area, so dragging past an edge keeps extending to the
        // edge cell.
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
        // The drop target changes only over a non-fixed column or row.
        if (i >= fixed) moveTo_ = i;
        break;
    }
    default: {
        TGridState s;
        int index;
        CalcSizingState(x, y, s, index);
        // With no drag under way, the cursor shows which border a press would grab.
        viewport()->setCursor(s == TGridState::gsColSizing ? Qt::SplitHCursor
                              : s == TGridState::gsRowSizing ? Qt::SplitVCursor : Qt::ArrowCursor);
        break;
    }
    }
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TStringGrid::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    TGridState s = state_;
    // The state is reset before the move, so handlers run in the normal state. A drop on the
    // starting place moves nothing.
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
        // High-resolution wheels send deltas under 120. Such a delta, for example 40, becomes one
        // notch. The view then scrolls by notches times wheelScrollLines, so delta 240 with 3
        // lines moves TopRow up by 6.
        int notches = delta / 120;
        if (notches == 0) notches = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
        SetTopRow(topRow_ - notches * QApplication::wheelScrollLines());
    }
    // Always reports the wheel as handled.
    return true;
}

// Repaints the current cell so its focus drawing follows the focus.
void TStringGrid::DoEnter() { InvalidateCell(col_, row_); }
void TStringGrid::DoExit() { InvalidateCell(col_, row_); }
void TStringGrid::BeginPaintCells(QPainter&) {}
void TStringGrid::EndPaintCells() {}

// ---- Qt events routed through the steps above ----

void TStringGrid::keyPressEvent(QKeyEvent* e) {
    // Records the press so that only keys pressed in this grid reach KeyUp later.
    keysDown_.Pressed(*e);
    int key = e->key();
    KeyDown(key, e->modifiers());
    e->accept();
}

void TStringGrid::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    // Auto-repeat releases, and releases of keys pressed elsewhere, are swallowed without reaching
    // KeyUp.
    if (e->isAutoRepeat() || !keysDown_.Released(*e)) return;
    int key = e->key();
    KeyUp(key, e->modifiers());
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
    // X11 delivers a vertical turn of the wheel with Alt held as a horizontal one.
    if (delta == 0 && (e->modifiers() & Qt::AltModifier)) delta = e->angleDelta().x();
    // A turn with no usable delta is ignored, so the event can go on to the parent.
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
    // Forgets held keys, so a key released after focus left gets no KeyUp here.
    keysDown_.Clear();
    DoExit();
}

bool TStringGrid::focusNextPrevChild(bool next) {
    if (HasOption(goTabs)) return false;  // Tab moves between cells instead
    return QAbstractScrollArea::focusNextPrevChild(next);
}
