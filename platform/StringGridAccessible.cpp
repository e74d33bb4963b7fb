/*
 * Presents a TStringGrid to Qt's accessibility as a table whose children are all its cells, header
 * cells included, numbered row by row. The factory that InstallStringGridAccessibility registers
 * builds a TGridAccessible for each grid. That object creates a TGridCellAccessible per cell only
 * when asked, registers it with QAccessible and caches its id in a hash keyed by (row, column).
 * The hash is emptied all at once when it reaches kKeptCells, on a model change and on
 * destruction. Cells keep only a guarded pointer and their coordinates, and read text, geometry,
 * selection and focus from the grid each time. NotifyGridFocus uses the same row-major child
 * numbering as child().
 */
#include "platform/StringGridAccessible.h"
#include "platform/StringGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

#include <algorithm>
#include <climits>
#include <mutex>

namespace {

// A screen reader reads a cell aloud: past this, a memory's longest texts are cut.
constexpr int kSpokenTextLimit = 32768;
// Cells whose interfaces are kept before they are all dropped: a long walk through a
// million rows must not keep one object per cell it passed.
constexpr int kKeptCells = 4096;
// A selection of a whole memory is reported by its first cells only.
constexpr int kListedSelectedCells = 1024;

class TGridAccessible;

class TGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TGridCellAccessible(TStringGrid* grid, int col, int row) : Grid(grid), C(col), R(row) {}

