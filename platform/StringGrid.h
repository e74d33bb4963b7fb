#pragma once
// TStringGrid: a grid of string cells with fixed header rows and columns, column widths
// and row heights, a current cell, a rectangular selection, sizing and column moving by
// mouse and keyboard navigation. Scrolls by whole rows and columns; paints only the
// visible cells, each through the overridable DrawCell step. The texts come from a cell
// source, if one is set, and what was written into cells (TGridCells): no string per cell.
#include "util/CellSource.h"
#include "platform/GridCells.h"
#include "platform/GridGeometry.h"
#include "platform/HiddenColumns.h"
#include "platform/KeysDown.h"
#include "platform/Types.h"
#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

enum TGridOption : unsigned {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
    goDrawFocusSelected, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing,
    goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking, goFixedColClick,
    goFixedRowClick, goFixedHotTrack
};
using TGridOptions = unsigned;  // bit n = option n
constexpr TGridOptions GridOpt(TGridOption o) { return 1u << unsigned(o); }

enum : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

enum class TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    // Cells, addressed (column, row), fixed ones included.
    QString Cells(int c, int r) const;
    void SetCells(int c, int r, const QString& s);
    QStringList Rows(int r) const;
    void SetRows(int r, const QStringList& items);
    QStringList Cols(int c) const;
    void SetCols(int c, const QStringList& items);
    // The text of (c, r) without copying: valid until the next call with the same Scratch
    // or the next change of the cells. Empty outside the grid.
    std::u16string_view CellText(int c, int r, std::u16string& Scratch) const {
        if (r < 0 || r >= RowCount() || c < 0 || c >= ColCount()) return {};
        return cells_.Text(c, r, Scratch);
    }
    // The grid shows Source (kept alive while the grid holds it): RowCount and ColCount
    // become the source's, sorting, moved columns and written cells start afresh.
    // Null empties every cell and keeps the counts.
    void SetCellSource(std::shared_ptr<const TCellSource> Source);
    const std::shared_ptr<const TCellSource>& CellSource() const { return cells_.Source(); }
    // The source gained rows or columns (a table filling while it is read): shows them,
    // keeping the current cell, selection and scroll position.
    void CellSourceGrew();
    // Empties every cell of the block; an emptied large block costs no text per cell.
    void ClearCells(const TGridRect& Block);
    // Rows First + i take the rows Order[i] held (a permutation of First..First+n-1).
    void PermuteRows(int First, const std::vector<int>& Order);
    // The same with the new order given as logical rows (TGridCells::SetLogicalOrder).
    void SetLogicalOrder(int First, const std::vector<int>& Order);
    // Shows only the rows whose logical row (CellStore().LogicalRow) has Keep set, in the
    // current order; the fixed rows always stay. RowCount becomes the rows shown; the first
    // row is current and every row gets the default height, as after a sort.
    void SetRowFilter(std::vector<char> Keep);
    // Every row again, in the current order.
    void ClearRowFilter();
    bool RowsFiltered() const { return cells_.RowsFiltered(); }
    const std::vector<char>& RowFilter() const { return cells_.RowFilter(); }
    // Rows shown and hidden.
    int AllRowCount() const { return cells_.AllRowCount(); }
    // The cells' storage, for what they cost.
    const TGridCells& CellStore() const { return cells_; }
    // The rows' order and filter live in Order from now on (see TGridCells::ShareRowOrder).
    void ShareRowOrder(std::shared_ptr<TRowOrder> Order) { cells_.ShareRowOrder(std::move(Order)); }

    int ColCount() const { return cols_.Count(); }
    void SetColCount(int n);
    int RowCount() const { return rows_.Count(); }
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);

    int ColWidths(int c) const { return cols_.Size(c); }
    void SetColWidths(int c, int w);
    int RowHeights(int r) const { return rows_.Size(r); }
    void SetRowHeights(int r, int h);
    int DefaultColWidth() const { return cols_.DefaultSize(); }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return rows_.DefaultSize(); }
    // Counts the times every row went back to the default height, so work on row heights
    // that spans several events can tell its rows were reset meanwhile.
    unsigned RowHeightResets() const { return rowResets_; }
    // Gives every row, fixed ones included, the new height.
    void SetDefaultRowHeight(int h);

    int Col() const { return col_; }
    void SetCol(int c);
    int Row() const { return row_; }
    void SetRow(int r);
    // Makes (c, r) current after the selection check; scrolls it into view.
    void FocusCell(int c, int r, bool moveAnchor = true);
    int TopRow() const { return topRow_; }
    void SetTopRow(int r);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int c);
    // Scrollable rows and columns fully visible from TopRow / LeftCol.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    TGridRect Selection() const { return selection_; }
    // Anchor at the top-left corner, current cell at the bottom-right; the view stays.
    void SetSelection(const TGridRect& r);

    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions o);
    bool HasOption(TGridOption o) const { return (options_ & GridOpt(o)) != 0; }

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool DefaultDrawing() const { return defaultDrawing_; }
    void SetDefaultDrawing(bool on) { defaultDrawing_ = on; }
    // Physically mirrored layout: column 0 at the right.
    bool UseRightToLeftAlignment() const { return layoutDirection() == Qt::RightToLeft; }

    // Client point to cell; -1 for no cell.
    void MouseToCell(int x, int y, int& c, int& r) const;
    // Physical rectangle of a visible cell (right and bottom just outside); empty when hidden.
    TRect CellRect(int c, int r) const;
    // Drawing in progress: the painter of the viewport, else null.
    QPainter* Painter() const { return painter_; }
    TGridState GridState() const { return state_; }

    // Defers layout updates and change notifications during bulk edits (nestable).
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    void InvalidateCell(int c, int r);
    void InvalidateRow(int r);
    void InvalidateCol(int c);
    void InvalidateGrid();

    // Removes row r (cells and height); RowCount decreases by one.
    void DeleteRow(int r);
    // Moves row from to position to, rows between shift by one; raises OnRowMoved.
    void MoveRow(int from, int to);
    void MoveColumn(int from, int to);

    // Hidden columns (StringGridColumns.cpp), named by logical column (the cell source's):
    // a hidden column is out of the grid, so ColCount and every visual column index count
    // only the columns shown. Hides exactly those of Logical that are not fixed and shows
    // every other; a column shown again returns to its place among the others, at its
    // width. The current cell stays, or goes to the nearest column shown; a selection
    // shrinks to it. A new source or column count forgets the hidden columns.
    void SetHiddenColumns(const std::vector<int>& Logical);
    std::vector<int> HiddenColumns() const { return hiddenCols_.List(); }
    bool ColumnHidden(int Logical) const { return hiddenCols_.Hidden(Logical); }
    int LogicalCol(int c) const { return cells_.LogicalCol(c); }
    // The visual column showing logical column Logical; -1 when it is hidden or unknown.
    int VisualCol(int Logical) const;

    // Events; called only when assigned.
    std::function<void(TStringGrid*, int, int, const TRect&, TGridDrawState)> OnDrawCell;
    std::function<void(TStringGrid*, int, int, bool&)> OnSelectCell;
    std::function<void(TStringGrid*, int, int, QString&)> OnGetEditText;
    std::function<void(TStringGrid*, int, int, const QString&)> OnSetEditText;
    std::function<void(TStringGrid*, Qt::KeyboardModifiers, int, int)> OnMouseMove;
    // Told after an operation stopped because memory ran out ("copy the selection", ...).
    std::function<void(TStringGrid*, const std::u16string& operation)> OnOutOfMemory;
    std::function<void(TStringGrid*, int&, Qt::KeyboardModifiers)> OnKeyUp;
    std::function<void(TStringGrid*)> OnDblClick;
    std::function<void(TStringGrid*, int, int)> OnRowMoved, OnColumnMoved;
    std::function<void(TStringGrid*, int)> OnRowDeleted;
    std::function<void(TStringGrid*, Qt::KeyboardModifiers, int, const QPoint&, bool&)> OnMouseWheel;

