/*
 * Renders TOrvGrid to images with Render and inspects pixels with PixelAt and CountOther, which
 * counts the pixels in a rectangle that differ from a given colour. The tests cover row and
 * selection fills, the focus frame, flat and raised header shading, sort marks, and colour, frame
 * and font tags inside cell text. They also cover right-to-left layout, wrapping and bounds on
 * work for huge texts. Some tests hook OnDrawCell to record which cells a paint redraws, and one
 * reads the canvas left after painting.
 */
#include "tests/grid/GridTestSupport.h"
#include <QApplication>
#include <QScreen>
#include <set>
#include <gtest/gtest.h>

namespace {

// Pixels in a rendered image hold plain RGB, so system colour constants are resolved before
// comparing.
TColor Resolved(TColor c) { return ColorToRGB(c); }

TEST(OrvGridPaint, RowBackgroundsFollowParity) {
    auto g = MakeGrid();
    g->SetBackColor(RGB(250, 200, 200));
    g->SetAlternatingBackColor(RGB(200, 250, 200));
    QImage img = Render(*g);
    for (int r = 1; r <= 4; ++r) {
        TRect c = g->CellRect(3, r);
        // Odd data rows use BackColor and even rows AlternatingBackColor; both interior corners
        // are sampled so the fill is seen to cover the cell.
        TColor expect = (r % 2) ? RGB(250, 200, 200) : RGB(200, 250, 200);
        EXPECT_EQ(PixelAt(img, c.Left + 2, c.Top + 3), expect) << "row " << r;
        EXPECT_EQ(PixelAt(img, c.Right - 1, c.Bottom - 1), expect) << "row " << r;
    }
}

TEST(OrvGridPaint, UnfocusedSelectionIsFilledWithSelectColor) {
    auto g = MakeGrid();
    g->SetSelectColor(RGB(10, 200, 220));
    g->SetSelection(TGridRect{2, 2, 3, 3});
    g->clearFocus();
    // SetSelection also moves the current cell to the selection's bottom-right corner.
    EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(3, 3));
    QImage img = Render(*g);
    TRect in = g->CellRect(3, 3), out = g->CellRect(4, 3);
    EXPECT_EQ(PixelAt(img, in.Left + 2, in.Top + 2), RGB(10, 200, 220));
    EXPECT_NE(PixelAt(img, out.Left + 2, out.Top + 2), RGB(10, 200, 220));
}

TEST(OrvGridPaint, FocusedCurrentCellGetsTheTwoLineFrame) {
    auto g = MakeGrid();
    g->activateWindow();
    g->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
    g->SetSelectColor(RGB(100, 150, 200));
    QImage img = Render(*g);
    TRect c = g->CellRect(1, 1);
    // A focused current cell gets two lines inside its top edge: SelectColor darkened by 60, then
    // by 30.
    EXPECT_EQ(PixelAt(img, c.Left + 10, c.Top + 1), Darken(RGB(100, 150, 200), 60));
    EXPECT_EQ(PixelAt(img, c.Left + 10, c.Top + 2), Darken(RGB(100, 150, 200), 30));
    // The cell itself keeps its row colour.
    EXPECT_EQ(PixelAt(img, c.Left + 10, c.Top + 8), Resolved(g->BackColor()));
}

TEST(OrvGridPaint, FlatHeadersOfTheCurrentCellUseSelectColor) {
    auto g = MakeGrid();
    g->SetSelectColor(RGB(255, 220, 120));
    g->SetFixedColor(RGB(200, 200, 200));
    // In flat mode the headers of the current row and column take SelectColor, and the rest keep
    // FixedColor.
    g->FocusCell(2, 3);
    QImage img = Render(*g);
    auto mid = [&](int c, int r) {
        TRect rc = g->CellRect(c, r);
        return PixelAt(img, rc.Left + 3, (rc.Top + rc.Bottom) / 2);
    };
    EXPECT_EQ(mid(0, 3), RGB(255, 220, 120));  // current row header
    EXPECT_EQ(mid(2, 0), RGB(255, 220, 120));  // current column header
    EXPECT_EQ(mid(0, 2), RGB(200, 200, 200));
    EXPECT_EQ(mid(3, 0), RGB(200, 200, 200));
    // Flat grid lines in GridLineColor below the header row.
    TRect h = g->CellRect(3, 0);
    EXPECT_EQ(PixelAt(img, h.Left + 5, h.Bottom), Resolved(g->GridLineColor()));
}

