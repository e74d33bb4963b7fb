/*
 * Drives TOrvGrid's layout and input through real Qt events: cell rectangles and hit testing with
 * MouseToCell, and keyboard and mouse moves of the current cell and selection. It also covers
 * scrolling by GotoRow, wheel and scroll bar over grids of up to a million rows, and resizing or
 * moving columns and rows by dragging. Each test builds its own grid with MakeGrid, column and row
 * counts first, and sends events to the viewport or the widget. Positions come from CellRect, and
 * LastSizingState reports whether a press began sizing.
 */
#include "tests/grid/GridTestSupport.h"
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Integer midpoint of a cell rectangle, clear of the grid lines on its edges.
QPoint Center(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

TEST(OrvGridGeometry, CellRectAndMouseToCellAgree) {
    auto g = MakeGrid(5, 5, 400, 200);
    // Each cell's Right and Bottom are its grid line, and the next cell starts one past it: column
    // 2 begins at 36 + 64 + 1 = 101, row 3 at 3 × 18 = 54.
    EXPECT_EQ(g->CellRect(0, 0), (TRect{0, 0, 35, 17}));
    EXPECT_EQ(g->CellRect(1, 1), (TRect{36, 18, 100, 35}));
    EXPECT_EQ(g->CellRect(2, 3), (TRect{101, 54, 165, 71}));
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) {
            int cc, rr;
            QPoint p = Center(g->CellRect(c, r));
            g->MouseToCell(p.x(), p.y(), cc, rr);
            EXPECT_EQ(std::pair(cc, rr), std::pair(c, r));
        }
    struct Case { int X, Y, C, R; } cases[] = {
        {35, 5, 0, 0},     // the grid line belongs to the cell before it
        {36, 5, 1, 0},
        {399, 5, -1, -1},  // right of the last column
        {50, 190, -1, -1}, // below the last row
    };
    for (auto& k : cases) {
        int cc, rr;
        g->MouseToCell(k.X, k.Y, cc, rr);
        EXPECT_EQ(std::pair(cc, rr), std::pair(k.C, k.R)) << k.X << "," << k.Y;
    }
}

// GotoRow makes the row current and scrolls it into the visible window; going back to row 5 puts
// it at the top.
TEST(OrvGridGeometry, GotoRowScrollsFarRowsIntoView) {
    auto g = MakeGrid(3, 100000, 300, 200);
    g->GotoRow(90000);
    EXPECT_EQ(g->Row(), 90000);
    EXPECT_LE(g->TopRow(), 90000);
    EXPECT_GE(g->TopRow() + g->VisibleRowCount() - 1, 90000);
    TRect r = g->CellRect(1, 90000);
    EXPECT_GT(r.Bottom, r.Top);
    EXPECT_LE(r.Bottom, 200);
    g->GotoRow(5);
    EXPECT_EQ(g->TopRow(), 5);
    // Fixed rows never scroll.
    EXPECT_EQ(g->CellRect(1, 0).Top, 0);
}

TEST(OrvGridGeometry, KeysMoveTheCurrentCellAndScroll) {
    auto g = MakeGrid(6, 200, 300, 200);
    g->setFocus();
    int page = g->VisibleRowCount();
    ASSERT_GT(page, 3);
    // Steps run in order from cell (1,1). Home and End stay in the row, PageDown moves one visible
    // page, and Ctrl+Home and Ctrl+End go to the first and last data cells. Up or Left at the
    // first data cell stay put.
    struct Step { int Key; Qt::KeyboardModifiers Mods; int Col, Row; } steps[] = {
        {Qt::Key_Down, {}, 1, 2},
        {Qt::Key_Right, {}, 2, 2},
        {Qt::Key_End, {}, 5, 2},
        {Qt::Key_Home, {}, 1, 2},
        {Qt::Key_PageDown, {}, 1, 2 + page},
        {Qt::Key_End, Qt::ControlModifier, 5, 199},
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
        {Qt::Key_Up, {}, 1, 1},
        {Qt::Key_Left, {}, 1, 1},
    };
    for (auto& s : steps) {
        QTest::keyClick(g->viewport(), Qt::Key(s.Key), s.Mods);
        EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(s.Col, s.Row)) << "key " << s.Key;
        EXPECT_LE(g->TopRow(), g->Row());
        EXPECT_GE(g->TopRow() + g->VisibleRowCount() - 1, g->Row());
    }
}

