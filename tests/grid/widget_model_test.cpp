/*
 * Checks TOrvGrid's state without painting: construction defaults, the shades derived from
 * FixedColor and the system highlight, and header-size setters with their resize events. It also
 * covers sample data, clearing and automatic row heights. Switching AutoRowHeight on fits a
 * bounded window of rows, while a row too wide to fit at once is fitted across event-loop passes
 * as long as FittingRows stays true. Resetting heights or switching off ends that fit, and rows
 * outside the window grow only when painted.
 */
#include "tests/grid/GridTestSupport.h"
#include "grid/GridShades.h"
#include <gtest/gtest.h>

namespace {

// Header sizes mirror the fixed cells: RowHeaderWidth is column 0's width and ColHeaderHeight is
// row 0's height. SelectColor starts as HighlightTint, a lightened system highlight.
TEST(OrvGridModel, ConstructionDefaults) {
    TOrvGrid g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.DefaultRowHeight(), 17);
    EXPECT_EQ(g.RowHeights(0), 17);
    EXPECT_EQ(g.RowHeights(3), 17);
    EXPECT_EQ(g.ColWidths(0), 35);
    EXPECT_EQ(g.ColWidths(1), 64);
    TGridOptions expected = GridOpt(goFixedVertLine) | GridOpt(goFixedHorzLine) |
        GridOpt(goVertLine) | GridOpt(goHorzLine) | GridOpt(goRangeSelect) |
        GridOpt(goDrawFocusSelected) | GridOpt(goColSizing);
    EXPECT_EQ(g.Options(), expected);
    EXPECT_EQ(g.SortedCol, -1);
    EXPECT_EQ(g.FieldDelimiter, QStringLiteral("TAB"));
    EXPECT_EQ(g.CommentDelimiter, QStringLiteral(";"));
    EXPECT_TRUE(g.Flat());
    EXPECT_FALSE(g.AutoRowNumber());
    EXPECT_FALSE(g.AutoRowHeight());
    EXPECT_EQ(g.RowHeaderWidth(), 35);
    EXPECT_EQ(g.ColHeaderHeight(), 17);
    EXPECT_EQ(g.AlternatingBackColor(), clWindow);
    EXPECT_EQ(g.BackColor(), clWindow);
    EXPECT_EQ(g.GridLineColor(), clBtnShadow);
    EXPECT_EQ(g.FixedColor(), clBtnFace);
    EXPECT_EQ(g.HighlightTint, LightenRGB(ColorToRGB(clHighlight), 68));
    EXPECT_EQ(g.SelectColor(), g.HighlightTint);
    EXPECT_EQ(g.FixedShadow, DarkenRGB(ColorToRGB(clBtnFace), 60));
    EXPECT_EQ(g.FixedHighlightShade, DarkenRGB(LightenRGB(ColorToRGB(clBtnFace), 60), 10));
    EXPECT_EQ(g.LastSizingState, TGridState::gsNormal);
    EXPECT_TRUE(g.Title().isEmpty());
}

// Changing FixedColor recalculates each fixed shade from it, while SelectColor, set from the
// highlight at construction, keeps its value.
TEST(OrvGridModel, FixedColorRecomputesShadesButKeepsSelectColor) {
    TOrvGrid g;
    TColor select = g.SelectColor();
    g.SetFixedColor(RGB(100, 100, 100));
    EXPECT_EQ(g.FixedShadow, RGB(40, 42, 40));
    EXPECT_EQ(g.FixedDarkShadow, RGB(1, 3, 1));
    EXPECT_EQ(g.FixedHighlight, LightenRGB(RGB(100, 100, 100), 60));
    EXPECT_EQ(g.FixedHighlightShade, DarkenRGB(g.FixedHighlight, 10));
    EXPECT_EQ(g.SelectColor(), select);
}

TEST(OrvGridModel, SystemColoursAreResolvedBeforeArithmetic) {
    // Darken and Lighten accept system colour constants by resolving them with ColorToRGB first,
    // so they match the RGB variants given the resolved value.
    EXPECT_EQ(Darken(clBtnFace, 0), DarkenRGB(ColorToRGB(clBtnFace), 0));
    EXPECT_EQ(Lighten(clHighlight, 68), LightenRGB(ColorToRGB(clHighlight), 68));
    EXPECT_EQ(Lighten(RGB(0, 120, 215), 68), RGB(173, 212, 242));
}