TEST(OrvGridPaint, RaisedBevelsWhenNotFlat) {
    auto g = MakeGrid(5, 5);
    g->SetFlat(false);
    g->SetFixedColor(RGB(200, 200, 200));
    g->FocusCell(4, 1);  // last column: no later cell paints over its right edge
    QImage img = Render(*g);
    TRect h = g->CellRect(4, 0);
    int y = h.Top + 6;
    // From the right edge inward come the dark shadow and then the shadow. The left edge is
    // highlight, and the pixel left of it is the previous header's shadow.
    EXPECT_EQ(PixelAt(img, h.Right, y), g->FixedDarkShadow);
    EXPECT_EQ(PixelAt(img, h.Right - 1, y), g->FixedShadow);
    EXPECT_EQ(PixelAt(img, h.Left, y), g->FixedHighlight);
    EXPECT_EQ(PixelAt(img, h.Left - 1, y), g->FixedShadow);
    EXPECT_EQ(PixelAt(img, h.Right - 1, h.Top), RGB(200, 200, 200));
    // Current row header, column 0: dark right edge, highlight on the left.
    TRect rh = g->CellRect(0, 1);
    int ry = rh.Top + 6;
    EXPECT_EQ(PixelAt(img, rh.Right, ry), g->FixedDarkShadow);
    EXPECT_EQ(PixelAt(img, rh.Right - 1, ry), g->FixedShadow);
    EXPECT_EQ(PixelAt(img, rh.Left, ry), g->FixedHighlight);
    // A row header that is not current: highlight-shade edge one pixel inside.
    TRect other = g->CellRect(0, 3);
    // Row headers that are not current show FixedHighlightShade one pixel in from the left edge.
    EXPECT_EQ(PixelAt(img, other.Left + 1, other.Top + 6), g->FixedHighlightShade);
    EXPECT_EQ(PixelAt(img, other.Right, other.Top + 6), g->FixedShadow);
    EXPECT_EQ(PixelAt(img, other.Left + 5, other.Top + 6), RGB(200, 200, 200));
}

TEST(OrvGridPaint, SortMarksOnlyWithSorting) {
    auto g = MakeGrid();
    g->SetFixedColor(RGB(210, 210, 210));
    g->FocusCell(1, 1);
    // SortedCol is set directly, without a click, so only the drawing is tested.
    g->SortedCol = 2;
    auto apexes = [&](const QImage& img, int col) {
        TRect c = g->CellRect(col, 0);
        return std::pair{PixelAt(img, c.Right - 9, c.Top + 3), PixelAt(img, c.Right - 9, c.Top + 15)};
    };
    QImage off = Render(*g);
    // Without AllowSorting no mark is drawn, even with SortedCol set.
    EXPECT_EQ(apexes(off, 2).first, RGB(210, 210, 210));
    g->SetAllowSorting(true);
    QImage on = Render(*g);
    // The sorted column's marks are black and other headers' marks grey, sampled 9 px in from the
    // right edge near the top and bottom.
    EXPECT_EQ(apexes(on, 2), std::pair(clBlack, clBlack));
    EXPECT_EQ(apexes(on, 3), std::pair(clGray, clGray));
    TRect c = g->CellRect(3, 0);
    EXPECT_EQ(PixelAt(on, c.Right - 4, c.Top + 8), clGray);  // the closing pixel
    EXPECT_EQ(PixelAt(on, c.Right - 14, c.Top + 10), clGray);
}

TEST(OrvGridPaint, BackgroundTagFillsTheWholeCell) {
    auto g = MakeGrid();
    g->SetCells(2, 2, "<b_color clYellow>");
    // Tag names are read regardless of case, and a $-prefixed hexadecimal value is accepted as the
    // colour.
    g->SetCells(3, 2, "<B_COLOR $00FF00>");
    QImage img = Render(*g);
    TRect c = g->CellRect(2, 2);
    // The background tag colours the whole cell, from its top-left pixel to the one inside its
    // bottom-right corner.
    EXPECT_EQ(PixelAt(img, c.Left, c.Top), clYellow);
    EXPECT_EQ(PixelAt(img, c.Right - 1, c.Bottom - 1), clYellow);
    TRect d = g->CellRect(3, 2);
    EXPECT_EQ(PixelAt(img, d.Left + 4, d.Top + 4), clLime);
}

