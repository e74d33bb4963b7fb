// Rows added, removed and inserted by keys; reading direction; the wheel zoom.
#include "tests/grid/grid_interaction_fixture.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace {

class Keys : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(1, r, QStringLiteral("r%1").arg(r));
    }
};

// Row 5 is the last of the six rows. Without AutoRowIncrement, Down there neither adds a row nor
// moves the cursor. With it, one row is appended, becomes current, and is left empty rather than
// taking "r6".
TEST_F(Keys, DownOnTheLastRowAppendsARowOnlyWithAutoRowIncrement) {
    grid->SetRow(5);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Row(), 5);
    grid->AutoRowIncrement = true;
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(grid->Cells(1, 6), "");
}

// The first Ctrl+Delete, with AllowRowDelete off, is ignored and raises no event, which is why the
// log holds only one pair. The second removes row 2 ("r2"), with BeforeRowDelete and then
// AfterRowDelete each called once with that row number.
TEST_F(Keys, CtrlDeleteRemovesTheCurrentRowWithItsEvents) {
    std::vector<QString> log;
    grid->BeforeRowDelete = [&](QObject*, int r, bool&) { log.push_back(QStringLiteral("before %1").arg(r)); };
    grid->AfterRowDelete = [&](QObject*, int r) { log.push_back(QStringLiteral("after %1").arg(r)); };
    grid->SetRow(2);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 6);  // not allowed
    grid->AllowRowDelete = true;
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(Column(1), (std::vector<QString>{"r1", "r3", "r4", "r5"}));
    EXPECT_EQ(grid->Row(), 2);  // the row below moved up into place
    EXPECT_EQ(log, (std::vector<QString>{"before 2", "after 2"}));

    // A BeforeRowDelete handler that clears accept vetoes the removal, so the count stays at 5.
    grid->BeforeRowDelete = [](QObject*, int, bool& accept) { accept = false; };
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 5);
}

// With row 0 and a single data row, Ctrl+Delete clears that row's cells in columns 0 and 1 instead
// of removing it, so RowCount stays 2.
TEST_F(Keys, TheOnlyDataRowIsEmptiedNotRemoved) {
    grid->AllowRowDelete = true;
    grid->SetRowCount(2);
    grid->SetCells(0, 1, QStringLiteral("1"));
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(0, 1), "");
    EXPECT_EQ(grid->Cells(1, 1), "");
}