TEST(OrvGridModel, HeaderSizesGoThroughTheirSetters) {
    TOrvGrid g;
    g.SetColWidths(0, 50);
    g.SetRowHeaderWidth(35);  // same value: column 0 stays as resized
    EXPECT_EQ(g.ColWidths(0), 50);
    // A different width overwrites column 0, discarding the earlier manual size.
    g.SetRowHeaderWidth(40);
    EXPECT_EQ(g.ColWidths(0), 40);
    g.SetColHeaderHeight(30);
    EXPECT_EQ(g.RowHeights(0), 30);
    int rowResizes = 0;
    g.OnRowResize = [&](QObject* s) { EXPECT_EQ(s, &g); ++rowResizes; };
    g.SetDefaultRowHeight(22);  // every row, the header row included
    EXPECT_EQ(g.RowHeights(0), 22);
    EXPECT_EQ(g.RowHeights(4), 22);
    // OnRowResize fires once for the whole change, not once per row, and passes the grid as
    // sender.
    EXPECT_EQ(rowResizes, 1);
    int colResizes = 0;
    g.OnColumnResize = [&](QObject*) { ++colResizes; };
    g.SetColWidths(2, 80);
    EXPECT_EQ(colResizes, 1);
}

TEST(OrvGridModel, SampleDataFillsAndClears) {
    TOrvGrid g;
    g.SetSampleData(true);
    // Sample data puts captions in the header row, the same four words in each data row and a
    // blank in each row's fixed cell. Turning it off empties every cell, headers included, and
    // resets row heights.
    EXPECT_EQ(g.Rows(0), (QStringList{" ", "Caption_A", "Caption_B", "Caption_D", "Caption_C"}));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(g.Rows(r), (QStringList{" ", "Column1", "Column2", "Column3", "Column4"}));
    g.SetRowHeights(2, 40);
    g.SetSampleData(false);
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 4; ++c) EXPECT_TRUE(g.Cells(c, r).isEmpty()) << c << "," << r;
    EXPECT_EQ(g.RowHeights(2), 17);
}

TEST(OrvGridModel, ClearDataKeepsHeadersAndResetsHeights) {
    TOrvGrid g;
    g.SetCells(0, 2, "h");
    g.SetCells(2, 0, "top");
    g.SetCells(3, 3, "data");
    g.SetRowHeights(3, 50);
    g.SetRowHeights(0, 30);
    // ClearData empties only the data cells and resets data row heights. Fixed cells and the
    // header row's height stay, and the fixed column and row are cleared by their own calls.
    g.ClearData();
    EXPECT_EQ(g.Cells(0, 2), "h");
    EXPECT_EQ(g.Cells(2, 0), "top");
    EXPECT_TRUE(g.Cells(3, 3).isEmpty());
    EXPECT_EQ(g.RowHeights(3), 17);
    EXPECT_EQ(g.RowHeights(0), 30);
    g.ClearFixedCols();
    EXPECT_TRUE(g.Cells(0, 2).isEmpty());
    g.ClearFixedRows();
    EXPECT_TRUE(g.Cells(2, 0).isEmpty());
}

TEST(OrvGridModel, ReadonlyAndStoredProperties) {
    TOrvGrid g;
    g.SetReadonly(true);
    EXPECT_TRUE(g.Readonly());
    g.SetTitle({"a", "b"});
    EXPECT_EQ(g.Title(), (QStringList{"a", "b"}));
    g.SetAllowSorting(true);
    EXPECT_TRUE(g.AllowSorting());
}

// Cell texts that wrap to several lines whatever the font.
QString Lines(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << "x";
    return l.join('\n');
}