// The anchor stays at (1,1) while Shift+arrows move the other corner, and a plain arrow collapses
// the selection to the new cell. Only with goTabs does Tab leave the last column for column 1 of
// the next row, and Backtab returns.
TEST(OrvGridGeometry, ShiftExtendsTheSelectionAndTabsNeedTheirOption) {
    auto g = MakeGrid(5, 10);
    g->setFocus();
    QTest::keyClick(g->viewport(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(g->viewport(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 2, 2}));
    QTest::keyClick(g->viewport(), Qt::Key_Down);
    EXPECT_EQ(g->Selection(), (TGridRect{2, 3, 2, 3}));
    g->SetOptions(g->Options() | GridOpt(goTabs));
    g->FocusCell(4, 3);
    QTest::keyClick(g.get(), Qt::Key_Tab);
    EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(1, 4));
    QTest::keyClick(g.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(4, 3));
}

TEST(OrvGridGeometry, MouseSelectsCellsAndRanges) {
    auto g = MakeGrid(5, 10);
    QWidget* vp = g->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, Center(g->CellRect(3, 2)));
    EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(3, 2));
    // Shift-click stretches from the current cell, and the rectangle is normalised: corners (3,2)
    // and (1,4) give {1, 2, 3, 4}.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, Center(g->CellRect(1, 4)));
    EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 3, 4}));
    QTest::mousePress(vp, Qt::LeftButton, {}, Center(g->CellRect(2, 1)));
    QTest::mouseMove(vp, Center(g->CellRect(4, 3)));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Center(g->CellRect(4, 3)));
    EXPECT_EQ(g->Selection(), (TGridRect{2, 1, 4, 3}));
}

TEST(OrvGridGeometry, DraggingAColumnBorderSizesIt) {
    auto g = MakeGrid(5, 5, 500, 200);
    int resized = 0;
    g->OnColumnResize = [&](QObject*) { ++resized; };
    QWidget* vp = g->viewport();
    TRect h = g->CellRect(2, 0);
    // The header's Right is its border line, where a press starts column sizing; 30 px of drag
    // turn width 64 into 94.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(h.Right, 8));
    EXPECT_EQ(g->LastSizingState, TGridState::gsColSizing);
    QTest::mouseMove(vp, QPoint(h.Right + 30, 8));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(h.Right + 30, 8));
    EXPECT_EQ(g->ColWidths(2), 94);
    EXPECT_GT(resized, 0);
    EXPECT_EQ(g->CellRect(3, 0).Left, h.Left + 94 + 1);
    // A press inside a header is no border.
    QTest::mousePress(vp, Qt::LeftButton, {}, Center(g->CellRect(3, 0)));
    EXPECT_EQ(g->LastSizingState, TGridState::gsNormal);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Center(g->CellRect(3, 0)));
    EXPECT_EQ(g->ColWidths(3), 64);
}

TEST(OrvGridGeometry, DraggingAHeaderMovesTheColumn) {
    auto g = MakeGrid(5, 3, 500, 200);
    g->SetOptions(g->Options() | GridOpt(goColMoving));
    for (int c = 0; c < 5; ++c) g->SetCells(c, 0, QString("H%1").arg(c));
    g->SetColWidths(1, 70);
    QWidget* vp = g->viewport();
    // With goColMoving, dragging header 1 onto position 3 puts it there and shifts columns 2 and 3
    // left by one.
    QTest::mousePress(vp, Qt::LeftButton, {}, Center(g->CellRect(1, 0)));
    QTest::mouseMove(vp, Center(g->CellRect(3, 0)));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, Center(g->CellRect(3, 0)));
    EXPECT_EQ(g->Rows(0), (QStringList{"H0", "H2", "H3", "H1", "H4"}));
    EXPECT_EQ(g->ColWidths(3), 70);  // the width travels with the column
}