// Shift-click from (1,3) to (2,4) selects columns 1 to 2 of rows 3 to 4 and leaves row 4 current.
// Ctrl+Shift+Delete then empties the selected cells ("r3" and the "x") and removes row 4, so
// column 1 reads r1, r2, "", r5.
TEST_F(Keys, ShiftCtrlDeleteEmptiesTheSelectionThenRemovesTheRow) {
    grid->AllowRowDelete = true;
    grid->SetCells(2, 4, QStringLiteral("x"));
    Click(At(1, 3));
    Click(At(2, 4), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(grid->Selection(), (TGridRect{1, 3, 2, 4}));
    ASSERT_EQ(grid->Row(), 4);
    Key(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Column(1), (std::vector<QString>{"r1", "r2", "", "r5"}));
    EXPECT_EQ(grid->Cells(2, 4), "");
}

// Ten rows with r1 to r9 in column 1, and row 3 made 30 high. Alt+Insert does nothing until
// AllowRowInsert is set. After that it puts an empty row at the current row 3 and pushes r3 to r9
// down one place, which gives 11 rows.
TEST_F(Keys, AltInsertInsertsAnEmptyRowAtTheCurrentRow) {
    grid->SetRowCount(10);
    for (int r = 1; r < 10; ++r) grid->SetCells(1, r, QStringLiteral("r%1").arg(r));
    grid->SetRowHeights(3, 30);
    std::vector<std::pair<int, int>> moves;
    grid->OnRowMoved = [&](TStringGrid*, int from, int to) { moves.push_back({from, to}); };
    int afterRow = -1;
    grid->AfterRowInsert = [&](QObject*, int r) { afterRow = r; };
    grid->SetRow(3);
    Key(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(grid->RowCount(), 10);  // not allowed
    grid->AllowRowInsert = true;
    Key(Qt::Key_Insert, Qt::AltModifier);
    ASSERT_EQ(grid->RowCount(), 11);
    EXPECT_EQ(Column(1), (std::vector<QString>{"r1", "r2", "", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(afterRow, 3);
    EXPECT_EQ(grid->RowHeights(3), 30);  // heights stay in place
    // Seven OnRowMoved calls, one for each place between 10 and 3, and the first moves row 10 to
    // row 9.
    EXPECT_EQ(moves.size(), 7u);
    EXPECT_EQ(moves.front(), (std::pair<int, int>{10, 9}));
}

// Shift or Control pressed while all three of Ctrl, Alt and Shift are held toggles RightToLeft.
// The last press holds only Ctrl and Shift and leaves it unchanged.
TEST_F(Keys, CtrlAltShiftSwitchesTheReadingDirection) {
    EXPECT_FALSE(grid->RightToLeft());
    Key(Qt::Key_Shift, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(grid->RightToLeft());
    Key(Qt::Key_Control, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(grid->RightToLeft());
    Key(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(grid->RightToLeft());
}

// Sends a synthetic QWheelEvent to w at p, with the delta on the vertical axis unless horizontal
// is set, and with no pixel delta, no button and the given modifiers. In Qt's angleDelta units,
// 120 is one standard notch.
void Wheel(QWidget* w, const QPoint& p, int delta, Qt::KeyboardModifiers m, bool horizontal = false) {
    const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), angle, Qt::NoButton, m, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Twenty notches down with Ctrl bring the font to 6 and stop there. Twenty notches up with Alt
// stop at 18. The default row height follows the font as the height of "|" plus 10. Row 5, which
// was set to 50, is reset to that default as well.
TEST_F(Keys, CtrlOrAltWheelZoomsBetweenSixAndEighteenPoints) {
    grid->SetRowCount(200);
    grid->SetRowHeights(5, 50);
    const QPoint p = At(1, 2);
    int resizes = 0;
    grid->OnRowResize = [&](QObject*) { ++resizes; };
    for (int i = 0; i < 20; ++i) Wheel(Surface(), p, -120, Qt::ControlModifier);
    EXPECT_EQ(grid->Font().Size(), 6);
    const int smallRow = grid->DefaultRowHeight();
    TCanvas measure;
    measure.Font = grid->Font();
    EXPECT_EQ(smallRow, measure.TextHeight(QStringLiteral("|")) + 10);
    EXPECT_EQ(grid->RowHeights(5), smallRow);
    EXPECT_EQ(resizes, 2);  // 8 -> 7 -> 6, then no more changes
    EXPECT_EQ(grid->TopRow(), 1);  // zooming does not scroll

    for (int i = 0; i < 20; ++i) Wheel(Surface(), p, 120, Qt::AltModifier);
    EXPECT_EQ(grid->Font().Size(), 18);
    EXPECT_GT(grid->DefaultRowHeight(), smallRow);

    Wheel(Surface(), p, -120, {});  // without Ctrl or Alt the wheel scrolls
    EXPECT_EQ(grid->Font().Size(), 18);
}

// X11 turns a vertical turn of the wheel with Alt held into a horizontal one.
TEST_F(Keys, AltWheelDeliveredHorizontallyStillZooms) {
    // Each notch moves the size by exactly one point. Down once gives before − 1, and up twice
    // gives before + 1.
    const QPoint p = At(1, 2);
    const int before = grid->Font().Size();
    Wheel(Surface(), p, -120, Qt::AltModifier, true);
    EXPECT_EQ(grid->Font().Size(), before - 1);
    Wheel(Surface(), p, 120, Qt::AltModifier, true);
    Wheel(Surface(), p, 120, Qt::AltModifier, true);
    EXPECT_EQ(grid->Font().Size(), before + 1);
    Wheel(Surface(), p, 120, {}, true);  // a plain horizontal wheel never zooms
    EXPECT_EQ(grid->Font().Size(), before + 1);
}

}  // namespace

namespace {

// The viewer's table: options 767, sorting, row numbers, a read-only editor, no paste.
class ViewerConfiguration : public GridFixture {
protected:
    // The editor is allowed but read-only. Column 1 gets 'f' − r, so "e" at row 1 down to "a" at
    // row 5, which a sort reverses. Column 2 gets "<i>1" to "<i>5".
    void SetUp() override {
        GridFixture::SetUp();
        grid->SetOptions(767);
        grid->SetAllowSorting(true);
        grid->SetAutoRowNumber(true);
        grid->AllowEdit = true;
        grid->Editor()->setReadOnly(true);
        for (int r = 1; r < 6; ++r) {
            grid->SetCells(1, r, QString(QChar('f' - r)));
            grid->SetCells(2, r, QStringLiteral("<i>%1").arg(r));
        }
        // The clipboard holds "x", so any paste would show up in the checked cells.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        grid->setFocus();
    }
};

// Row 5 is the last row, so Down, insert and delete would all act there. Under this setup none of
// Ctrl+V, Shift+Insert, Ctrl+Delete, Alt+Insert or Down changes the row count or column 1.
TEST_F(ViewerConfiguration, KeysThatChangeNothingLeaveTheTableAsItWas) {
    grid->SetRow(5);
    for (auto [key, mods] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
             {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Insert, Qt::AltModifier}, {Qt::Key_Down, {}}}) {
        Key(key, mods);
        EXPECT_EQ(grid->RowCount(), 6);
        EXPECT_EQ(Column(1), (std::vector<QString>{"e", "d", "c", "b", "a"}));
    }
}

// The header click sorts column 1 ascending. The copy leaves out column 0 and joins cells with
// tabs and rows with CRLF, with no break after the last row. Column 2's "<i>5" comes out as 5.
// Typing into the read-only editor and pressing Return closes it and leaves the cell as it was.
TEST_F(ViewerConfiguration, SortSelectAllCopyAndReadOnlyEditorWork) {
    Click(FromRight(1, 0, 8));
    EXPECT_EQ(Column(1), (std::vector<QString>{"a", "b", "c", "d", "e"}));
    Key(Qt::Key_A, Qt::ControlModifier);
    QKeyEvent copyKey(QEvent::KeyPress, Qt::Key_Copy, Qt::NoModifier);  // the keyboard's Copy key
    QApplication::sendEvent(grid, &copyKey);
    EXPECT_EQ(ClipboardText(), "H1\tH2\tH3\r\na\t5\t\r\nb\t4\t\r\nc\t3\t\r\nd\t2\t\r\ne\t1\t");
    grid->SetCol(2);
    grid->SetRow(1);
    Key(Qt::Key_Return);
    ASSERT_FALSE(grid->Editor()->isHidden());
    EXPECT_EQ(grid->Editor()->Text(), "<i>5");
    QTest::keyClicks(grid->Editor(), QStringLiteral("typed"));
    Key(grid->Editor(), Qt::Key_Return);
    EXPECT_TRUE(grid->Editor()->isHidden());
    EXPECT_EQ(grid->Cells(2, 1), "<i>5");
}

}  // namespace