TEST(OrvGridRowHeight, RequiredHeightFollowsTheMeasuredText) {
    auto g = MakeGrid();
    g->SetCells(1, 1, "short");
    EXPECT_EQ(g->CellRequiredHeight(1, 1), 17);
    g->SetCells(1, 2, Lines(3));
    TCanvas& cv = g->Canvas();
    unsigned style = cv.Font.Style();
    // The required height comes from bold text measured at the column's 64 px with word breaks.
    // The font style is restored so the grid's canvas is left as it was.
    cv.Font.SetStyle(fsBold);
    TRect r{0, 0, 64, 100};
    int h = cv.DrawText(Lines(3), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    cv.Font.SetStyle(style);
    ASSERT_GT(h, 17);
    EXPECT_EQ(g->CellRequiredHeight(1, 2), RequiredRowHeight(17, h, cv.Font.Size()));
}

TEST(OrvGridRowHeight, SwitchingAdjustsAWindowOfAtMost101Rows) {
    // Switching on fits rows from the top row through at most the 101st data row: with 30 rows it
    // fits 1..29, with 101 rows 1..100, and with 500 rows it stops at 101.
    struct Case { int Rows, LastAdjusted; } cases[] = {{30, 29}, {101, 100}, {500, 101}};
    for (auto& c : cases) {
        auto g = MakeGrid(3, c.Rows);
        for (int r = 1; r < c.Rows; ++r) g->SetCells(2, r, Lines(4));
        g->SetAutoRowHeight(true);
        for (int r = 1; r < c.Rows; ++r)
            ASSERT_EQ(g->RowHeights(r) > 17, r <= c.LastAdjusted) << c.Rows << " rows, row " << r;
        g->SetAutoRowHeight(true);  // same value: nothing happens
    }
}

TEST(OrvGridRowHeight, SwitchingOffResetsOnlyTheWindowFromTheTopRow) {
    auto g = MakeGrid(3, 400, 400, 300);
    for (int r = 1; r < 400; ++r) g->SetCells(2, r, Lines(4));
    g->SetAutoRowHeight(true);
    int grown = g->RowHeights(50);
    ASSERT_GT(grown, 17);
    g->SetTopRow(50);
    int top = g->TopRow();
    g->SetAutoRowHeight(false);
    // Switching off resets the rows from TopRow through TopRow + 100, clamped to the last row, and
    // leaves rows above it grown.
    EXPECT_EQ(g->RowHeights(top), 17);
    EXPECT_EQ(g->RowHeights(std::min(top + 100, 399)), 17);
    EXPECT_EQ(g->RowHeights(top - 1), grown);  // outside the window: kept
}

// A row of thousands of filled cells (a unit in thousands of languages) is fitted a slice at
// a time: the switch returns before every cell is measured, and the row ends as tall as
// fitting it at once makes it.
std::unique_ptr<TOrvGrid> WideRow(int cols) {
    // 4000 columns of one-line text, with the five-line cell last so the row grows only once
    // fitting reaches the end.
    auto g = MakeGrid(cols, 3);
    for (int c = 1; c < cols; ++c) g->SetCells(c, 1, QStringLiteral("text %1").arg(c));
    g->SetCells(cols - 1, 1, Lines(5));
    return g;
}

bool WaitFitted(TOrvGrid& g) {
    // Pumps the event loop until fitting finishes, giving up after 100000 passes, and returns
    // whether it finished.
    for (int i = 0; i < 100000 && g.FittingRows(); ++i) QCoreApplication::processEvents();
    return !g.FittingRows();
}

TEST(OrvGridRowHeight, AWideRowIsFittedBetweenEventsToTheSameHeight) {
    const int cols = 4000;
    auto g = WideRow(cols);
    int expected = 17;
    // The height that fitting all cells at once must reach, used as the target for the sliced fit.
    for (int c = 0; c < cols; ++c) expected = std::max(expected, g->CellRequiredHeight(c, 1));
    ASSERT_GT(expected, 17);

    g->SetAutoRowHeight(true);
    EXPECT_TRUE(g->FittingRows());
    EXPECT_EQ(g->RowHeights(1), 17);  // the tall cell is the last one
    ASSERT_TRUE(WaitFitted(*g));
    EXPECT_EQ(g->RowHeights(1), expected);
}

TEST(OrvGridRowHeight, AFitUnderWayStopsWhenRowsAreResetOrTheSwitchIsOff) {
    auto zoomed = WideRow(4000);
    zoomed->SetAutoRowHeight(true);
    ASSERT_TRUE(zoomed->FittingRows());
    zoomed->SetDefaultRowHeight(20);  // as a zoom does: rows grow again only as drawn
    ASSERT_TRUE(WaitFitted(*zoomed));
    // The fit stopped: the row ends at the new default of 20 rather than at the height of its tall
    // cell.
    EXPECT_EQ(zoomed->RowHeights(1), 20);

    auto off = WideRow(4000);
    off->SetAutoRowHeight(true);
    ASSERT_TRUE(off->FittingRows());
    off->SetAutoRowHeight(false);
    // Switching off ends fitting at once, and further events leave the row at its default.
    EXPECT_FALSE(off->FittingRows());
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(off->RowHeights(1), 17);
}

TEST(OrvGridRowHeight, RowsGrowWhileDrawn) {
    auto g = MakeGrid(3, 300);
    for (int r = 1; r < 300; ++r) g->SetCells(1, r, Lines(3));
    g->SetAutoRowHeight(true);
    // Row 200 lies outside the window fitted by the switch, so it grows only once painted.
    g->SetTopRow(200);
    EXPECT_EQ(g->RowHeights(g->TopRow()), 17);
    Render(*g);
    EXPECT_GT(g->RowHeights(g->TopRow()), 17);
}

}  // namespace