TEST(OrvGridPaint, UnreadableColourTagStillDrawsTheCellEveryTime) {
    auto g = MakeGrid();
    g->SetColWidths(2, 150);
    g->SetCells(2, 1, "<b_color clYellow><f_color nonsense>WWWW<fr_color clBlue>");
    // Drawn twice so the unreadable tag can be seen to leave nothing that changes the next paint.
    for (int pass = 0; pass < 2; ++pass) {
        QImage img = Render(*g);
        TRect c = g->CellRect(2, 1);
        EXPECT_EQ(PixelAt(img, c.Right - 10, c.Top + 3), clYellow);  // tag before applies
        EXPECT_EQ(PixelAt(img, c.Left + 1, c.Top + 8), clBlue);       // tag after applies
        // Text drawn in the default colour, the bad tag removed: only "WWWW" is inked.
        int inked = CountOther(img, TRect{c.Left + 3, c.Top + 3, c.Right - 3, c.Bottom - 3}, clYellow);
        EXPECT_GT(inked, 10);
        // Nothing is inked more than 45 px in, so the unreadable tag's own text is not drawn as
        // characters.
        TRect shortText{c.Left + 45, c.Top + 3, c.Right - 3, c.Bottom - 3};
        EXPECT_EQ(CountOther(img, shortText, clYellow), 0);
    }
}

TEST(OrvGridPaint, FontColourTagInksTheText) {
    auto g = MakeGrid();
    g->SetCells(2, 1, "<f_color clRed>WW");
    QImage img = Render(*g);
    TRect c = g->CellRect(2, 1);
    int red = 0;
    // Counts strongly red pixels rather than exact clRed ones, since smoothed edges blend with the
    // background.
    for (int y = c.Top; y < c.Bottom; ++y)
        for (int x = c.Left; x < c.Right; ++x) {
            TColor p = PixelAt(img, x, y);  // text edges may be smoothed
            red += GetRValue(p) > 180 && GetGValue(p) < 90 && GetBValue(p) < 90;
        }
    EXPECT_GT(red, 5);
}

TEST(OrvGridPaint, FrameOfWidthThree) {
    auto g = MakeGrid();
    g->SetCells(2, 2, "<fr_size 3><fr_color clBlue>");
    g->SetRowHeights(2, 30);
    QImage img = Render(*g);
    TRect c = g->CellRect(2, 2);
    int midY = (c.Top + c.Bottom) / 2, midX = (c.Left + c.Right) / 2;
    // Pixels 0, 1 and 2 in from the left edge are blue and the one at 4 is not; the top and bottom
    // borders are checked likewise.
    for (int dx : {0, 1, 2}) EXPECT_EQ(PixelAt(img, c.Left + dx, midY), clBlue) << dx;
    EXPECT_NE(PixelAt(img, c.Left + 4, midY), clBlue);
    EXPECT_EQ(PixelAt(img, midX, c.Top + 1), clBlue);
    EXPECT_EQ(PixelAt(img, midX, c.Bottom - 2), clBlue);
    EXPECT_NE(PixelAt(img, midX, c.Top + 5), clBlue);
}

TEST(OrvGridPaint, AutoRowNumberShowsTheRunningNumber) {
    auto g = MakeGrid(3, 12);
    g->SetCells(0, 5, "ignored");
    QImage before = Render(*g);
    g->SetAutoRowNumber(true);
    // AutoRowNumber replaces column 0's stored text with the row number, drawn right-aligned; the
    // earlier image shows the stored text reaching the left part.
    QImage after = Render(*g);
    TRect c = g->CellRect(0, 5);
    TColor fixed = ColorToRGB(g->FixedColor());
    // Right-aligned either way: ink only near the right edge for the short number.
    EXPECT_GT(CountOther(after, TRect{c.Right - 12, c.Top + 2, c.Right - 2, c.Bottom - 1}, fixed), 0);
    EXPECT_EQ(CountOther(after, TRect{c.Left + 1, c.Top + 2, c.Right - 14, c.Bottom - 1}, fixed), 0);
    EXPECT_GT(CountOther(before, TRect{c.Left + 1, c.Top + 2, c.Right - 14, c.Bottom - 1}, fixed), 0);
}