TEST(OrvGridGeometry, WheelScrollsRowsAndFixedRowsStay) {
    auto g = MakeGrid(3, 500, 300, 200);
    QPoint p = Center(g->CellRect(1, 2));
    // A vertical delta of -120 is one wheel notch downward, scrolling by the system's
    // wheelScrollLines.
    QWheelEvent down(p, g->viewport()->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &down);
    int lines = QApplication::wheelScrollLines();
    EXPECT_EQ(g->TopRow(), 1 + lines);
    EXPECT_EQ(g->Row(), 1);  // the current cell stays
    EXPECT_EQ(g->CellRect(1, 0).Top, 0);
    int c, r;
    // y = 25 lies in the first scrolled row, just under the header, so it maps to the new top row.
    g->MouseToCell(p.x(), 25, c, r);
    EXPECT_EQ(r, 1 + lines);
    g->verticalScrollBar()->setValue(100);
    // Scroll bar value 100 puts row 101 at the top, because the bar counts from the first data
    // row.
    EXPECT_EQ(g->TopRow(), 101);
}

TEST(OrvGridGeometry, MillionRowsScrollToTheEnd) {
    auto g = MakeGrid(6, 1'000'000, 400, 300);
    // One taller row among a million checks that the last row is still placed by real heights; its
    // bottom lands within one default row of the viewport's lower edge.
    g->SetRowHeights(10, 60);
    g->GotoRow(999'999);
    EXPECT_EQ(g->Row(), 999'999);
    TRect last = g->CellRect(1, 999'999);
    EXPECT_LE(last.Bottom, 300);
    EXPECT_GT(last.Bottom, 300 - 18);
    g->SetDefaultRowHeight(20);
    g->GotoRow(500'000);
    int c, r;
    QPoint p = Center(g->CellRect(2, 500'000));
    g->MouseToCell(p.x(), p.y(), c, r);
    EXPECT_EQ(r, 500'000);
}

}  // namespace

namespace {

TEST(OrvGridGeometry, BordersDragInBothReadingDirectionsAndForRows) {
    struct Case { bool Rtl; } cases[] = {{false}, {true}};
    for (auto& k : cases) {
        auto g = MakeGrid(5, 6, 500, 250);
        g->SetRightToLeft(k.Rtl);
        QWidget* vp = g->viewport();
        TRect h = g->CellRect(2, 0);
        // Right to left, a column's trailing border is its left line, and growing means dragging
        // leftward; both ways give 64 + 25 = 89.
        int border = k.Rtl ? h.Left - 1 : h.Right;  // the line after the column, physically
        int grow = k.Rtl ? -25 : 25;
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(border, 8));
        QTest::mouseMove(vp, QPoint(border + grow, 8));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(border + grow, 8));
        EXPECT_EQ(g->ColWidths(2), 89) << "rtl " << k.Rtl;
    }
    auto g = MakeGrid(5, 6, 500, 250);
    g->SetOptions(g->Options() | GridOpt(goRowSizing));
    int rows = 0;
    g->OnRowResize = [&](QObject*) { ++rows; };
    QWidget* vp = g->viewport();
    TRect r = g->CellRect(0, 2);
    // x = 10 is inside fixed column 0, where row borders are handles once goRowSizing is set; 12
    // px turn height 17 into 29.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, r.Bottom));
    EXPECT_EQ(g->LastSizingState, TGridState::gsRowSizing);
    QTest::mouseMove(vp, QPoint(10, r.Bottom + 12));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(10, r.Bottom + 12));
    EXPECT_EQ(g->RowHeights(2), 29);
    EXPECT_GT(rows, 0);
    // Row borders in the data area are no handles.
    TRect d = g->CellRect(2, 3);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(d.Left + 5, d.Bottom));
    EXPECT_EQ(g->LastSizingState, TGridState::gsNormal);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(d.Left + 5, d.Bottom));
}

}  // namespace