protected:
    // Tells OnOutOfMemory from the event loop, once the failed operation has let go of its memory.
    void ReportOutOfMemory(const char16_t* operation);
    // Overridable steps. Key handlers receive a key code that a handler may set to 0.
    virtual void DrawCell(int c, int r, const TRect& rect, TGridDrawState state);
    virtual bool SelectCell(int c, int r);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    // Rows are about to be sorted, filtered or shown again: what stands on a cell goes now.
    virtual void RowsAboutToMove() {}
    virtual void RowMoved(int from, int to);
    virtual void ColumnMoved(int from, int to);
    virtual QString GetEditText(int c, int r);
    virtual void SetEditText(int c, int r, const QString& value);
    virtual void CalcSizingState(int x, int y, TGridState& state, int& index);
    virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void KeyUp(int& key, Qt::KeyboardModifiers shift);
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual void DblClick();
    // Wheel turned by delta (120 per notch, positive away from the user); true when handled.
    virtual bool DoMouseWheel(Qt::KeyboardModifiers shift, int delta, const QPoint& pos);
    virtual void DoEnter();
    virtual void DoExit();
    // Around the cells of one paint: a subclass attaches its canvas here.
    virtual void BeginPaintCells(QPainter& painter);
    virtual void EndPaintCells();

    void paintEvent(QPaintEvent* e) override;
    void PaintCells(QPaintEvent* e);
    void PaintFailed();
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;

    int ClientWidth() const;
    int ClientHeight() const;

private:
    int ColLine(int c) const;
    int RowLine(int r) const;
    std::int64_t ColPos(int c) const;  // logical start of column c without scrolling
    std::int64_t RowPos(int r) const;
    int FixedWidth() const;
    int FixedHeight() const;
    int LogicalX(int x) const;           // physical client x to logical (mirrored in RTL)
    bool CellLogicalRect(int c, int r, TRect& out) const;
    int ColAtLogicalX(int x) const;
    int RowAtY(int y) const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void UpdateScrollBars();
    void ScrollInView(int c, int r);
    void MoveCurrent(int c, int r, bool moveAnchor, bool show);
    void ExtendSelection(int c, int r);
    void InvalidateRect(const TGridRect& g);
    void SizesChanged(bool rowsChanged);
    void DrawGridLines(QPainter& p, int lastCol, int lastRow);

    TGridCells cells_;
    THiddenColumns hiddenCols_;
    TSectionSizes cols_, rows_;
    unsigned rowResets_ = 0;
    int fixedCols_ = 1, fixedRows_ = 1;
    int col_ = 1, row_ = 1, topRow_ = 1, leftCol_ = 1;
    TGridRect selection_{1, 1, 1, 1};
    int anchorCol_ = 1, anchorRow_ = 1;
    TGridOptions options_;
    TColor color_ = clWindow;
    bool defaultDrawing_ = true;
    QPainter* painter_ = nullptr;
    bool paintFailed_ = false;  // the last paint ran out of memory and has been reported
    bool syncingScroll_ = false;
    TKeysDown keysDown_;  // a key-up step only for keys pressed here
    int updating_ = 0;
    bool pendingSizes_ = false, pendingCols_ = false, pendingRows_ = false;

    // Mouse drag state.
    TGridState state_ = TGridState::gsNormal;
    int sizingIndex_ = -1, sizingStart_ = 0, sizingOrigSize_ = 0;
    int moveFrom_ = -1, moveTo_ = -1;
};