TEST(OrvGridPaint, RightToLeftMirrorsColumnsAndRightAlignsText) {
    auto g = MakeGrid(4, 4, 400, 200);
    g->SetCells(2, 1, "WW");  // not the current cell: no focus frame
    g->SetRightToLeft(true);
    TRect c0 = g->CellRect(0, 1), c1 = g->CellRect(2, 1);
    // Right to left, column 0 sits at the right edge, from 400 - 35 to 400, and the next column
    // ends one pixel left of it, the grid line between them.
    EXPECT_EQ(c0.Right, 400);
    EXPECT_EQ(c0.Left, 400 - 35);
    EXPECT_EQ(g->CellRect(1, 1).Right, c0.Left - 1);
    int col, row;
    g->MouseToCell(395, c0.Top + 3, col, row);
    EXPECT_EQ(col, 0);
    QImage img = Render(*g);
    TColor back = ColorToRGB(g->BackColor());
    int w = c1.Width();
    // The text sits against the right edge, within about 22 px of a 5 px margin, while the cell's
    // left half stays clear.
    EXPECT_GT(CountOther(img, TRect{c1.Right - 5 - 22, c1.Top + 2, c1.Right - 5, c1.Bottom - 2}, back), 0);
    EXPECT_EQ(CountOther(img, TRect{c1.Left + 2, c1.Top + 2, c1.Left + w / 2, c1.Bottom - 2}, back), 0);
}

TEST(OrvGridPaint, MegabyteCellsDrawOnlyWhatShows) {
    auto g = MakeGrid(3, 4, 400, 200);
    QString huge(20 * 1024 * 1024, QChar('a'));
    // A blank every 60 characters gives the 20-million-character text places to wrap.
    for (int i = 50; i < huge.size(); i += 60) huge[i] = QChar(' ');
    g->SetCells(1, 1, huge);
    g->SetCells(2, 2, "<b>" + huge + "<b_color clYellow>");
    std::uint64_t before = TCanvas::TextLinesLaidOut();
    QImage img = Render(*g);
    // Painting lays out fewer than 200 lines, so only the visible part of each huge text is
    // measured.
    EXPECT_LT(TCanvas::TextLinesLaidOut() - before, 200u);
    TRect c = g->CellRect(2, 2);
    EXPECT_EQ(PixelAt(img, c.Left + 1, c.Top + 1), clYellow);  // the tag at the very end applies
    g->SetAutoRowHeight(true);
    Render(*g);
    int screenH = g->screen()->geometry().height();
    // With AutoRowHeight the huge cell's row grows, but it stops near the larger of the viewport
    // and screen heights.
    EXPECT_LE(g->RowHeights(1), std::max(g->viewport()->height(), screenH) + 40);
    EXPECT_GT(g->RowHeights(1), 17);
    EXPECT_LT(TCanvas::TextLinesLaidOut() - before, 2000u);
}

TEST(OrvGridPaint, HoverTextIsTheStoredTextCutWhenHuge) {
    auto g = MakeGrid();
    g->SetCells(2, 2, "<b>bold");
    TRect c = g->CellRect(2, 2);
    QCursor::setPos(g->viewport()->mapToGlobal(QPoint(c.Left + 5, c.Top + 5)));
    // Moving the pointer can fail on some platforms; the test skips rather than judge hover text
    // at the wrong place.
    if (g->viewport()->mapFromGlobal(QCursor::pos()) != QPoint(c.Left + 5, c.Top + 5))
        GTEST_SKIP() << "the platform cannot place the pointer";
    // Hover shows the stored text with its tags. A 5-million-character text is cut below 5000
    // characters and ends with an ellipsis (U+2026).
    EXPECT_EQ(g->HoverCellText(), "<b>bold");
    g->SetCells(2, 2, QString(5'000'000, QChar('z')));
    QString hover = g->HoverCellText();
    EXPECT_LT(hover.size(), 5000);
    EXPECT_EQ(hover.back(), QChar(0x2026));
    QCursor::setPos(g->viewport()->mapToGlobal(QPoint(390, 290)));  // below and right of the cells
    EXPECT_TRUE(g->HoverCellText().isEmpty());
}

}  // namespace

