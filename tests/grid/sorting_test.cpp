// Sorting by a click near the right edge of a column header.
#include "tests/grid/grid_interaction_fixture.h"

namespace {

// Column 1 holds distinct letters and column 2 numbers that order differently as text and as
// value. Column 0 gets the starting row numbers so moved rows can be traced, and row 3 is made 40
// high so a sort's height reset shows.
class HeaderSort : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid->SetAllowSorting(true);
        FillColumn(1, {"b", "c", "a", "e", "d"});
        FillColumn(2, {"2", "10", "9", "1,000", "999"});
        for (int r = 1; r < 6; ++r) grid->SetCells(0, r, QString::number(r));
        grid->SetRowHeights(3, 40);
    }
};

TEST_F(HeaderSort, ClickZonesAndDirection) {
    struct Step {
        QPoint Where;
        Qt::MouseButton Button;
        std::vector<QString> Col1;
        int SortedCol;
    };
    const std::vector<QString> before = {"b", "c", "a", "e", "d"};
    const std::vector<QString> up = {"a", "b", "c", "d", "e"};
    const std::vector<QString> down = {"e", "d", "c", "b", "a"};
    // Steps share state and run in order. A second click on the sorted header reverses, a third
    // goes back to ascending, and misses leave both the data and SortedCol as they were.
    const std::vector<Step> steps = {
        {At(1, 0), Qt::LeftButton, before, -1},            // middle of a wide header: nothing
        {At(0, 0), Qt::LeftButton, before, -1},            // the row-number header never sorts
        {At(1, 2), Qt::LeftButton, before, -1},            // a data cell
        {FromRight(1, 0, 5), Qt::LeftButton, up, 1},       // within 20 px of the right edge
        {FromRight(1, 0, 19), Qt::LeftButton, down, 1},    // same header again: descending
        {FromRight(1, 0, 8), Qt::RightButton, up, 1},      // any button; third click ascending
        {FromRight(1, 0, 25), Qt::LeftButton, up, 1},      // just outside the zone
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        Click(steps[i].Where, steps[i].Button);
        EXPECT_EQ(Column(1), steps[i].Col1) << "step " << i;
        EXPECT_EQ(grid->SortedCol, steps[i].SortedCol) << "step " << i;
    }
    // Another header starts ascending; rows move whole; numbers compare as numbers.
    SortDescending = true;
    Click(FromRight(2, 0, 6));
    EXPECT_EQ(Column(2), (std::vector<QString>{"2", "9", "10", "999", "1,000"}));
    // Rows move whole: the values 2, 9, 10, 999, 1,000 sat in the rows of b, a, c, d, e.
    EXPECT_EQ(Column(1), (std::vector<QString>{"b", "a", "c", "d", "e"}));
    EXPECT_FALSE(SortDescending);
}

TEST_F(HeaderSort, AfterASortTheFirstDataRowIsCurrentAndRowsHaveTheDefaultHeight) {
    grid->SetCol(3);
    grid->SetRow(4);
    std::vector<std::pair<int, bool>> events;
    // BeforeSort and AfterSort each get the column and direction, and the sender is the grid.
    grid->BeforeSort = [&](QObject* s, int c, bool asc, bool&) { EXPECT_EQ(s, grid); events.push_back({c, asc}); };
    grid->AfterSort = [&](QObject*, int c, bool asc, bool&) { events.push_back({c, asc}); };
    Click(FromRight(1, 0, 6));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 3);
    for (int r = 0; r < grid->RowCount(); ++r) EXPECT_EQ(grid->RowHeights(r), grid->DefaultRowHeight()) << r;
    // Row 3 held "a", so its row number text now leads.
    EXPECT_EQ(grid->Cells(0, 1), "3");  // the fixed column moves with its row
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{1, true}, {1, true}}));
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HeaderSort, CancelledOrSingleRowSortsNothingButMovesTheMarks) {
    int after = 0;
    grid->BeforeSort = [&](QObject*, int, bool, bool& cancel) { cancel = true; };
    grid->AfterSort = [&](QObject*, int, bool, bool&) { ++after; };
    // BeforeSort sets cancel, so no rows move and AfterSort stays silent, yet SortedCol follows
    // the click.
    Click(FromRight(1, 0, 6));
    EXPECT_EQ(Column(1), (std::vector<QString>{"b", "c", "a", "e", "d"}));
    EXPECT_EQ(grid->SortedCol, 1);
    EXPECT_EQ(after, 0);

    grid->BeforeSort = nullptr;
    // With one data row the sort is skipped as well, again without AfterSort, but SortedCol still
    // moves.
    grid->SetRowCount(2);
    Click(FromRight(2, 0, 6));
    EXPECT_EQ(grid->SortedCol, 2);
    EXPECT_EQ(after, 0);
}

TEST_F(HeaderSort, ReleaseAfterDraggingAColumnBorderDoesNotSort) {
    const TRect h = grid->CellRect(1, 0);
    // One pixel left of the right edge lies in the sort zone, so only the drag in between keeps
    // this release from sorting.
    const QPoint border(h.Right - 1, (h.Top + h.Bottom) / 2);
    const QPoint end(border.x() + 30, border.y());
    QTest::mousePress(Surface(), Qt::LeftButton, {}, border);
    QTest::mouseMove(Surface(), QPoint(border.x() + 15, border.y()));
    QTest::mouseMove(Surface(), end);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, end);
    EXPECT_GT(grid->ColWidths(1), 100);
    EXPECT_EQ(Column(1), (std::vector<QString>{"b", "c", "a", "e", "d"}));
    EXPECT_EQ(grid->SortedCol, -1);
}

}  // namespace
