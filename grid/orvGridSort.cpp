// Sorting the grid by a click near the right edge of a column header.
#include "grid/orvGrid.h"
#include "platform/QtText.h"
#include "grid/uGridSort.h"
#include "grid/SortJob.h"
#include "grid/SortTexts.h"

#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

// The user's short date format, taken once from the system locale.
void EnsureDateFormat() {
    if (DateFormatWasSet()) return;
    const QLocale locale = QLocale::system();
    const QString fmt = locale.dateFormat(QLocale::ShortFormat);
    TDateFormat f;
    f.ShortDateFormat = fmt.toStdU16String();
    f.DateSeparator = u'/';
    for (QChar c : fmt)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace()) {
            f.DateSeparator = char16_t(c.unicode());
            break;
        }
    f.CurrentYear = QDate::currentDate().year();
    SetDateFormat(f);
}

// Hourglass for as long as the object lives, also when an error leaves the scope.
struct TBusyCursor {
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Sorts every row, hidden ones too: the filter is lifted for the sort and put back on the
// rows in their new order, also when the sort fails.
class TFilterLifted {
public:
    explicit TFilterLifted(TStringGrid& grid) : Grid(grid), On(grid.RowsFiltered()) {
        if (!On) return;
        Keep = Grid.RowFilter();
        Grid.ClearRowFilter();
    }
    ~TFilterLifted() {
        if (On) Grid.SetRowFilter(std::move(Keep));
    }

private:
    TStringGrid& Grid;
    bool On;
    std::vector<char> Keep;
};

}  // namespace

void SortGridRows(TStringGrid& Grid, int ACol, bool Ascending) {
    TBusyCursor busy;
    EnsureDateFormat();
    TFilterLifted lifted(Grid);
    const int fixed = Grid.FixedRows(), count = Grid.RowCount();
    if (count - fixed < 1) return;
    const TSortTexts texts(std::size_t(count - fixed), [&](std::size_t i, std::u16string& scratch) {
        return Grid.CellText(ACol, fixed + int(i), scratch);
    });
    const std::vector<int> order = SortRowOrder(fixed, texts.Views(), Ascending);
    // Every row back to the default height; rows only move after the order is known.
    Grid.SetDefaultRowHeight(Grid.DefaultRowHeight());
    Grid.PermuteRows(fixed, order);
    Grid.SetRow(fixed);
}

void TOrvGrid::SortByColumn(int ACol) {
    if (AllRowCount() - FixedRows() < 2) return;
    if (sortJob_) return;  // one sort at a time
    bool Cancel = false;
    const bool ascending = !SortDescending;
    if (BeforeSort) BeforeSort(this, ACol, ascending, Cancel);
    if (Cancel) return;
    if (SortInBackground && CellStore().SourceOnly()) {
        StartBackgroundSort(ACol, ascending);
        return;
    }
    const bool hadFocus = hasFocus();
    setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A failed sort leaves the rows as they were (they move only once the order is known).
    bool outOfMemory = false;
    try {
        SortGridRows(*this, ACol, ascending);
        if (AfterSort) AfterSort(this, ACol, ascending, Cancel);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const std::length_error&) {
        outOfMemory = true;
    } catch (...) {
    }
    setEnabled(true);
    if (hadFocus) setFocus();  // disabling took the focus away
    InvalidateGrid();
    viewport()->repaint();
    QGuiApplication::restoreOverrideCursor();
    if (outOfMemory) ReportOutOfMemory(u"sort the table");
}

void TOrvGrid::StartBackgroundSort(int ACol, bool ascending) {
    EnsureDateFormat();  // read here: the sort's thread must not ask the locale
    const int fixed = FixedRows();
    // The rows are read as they stand now; nothing moves them until the order comes back.
    auto job = std::make_unique<TSortJob>(CellSource(), CellStore().LogicalCol(ACol), CellStore().AllLogicalRows(fixed),
                                          fixed, ascending);
    sortHadFocus_ = hasFocus();
    setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    sortJob_ = std::move(job);
    sortCol_ = ACol;
    sortAscending_ = ascending;
    if (!sortTimer_) {
        sortTimer_ = new QTimer(this);
        sortTimer_->setSingleShot(true);
        connect(sortTimer_, &QTimer::timeout, this, [this] { LookAtSort(); });
    }
    sortTimer_->start(5);
}

void TOrvGrid::LookAtSort() {
    if (!sortJob_) return;
    if (!sortJob_->Finished()) {
        sortTimer_->start(5);
        return;
    }
    std::vector<int> order = sortJob_->TakeLogicalOrder();
    bool outOfMemory = sortJob_->OutOfMemory();
    sortJob_.reset();
    if (!order.empty()) {
        // A failed move leaves the rows as they were (they move only once the order is known).
        try {
            TFilterLifted lifted(*this);
            // Every row back to the default height; rows only move after the order is known.
            SetDefaultRowHeight(DefaultRowHeight());
            SetLogicalOrder(FixedRows(), order);
            SetRow(FixedRows());
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (const std::length_error&) {
            outOfMemory = true;
        }
        bool cancel = false;
        if (!outOfMemory && AfterSort) AfterSort(this, sortCol_, sortAscending_, cancel);
    }
    setEnabled(true);
    if (sortHadFocus_) setFocus();  // disabling took the focus away
    InvalidateGrid();
    QGuiApplication::restoreOverrideCursor();
    emit SortEnded();
    if (outOfMemory) ReportOutOfMemory(u"sort the table");
}

void TOrvGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    SetOptions(Options() & ~GridOpt(goEditing));
    TStringGrid::MouseUp(button, shift, x, y);
    if (!AllowSorting()) return;
    if (LastSizingState == TGridState::gsColSizing) return;  // the end of a column resize
    int c = -1, r = -1;
    MouseToCell(x, y, c, r);
    if (!(FixedRows() > 0 && r >= 0 && r < FixedRows() && c >= FixedCols())) return;
    int c2 = -1, r2 = -1;
    MouseToCell(x + 20, y, c2, r2);
    if (c2 == c) return;  // not within the last 20 pixels of the header
    SortDescending = SortedCol == c ? !SortDescending : false;
    SortedCol = c;
    InvalidateGrid();  // the sort marks follow the clicked column, sorted or not
    SortByColumn(c);
    if (isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus) setFocus();
}