namespace {

// Cells drawn by the next paint after a key moves the current cell.
std::set<std::pair<int, int>> CellsRedrawnAfter(TOrvGrid& g, int key) {
    // Events are processed before the handler is set, so paints already pending are not recorded,
    // and the handler is removed before returning.
    std::set<std::pair<int, int>> drawn;
    QApplication::processEvents();
    g.OnDrawCell = [&](TStringGrid*, int c, int r, const TRect&, TGridDrawState) { drawn.insert({c, r}); };
    QTest::keyClick(&g, Qt::Key(key));
    QApplication::processEvents();
    g.OnDrawCell = nullptr;
    return drawn;
}

TEST(OrvGridPaint, MovingTheCurrentCellRedrawsOnlyTheAffectedHeaders) {
    auto g = MakeGrid(6, 8, 500, 250);
    g->setFocus();
    g->FocusCell(2, 3);
    auto down = CellsRedrawnAfter(*g, Qt::Key_Down);  // (2, 3) -> (2, 4)
    // Moving down repaints the old and new row headers but no column header.
    EXPECT_TRUE(down.count({0, 3}) && down.count({0, 4}));
    for (int c = 1; c < 6; ++c) EXPECT_FALSE(down.count({c, 0})) << "column header " << c;
    auto right = CellsRedrawnAfter(*g, Qt::Key_Right);  // (2, 4) -> (3, 4)
    // Moving right repaints the old and new column headers and the current row header, but not
    // unrelated headers such as column 5's.
    EXPECT_TRUE(right.count({2, 0}) && right.count({3, 0}));
    EXPECT_TRUE(right.count({0, 4}));
    EXPECT_FALSE(right.count({5, 0}));
}

}  // namespace

namespace {

TEST(OrvGridPaint, RightToLeftBevelsTouchTheParentBackground) {
    auto g = MakeGrid(5, 5, 400, 200);
    g->SetFlat(false);
    g->SetFixedColor(RGB(200, 200, 200));
    g->SetRightToLeft(true);
    g->FocusCell(1, 1);
    QImage img = Render(*g);
    // The parent background colour must differ from the fixed colour, or the checks below could
    // not tell the bevel line apart.
    TColor parentBack = FromQColor(QApplication::palette().color(QPalette::Window));
    ASSERT_NE(parentBack, RGB(200, 200, 200));
    // A column header that is not current: a line along the top edge of the client area.
    TRect h = g->CellRect(3, 0);
    EXPECT_EQ(PixelAt(img, (h.Left + h.Right) / 2, 0), parentBack);
    // A row header of column 0 that is not current: a line just inside the right edge.
    TRect r = g->CellRect(0, 3);
    EXPECT_EQ(r.Right, 400);
    // Right to left, the outermost pixel column is parent background and the shadow lies one pixel
    // in.
    EXPECT_EQ(PixelAt(img, 399, r.Top + 6), parentBack);
    EXPECT_EQ(PixelAt(img, 398, r.Top + 6), g->FixedShadow);
    // The current column's header is raised: dark shadow on its outer right edge.
    TRect cur = g->CellRect(1, 0);
    EXPECT_EQ(PixelAt(img, cur.Right, cur.Top + 6), g->FixedDarkShadow);
}

}  // namespace