    // Only upper bounds are checked, because Cell never creates a cell with a negative column or
    // row. Once the grid is destroyed, Grid turns null and the cell reports itself invalid.
    bool isValid() const override { return Grid && C < Grid->ColCount() && R < Grid->RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Grid ? Grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        QString s = Grid->Cells(C, R);
        // Long texts are cut and given an ellipsis. For example, a 40000-character cell is read as
        // its first 32768 characters plus one ellipsis character, 32769 in all.
        if (s.size() > kSpokenTextLimit) s = s.left(kSpokenTextLimit) + QChar(0x2026);
        return s;
    }
    void setText(QAccessible::Text, const QString&) override {}
    // CellRect is in viewport coordinates and empty for a cell scrolled out of view. The result is
    // mapped through the viewport to screen coordinates, as the accessibility interface expects.
    QRect rect() const override {
        if (!isValid()) return {};
        const TRect r = Grid->CellRect(C, R);
        if (r.Width() <= 0 || r.Height() <= 0) return {};
        return QRect(Grid->viewport()->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
    }
    // A corner cell, which lies in both a fixed row and a fixed column, is a plain Cell. Only a
    // cell in exactly one fixed band counts as a header.
    QAccessible::Role role() const override {
        if (!Grid) return QAccessible::Cell;
        const bool fixedRow = R < Grid->FixedRows(), fixedCol = C < Grid->FixedCols();
        if (fixedRow && !fixedCol) return QAccessible::ColumnHeader;
        if (fixedCol && !fixedRow) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    // Header cells get no selectable, focusable or selected flags. Every cell reports invisible
    // and offscreen while its rectangle is empty, that is, while it is scrolled out of view.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        if (R >= Grid->FixedRows() && C >= Grid->FixedCols()) {
            s.selectable = true;
            s.focusable = true;
            s.selected = isSelected();
            s.focused = Grid->hasFocus() && Grid->Col() == C && Grid->Row() == R;
            s.readOnly = true;
        }
        const QRect r = rect();
        s.invisible = r.isEmpty();
        s.offscreen = r.isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // The selection rectangle is inclusive on all four sides.
    bool isSelected() const override {
        if (!isValid()) return false;
        const TGridRect s = Grid->Selection();
        return C >= s.Left && C <= s.Right && R >= s.Top && R <= s.Bottom;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    // Indices count the data cells only, as the table interface does.
    int columnIndex() const override { return Grid ? C - Grid->FixedCols() : -1; }
    // Header cells get negative indices. For example, with one fixed column, column 0 has
    // columnIndex -1.
    int rowIndex() const override { return Grid ? R - Grid->FixedRows() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Becomes null when the grid is destroyed, so a cell that outlives its grid answers as invalid
    // or empty.
    QPointer<TStringGrid> Grid;
    int C, R;
};

class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TGridAccessible(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~TGridAccessible() override { DropCells(); }

    TStringGrid* Grid() const { return static_cast<TStringGrid*>(widget()); }

    // Every cell, the fixed ones first in their rows: child I is row I / ColCount, column I % ColCount.
    QAccessibleInterface* Cell(int col, int row) const {
        // Out-of-range coordinates, including the -1 that MouseToCell gives for no cell, yield
        // null. On a cache miss with 4096 ids kept, every cached cell is dropped before the new
        // one is registered. This bounds memory during a long walk through the grid.
        TStringGrid* g = Grid();
        if (col < 0 || row < 0 || col >= g->ColCount() || row >= g->RowCount()) return nullptr;
        const QPair<int, int> key(row, col);
        if (const auto it = Cells.constFind(key); it != Cells.constEnd())
            return QAccessible::accessibleInterface(*it);
        if (Cells.size() >= kKeptCells) DropCells();
        auto* cell = new TGridCellAccessible(g, col, row);
        Cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // Deletes each registered interface through QAccessible, then empties the hash. The hash is
    // mutable so that const lookups can fill and flush it.
    void DropCells() const {
        for (const QAccessible::Id id : std::as_const(Cells)) QAccessible::deleteAccessibleInterface(id);
        Cells.clear();
    }

    // The product is computed in 64 bits and clamped. For example, 1,000,000 rows × 3,000 columns
    // = 3e9, which is reported as 2147483647.
    int childCount() const override {
        const long long n = (long long)Grid()->RowCount() * Grid()->ColCount();
        return int(std::min<long long>(n, INT_MAX));
    }
    // With 5 columns, index 12 is column 12 % 5 = 2 in row 12 / 5 = 2. An index past the last row
    // gives null through Cell.
    QAccessibleInterface* child(int index) const override {
        const int cols = Grid()->ColCount();
        if (index < 0 || cols <= 0) return nullptr;
        return Cell(index % cols, index / cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        // Only cells whose table is this interface are accepted. Their data indices get the fixed
        // counts added back to rebuild the row-major child index, which is -1 when it would exceed
        // INT_MAX.
        const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (!cell || cell->table() != this) return -1;
        const long long i = (long long)(cell->rowIndex() + Grid()->FixedRows()) * Grid()->ColCount() + cell->columnIndex() +
                            Grid()->FixedCols();
        return i > INT_MAX ? -1 : int(i);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        TStringGrid* g = Grid();
        // Screen coordinates go to viewport coordinates for MouseToCell. A point outside every
        // cell gives -1 and therefore no child.
        const QPoint p = g->viewport()->mapFromGlobal(QPoint(x, y));
        int c = -1, r = -1;
        g->MouseToCell(p.x(), p.y(), c, r);
        return Cell(c, r);
    }
    QAccessibleInterface* focusChild() const override {
        TStringGrid* g = Grid();
        // There is no focused child while the grid lacks keyboard focus.
        return g->hasFocus() ? Cell(g->Col(), g->Row()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The table interface speaks of data cells: the header row and column are not counted.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Data indices are shifted past the headers, so cellAt(0, 0) is grid cell (FixedCols,
        // FixedRows).
        return Cell(column + Grid()->FixedCols(), row + Grid()->FixedRows());
    }
    int rowCount() const override { return std::max(0, Grid()->RowCount() - Grid()->FixedRows()); }
    int columnCount() const override { return std::max(0, Grid()->ColCount() - Grid()->FixedCols()); }
    QString columnDescription(int column) const override {
        // The description is the text of row 0 in that column, or empty when the grid has no fixed
        // row.
        return Grid()->FixedRows() > 0 ? Grid()->Cells(column + Grid()->FixedCols(), 0) : QString();
    }
    QString rowDescription(int row) const override {
        // The description is the text of column 0 in that row, or empty when the grid has no fixed
        // column.
        return Grid()->FixedCols() > 0 ? Grid()->Cells(0, row + Grid()->FixedRows()) : QString();
    }
    int selectedCellCount() const override {
        const TGridRect s = Grid()->Selection();
        // The count covers the whole rectangle, computed in 64 bits and clamped to INT_MAX. It can
        // therefore exceed the number of cells selectedCells lists.
        const long long n = (long long)(s.Right - s.Left + 1) * (s.Bottom - s.Top + 1);
        return int(std::min<long long>(n, INT_MAX));
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const TGridRect s = Grid()->Selection();
        // Cells are listed row by row, and the list stops at 1024 entries.
        for (int r = s.Top; r <= s.Bottom && cells.size() < kListedSelectedCells; ++r)
            for (int c = s.Left; c <= s.Right && cells.size() < kListedSelectedCells; ++c) cells << Cell(c, r);
        return cells;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override {
        // A column is selected when the selection runs through all its rows.
        QList<int> columns;
        const TGridRect s = Grid()->Selection();
        // The selection must start at or above the first data row and reach the last row. Column
        // numbers are returned as data indices.
        if (s.Top <= Grid()->FixedRows() && s.Bottom >= Grid()->RowCount() - 1)
            for (int c = s.Left; c <= s.Right; ++c) columns << c - Grid()->FixedCols();
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        const TGridRect s = Grid()->Selection();
        // Full-width selections only. At most 1024 rows are listed, so selectedRowCount is capped
        // the same way.
        if (s.Left <= Grid()->FixedCols() && s.Right >= Grid()->ColCount() - 1)
            for (int r = s.Top; r <= s.Bottom && rows.size() < kListedSelectedCells; ++r) rows << r - Grid()->FixedRows();
        return rows;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override {
        const TGridRect s = Grid()->Selection();
        const int r = row + Grid()->FixedRows();
        // The row is tested against the rectangle directly rather than through the capped
        // selectedRows list. Rows beyond the first 1024 selected ones still answer true.
        return s.Left <= Grid()->FixedCols() && s.Right >= Grid()->ColCount() - 1 && r >= s.Top && r <= s.Bottom;
    }
    // The table is read-only to assistive technology: selection follows the keyboard and mouse.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Any table change forgets every cached cell interface; fresh ones are made on the next
    // request.
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

private:
    mutable QHash<QPair<int, int>, QAccessible::Id> Cells;
};

QList<QAccessibleInterface*> TGridCellAccessible::columnHeaderCells() const {
    QList<QAccessibleInterface*> cells;
    if (!Grid) return cells;
    // The grid's interface is a TGridAccessible because GridFactory makes one for every
    // TStringGrid. The list holds one cell per fixed row in this cell's column.
    auto* table = static_cast<TGridAccessible*>(QAccessible::queryAccessibleInterface(Grid));
    for (int r = 0; r < Grid->FixedRows(); ++r) cells << table->Cell(C, r);
    return cells;
}

QList<QAccessibleInterface*> TGridCellAccessible::rowHeaderCells() const {
    QList<QAccessibleInterface*> cells;
    if (!Grid) return cells;
    auto* table = static_cast<TGridAccessible*>(QAccessible::queryAccessibleInterface(Grid));
    // The list holds one cell per fixed column in this cell's row.
    for (int c = 0; c < Grid->FixedCols(); ++c) cells << table->Cell(c, R);
    return cells;
}

QAccessibleInterface* GridFactory(const QString&, QObject* object) {
    // Returns null for any other object, so Qt goes on to its other factories.
    if (auto* grid = qobject_cast<TStringGrid*>(object)) return new TGridAccessible(grid);
    return nullptr;
}

} // namespace

void InstallStringGridAccessibility() {
    static std::once_flag once;
    // std::call_once installs the factory a single time, however often and from however many
    // threads this is called.
    std::call_once(once, [] { QAccessible::installFactory(GridFactory); });
}

// Sent whether or not a screen reader listens, as Qt's own widgets do: Qt drops them when none does.
void NotifyGridFocus(QWidget* grid, int col, int row) {
    // Sent only while the grid has focus. Col and row are grid coordinates, header cells included,
    // so row 3, column 2 with 10 columns is child 32. An index past INT_MAX sends nothing.
    if (!grid->hasFocus()) return;
    auto* g = static_cast<TStringGrid*>(grid);
    const long long index = (long long)row * g->ColCount() + col;
    if (index > INT_MAX) return;
    QAccessibleEvent event(grid, QAccessible::Focus);
    event.setChild(int(index));
    QAccessible::updateAccessibility(&event);
}

void NotifyGridSelection(QWidget* grid) {
    // Names no child; a listener queries the table's selection afresh.
    QAccessibleEvent event(grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}