namespace {

TEST(OrvGridPaint, CanvasKeepsWhatTheLastCellLeft) {
    auto g = MakeGrid(5, 5, 500, 300);
    g->clearFocus();
    g->SetCells(4, 4, "<fr_size 4><f_size 14>x");  // the last cell painted
    Render(*g);
    // The canvas is not restored after painting, so pen width and font size stay as the last
    // cell's tags set them.
    EXPECT_EQ(g->Canvas().Pen.Width, 4);
    EXPECT_EQ(g->Canvas().Font.Size(), 14);
    g->SetCells(4, 4, "x");
    Render(*g);
    EXPECT_EQ(g->Canvas().Pen.Width, 1);  // the headers drawn first set the width they need
    EXPECT_EQ(g->Canvas().Font.Size(), g->Font().Size());
}

TEST(OrvGridPaint, TextWrapsOnlyInRowsMoreThanTwoLinesHigh) {
    auto g = MakeGrid(4, 4, 400, 300);
    g->clearFocus();
    TCanvas measure;
    measure.Font = g->Font();
    int th = measure.TextHeight("W");
    g->SetCells(2, 2, "WWWW WWWW WWWW WWWW");
    // Row 2 is an even row, so its background is AlternatingBackColor.
    TColor back = ColorToRGB(g->AlternatingBackColor());
    // Wrapping needs a row more than two text lines high: exactly 2 × th shows no second line, and
    // one pixel more does.
    struct Case { int Height; bool Wraps; } cases[] = {{2 * th, false}, {2 * th + 1, true}};
    for (auto& c : cases) {
        g->SetRowHeights(2, c.Height);
        QImage img = Render(*g);
        TRect r = g->CellRect(2, 2);
        TRect secondLine{r.Left + 2, r.Top + 2 + th, r.Right - 2, r.Bottom - 1};
        EXPECT_EQ(CountOther(img, secondLine, back) > 0, c.Wraps) << "height " << c.Height;
    }
}

}  // namespace

namespace {

TEST(OrvGridPaint, RowSelectFocusFillCoversTheText) {
    auto g = MakeGrid(4, 4, 400, 200);
    g->SetOptions(g->Options() | GridOpt(goRowSelect));
    g->SetSelectColor(RGB(180, 220, 250));
    g->SetCells(1, 2, "WWWW");
    g->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }));
    QTest::keyClick(g.get(), Qt::Key_Down);
    ASSERT_EQ(g->Row(), 2);
    QImage img = Render(*g);
    TRect focused = g->CellRect(g->Col(), 2);
    // With goRowSelect the focused cell shows no SelectColor at all, while the row's other cells
    // keep it behind their text.
    EXPECT_EQ(CountOther(img, focused, RGB(180, 220, 250)), 0);
    TRect other = g->CellRect(2, 2);  // selected, not focused: SelectColor behind the text
    EXPECT_EQ(PixelAt(img, other.Left + 1, other.Top + 1), RGB(180, 220, 250));
}

}  // namespace

TEST(OrvGridPaint, ARightToLeftColumnDrawsFromTheCellsRightEdge) {
    auto g = MakeGrid(3, 3, 420, 200);
    g->SetColWidths(1, 180);
    g->SetColWidths(2, 180);
    for (int c = 1; c < 3; ++c) g->SetCells(c, 1, QStringLiteral("abc"));
    // SetRightToLeftColumns is given the value LogicalCol returns for screen column 2.
    g->SetRightToLeftColumns({g->LogicalCol(2)});
    EXPECT_FALSE(g->ColumnRightToLeft(1));
    EXPECT_TRUE(g->ColumnRightToLeft(2));
    g->SetSelection({1, 2, 1, 2});  // neither text cell selected or framed
    const QImage img = Render(*g);
    for (int c = 1; c < 3; ++c) {
        const TRect r = g->CellRect(c, 1);
        const int mid = (r.Left + r.Right) / 2;
        // The background is sampled in the middle of the top line, above the text, for each column
        // separately.
        const TColor back = PixelAt(img, mid, r.Top + 1);
        const int left = CountOther(img, {r.Left + 2, r.Top + 2, mid, r.Bottom - 2}, back);
        const int right = CountOther(img, {mid, r.Top + 2, r.Right - 2, r.Bottom - 2}, back);
        // The left-to-right column inks only its left half, and the right-to-left column only its
        // right half.
        if (c == 1) {
            EXPECT_GT(left, 0) << "left to right";
            EXPECT_EQ(right, 0) << "left to right";
        } else {
            EXPECT_EQ(left, 0) << "right to left";
            EXPECT_GT(right, 0) << "right to left";
        }
    }
}
