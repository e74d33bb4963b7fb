// The grid's cell texts over a cell source: row order, column map, overlay and emptied ranges.
#include "platform/GridCells.h"
#include "platform/TextTableSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A source of 8-bit texts widened into the caller's scratch buffer, as a compact store does.
class TNarrowSource : public TCellSource {
public:
    // Texts are stored row-major at r * cols + c, with the generator called as (column, row).
    TNarrowSource(int cols, int rows, std::function<std::string(int, int)> text) : cols_(cols), rows_(rows) {
        cells_.resize(std::size_t(cols * rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) cells_[std::size_t(r * cols + c)] = text(c, r);
    }
    int RowCount() const override { return rows_; }
    int ColCount() const override { return cols_; }
    // Each byte is widened to one char16_t in Scratch, and the returned view points into Scratch,
    // so it is only valid until the next call that reuses that buffer.
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const override {
        const std::string& s = cells_[std::size_t(r * cols_ + c)];
        Scratch.assign(s.begin(), s.end());
        return Scratch;
    }

private:
    int cols_, rows_;
    std::vector<std::string> cells_;
};

// 3 columns x 4 rows: "c<col>r<row>", except cell (1, 2), which is empty.
std::shared_ptr<TNarrowSource> SmallSource() {
    return std::make_shared<TNarrowSource>(3, 4, [](int c, int r) {
        return c == 1 && r == 2 ? std::string() : std::string("c").append(std::to_string(c)).append("r").append(std::to_string(r));
    });
}

// Every row as its cells joined by '|'.
std::vector<std::string> Dump(const TGridCells& cells) {
    std::vector<std::string> rows;
    // One scratch buffer serves every cell; each view is copied into line before the next Text
    // call overwrites it.
    std::u16string scratch;
    for (int r = 0; r < cells.RowCount(); ++r) {
        std::string line;
        for (int c = 0; c < cells.ColCount(); ++c) {
            if (c) line += '|';
            // Narrowing char16_t to char is exact only for the ASCII texts these tests use.
            for (char16_t ch : cells.Text(c, r, scratch)) line += char(ch);
        }
        rows.push_back(line);
    }
    return rows;
}

// Apply changes the cells after the small source is set, Expected is Dump's output afterwards, and
// WrittenCells is the number of overlay entries that should remain.
struct TCellsCase {
    const char* Name;
    std::function<void(TGridCells&)> Apply;
    std::vector<std::string> Expected;
    std::size_t WrittenCells;
};

class GridCellsOverSource : public testing::TestWithParam<TCellsCase> {};

TEST_P(GridCellsOverSource, ShowsTheSourceThroughTheMapsAndTheOverlay) {
    const TCellsCase& tc = GetParam();
    TGridCells cells;
    cells.SetSource(SmallSource());
    tc.Apply(cells);
    EXPECT_EQ(Dump(cells), tc.Expected);
    EXPECT_EQ(cells.WrittenCells(), tc.WrittenCells);
}

// Clear takes inclusive corners: in ClearBlock, Clear(1, 1, 2, 2) empties columns 1..2 of rows
// 1..2, four cells, one already empty in the source, so three entries remain and the earlier write
// at (1, 1) is replaced rather than added. In WriteAfterClearShows the whole 3x4 grid minus empty
// cell (1, 2) gives 11 entries, and the later write replaces one. Writing back a cell's source
// value, as in WriteThenEmptyAgainOverEmpty, drops its entry. PermuteRows(1, {3, 1, 2}) reorders
// rows from row 1 on, leaving row 0 in place.
const TCellsCase kCellsCases[] = {
    {"Untouched", [](TGridCells&) {}, {"c0r0|c1r0|c2r0", "c0r1|c1r1|c2r1", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 0},
    {"WriteOverSourceText", [](TGridCells& g) { g.Write(2, 1, u"new"); },
     {"c0r0|c1r0|c2r0", "c0r1|c1r1|new", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 1},
    {"WriteEmptyHidesSourceText", [](TGridCells& g) { g.Write(0, 0, u""); },
     {"|c1r0|c2r0", "c0r1|c1r1|c2r1", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 1},
    {"WriteEmptyOverEmptyCostsNothing", [](TGridCells& g) { g.Write(1, 2, u""); },
     {"c0r0|c1r0|c2r0", "c0r1|c1r1|c2r1", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 0},
    {"WriteThenEmptyAgainOverEmpty", [](TGridCells& g) { g.Write(1, 2, u"x"); g.Write(1, 2, u""); },
     {"c0r0|c1r0|c2r0", "c0r1|c1r1|c2r1", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 0},
    {"ClearBlock", [](TGridCells& g) { g.Write(1, 1, u"w"); g.Clear(1, 1, 2, 2); },
     {"c0r0|c1r0|c2r0", "c0r1||", "c0r2||", "c0r3|c1r3|c2r3"}, 3},
    {"WriteAfterClearShows", [](TGridCells& g) { g.Clear(0, 0, 2, 3); g.Write(1, 1, u"w"); },
     {"||", "|w|", "||", "||"}, 11},
    {"MoveColumnRight", [](TGridCells& g) { g.MoveCol(0, 2); },
     {"c1r0|c2r0|c0r0", "c1r1|c2r1|c0r1", "|c2r2|c0r2", "c1r3|c2r3|c0r3"}, 0},
    {"WrittenCellTravelsWithItsColumn", [](TGridCells& g) { g.Write(0, 1, u"w"); g.MoveCol(0, 1); },
     {"c1r0|c0r0|c2r0", "c1r1|w|c2r1", "|c0r2|c2r2", "c1r3|c0r3|c2r3"}, 1},
    {"MoveRowUp", [](TGridCells& g) { g.MoveRow(3, 1); },
     {"c0r0|c1r0|c2r0", "c0r3|c1r3|c2r3", "c0r1|c1r1|c2r1", "c0r2||c2r2"}, 0},
    {"EraseRowWithWrite", [](TGridCells& g) { g.Write(0, 1, u"w"); g.EraseRow(1); },
     {"c0r0|c1r0|c2r0", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 0},
    {"PermuteDataRows", [](TGridCells& g) { g.PermuteRows(1, {3, 1, 2}); },
     {"c0r0|c1r0|c2r0", "c0r3|c1r3|c2r3", "c0r1|c1r1|c2r1", "c0r2||c2r2"}, 0},
    {"ClearAfterPermuteFollowsTheRows", [](TGridCells& g) { g.PermuteRows(1, {3, 1, 2}); g.Clear(0, 1, 0, 1); },
     {"c0r0|c1r0|c2r0", "|c1r3|c2r3", "c0r1|c1r1|c2r1", "c0r2||c2r2"}, 1},
    {"RowsCutAndGrownBackAreEmpty", [](TGridCells& g) { g.SetRowCount(2); g.SetRowCount(4); },
     {"c0r0|c1r0|c2r0", "c0r1|c1r1|c2r1", "||", "||"}, 0},
    {"ColumnsCutAndGrownBackAreEmpty", [](TGridCells& g) { g.Write(2, 0, u"w"); g.SetColCount(1); g.SetColCount(3); },
     {"c0r0||", "c0r1||", "c0r2||", "c0r3||"}, 0},
    {"NewRowMovedUpIsEmpty", [](TGridCells& g) { g.SetRowCount(5); g.MoveRow(4, 1); },
     {"c0r0|c1r0|c2r0", "||", "c0r1|c1r1|c2r1", "c0r2||c2r2", "c0r3|c1r3|c2r3"}, 0},
    {"NoSourceKeepsCounts", [](TGridCells& g) { g.Write(0, 0, u"w"); g.SetSource(nullptr); },
     {"||", "||", "||", "||"}, 0},
};

// Each case is named by its Name field, so a failure reports which case broke.
INSTANTIATE_TEST_SUITE_P(Cases, GridCellsOverSource, testing::ValuesIn(kCellsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GridCells, WithoutSourceHoldsOnlyWhatWasWritten) {
    TGridCells cells;
    // Without a source the grid starts at 5 columns by 5 rows.
    EXPECT_EQ(cells.RowCount(), 5);
    EXPECT_EQ(cells.ColCount(), 5);
    cells.Write(1, 1, u"a");
    cells.Write(4, 4, u"b");
    cells.SetRowCount(3);  // row 4 goes, and with it "b"
    // Growing back after a cut gives empty rows; the write in row 4 does not return.
    cells.SetRowCount(5);
    std::u16string scratch;
    EXPECT_EQ(cells.Text(1, 1, scratch), u"a");
    EXPECT_EQ(cells.Text(4, 4, scratch), u"");
    EXPECT_EQ(cells.WrittenCells(), 1u);
    cells.Clear(0, 0, 4, 4);
    EXPECT_EQ(cells.WrittenCells(), 0u);
    // With no source under the cells, Clear only removes writes and records no cleared range.
    EXPECT_EQ(cells.ClearedRuns(), 0u);  // nothing under it to hide
}

// Row 0 is fixed and rows 1..100000 carry data, giving 400004 cells, so per-cell clearing would be
// costly.
TEST(GridCells, ALargeClearIsKeptAsRangesNotCells) {
    auto source = std::make_shared<TNarrowSource>(4, 100001, [](int c, int r) { return std::to_string(c * r); });
    TGridCells cells;
    cells.SetSource(source);
    // Reverse the data rows: the cleared rows are still one run of logical rows.
    std::vector<int> order;
    for (int r = 100000; r >= 1; --r) order.push_back(r);
    cells.PermuteRows(1, order);
    // After the reversal, visual rows 1..100000 are logical rows 100000..1, one contiguous logical
    // range, so the clear of columns 1..3 is kept as a single run.
    cells.Clear(1, 1, 3, 100000);
    EXPECT_EQ(cells.WrittenCells(), 0u);
    EXPECT_EQ(cells.ClearedRuns(), 1u);
    std::u16string scratch;
    EXPECT_EQ(cells.Text(1, 5, scratch), u"");
    // Column 0 lies outside the cleared columns; its text is c * r = 0 on every row.
    EXPECT_EQ(cells.Text(0, 1, scratch), u"0");
    EXPECT_EQ(cells.Text(1, 0, scratch), u"0");  // the fixed row stays
    EXPECT_EQ(cells.Text(2, 0, scratch), u"0");
    cells.Write(2, 7, u"back");
    EXPECT_EQ(cells.Text(2, 7, scratch), u"back");
    // The write over the cleared range touches one cell; its neighbour in column 3 stays cleared.
    EXPECT_EQ(cells.Text(3, 7, scratch), u"");
    // Every other row cleared gives a run per row, still no text per cell.
    cells.SetSource(source);
    // Evens first, then odds: visual rows 1..50000 show logical rows 2, 4, ... 100000, which are
    // never adjacent, so clearing them gives one run per row.
    std::vector<int> evens;
    for (int r = 2; r <= 100000; r += 2) evens.push_back(r);
    for (int r = 1; r <= 100000; r += 2) evens.push_back(r);
    cells.PermuteRows(1, evens);
    cells.Clear(0, 1, 3, 50000);
    EXPECT_EQ(cells.ClearedRuns(), 50000u);
    EXPECT_EQ(cells.Text(0, 50000, scratch), u"");
    // Visual row 50001 is the first odd row, logical 1, whose column 3 text is 3 * 1.
    EXPECT_EQ(cells.Text(3, 50001, scratch), u"3");  // logical row 1
}

// Each source row r gets "x" in column r (r is below 20000) and "last" in column 19999, then
// EndRow closes it.
TEST(GridCells, WideTableCostsWhatIsWrittenNotRowsTimesColumns) {
    // 20,000 columns, 1,000 rows: twenty million cells, a few hundred with text.
    auto source = std::make_shared<TTextTableSource>(20000, 1000);
    for (int r = 0; r < 1000; ++r) {
        source->Put(r % 20000, u"x");
        source->Put(19999, u"last");
        source->EndRow();
    }
    TGridCells cells;
    cells.SetSource(source);
    // Moving column 19999 to visual 1 shifts columns 1..19998 one place right, which is why column
    // 7 appears at 8 below.
    cells.MoveCol(19999, 1);
    cells.Write(5, 5, u"w");
    std::u16string scratch;
    EXPECT_EQ(cells.Text(1, 999, scratch), u"last");
    EXPECT_EQ(cells.Text(8, 7, scratch), u"x");  // column 7 now shows at 8
    EXPECT_EQ(cells.WrittenCells(), 1u);
    // Clearing every cell removes the one write and leaves no per-cell entries.
    cells.Clear(0, 0, 19999, 999);
    EXPECT_EQ(cells.WrittenCells(), 0u);
    EXPECT_EQ(cells.Text(1, 999, scratch), u"");
}

TEST(TextTableSource, RowsNotAddedReadEmptyAndLongTextsKeepWhole) {
    TTextTableSource source(3, 4);
    // 3 << 20 is 3145728 characters.
    const std::u16string big(3u << 20, u'\u0416');  // larger than a chunk
    source.AddRow({u"", u"a", u"b"});
    source.AddRow({big, u"", u"c"});
    std::u16string scratch;
    EXPECT_EQ(source.Text(0, 0, scratch), u"");
    EXPECT_EQ(source.Text(2, 0, scratch), u"b");
    EXPECT_EQ(source.Text(0, 1, scratch), big);
    EXPECT_EQ(source.Text(2, 1, scratch), u"c");
    // The source holds 4 rows but only 2 were added; rows 2 and 3 read empty while RowCount still
    // reports 4.
    EXPECT_EQ(source.Text(1, 3, scratch), u"");
    EXPECT_EQ(source.RowCount(), 4);
}

}  // namespace

namespace {

// A row filter over 1 column x 6 rows "r0".."r5": what shows, then every row once it is lifted.
struct TFilterCase {
    // Shown is Dump's output while filtered; AfterLifting is Dump's output after UnfilterRows.
    const char* Name;
    std::function<void(TGridCells&)> Apply;
    std::vector<std::string> Shown, AfterLifting;
};

// Flags are indexed by logical row: in FiltersTheSortedOrder, keeping 0, 1 and 3 after reversing
// rows 1..5 shows r0, r3, r1 in the sorted order.
std::vector<char> Keep(std::initializer_list<int> rows) {
    std::vector<char> keep(6);
    for (int r : rows) keep[std::size_t(r)] = 1;
    return keep;
}

// In ShownRowsTradePlacesHiddenOnesStay the filter shows r0 r2 r4 r5, and the permutation of
// visual rows 1..3 gives r0 r5 r4 r2; lifting the filter puts those rows back into the slots r2,
// r4 and r5 held, while hidden r1 and r3 keep theirs. In NewRowsAreShownAndAddedAtTheEnd, growing
// the two shown rows to four adds two empty rows that follow all six old ones, eight in total. In
// CutRowsGoFromBothOrders, cutting r0 r2 r4 to two rows also removes r4 from the full order,
// leaving five.
const TFilterCase kFilterCases[] = {
    {"KeepsOrder", [](TGridCells& g) { g.FilterRows(Keep({0, 2, 4})); },
     {"r0", "r2", "r4"}, {"r0", "r1", "r2", "r3", "r4", "r5"}},
    {"FiltersTheSortedOrder",
     [](TGridCells& g) {
         g.PermuteRows(1, {5, 4, 3, 2, 1});
         g.FilterRows(Keep({0, 1, 3}));
     },
     {"r0", "r3", "r1"}, {"r0", "r5", "r4", "r3", "r2", "r1"}},
    {"ShownRowsTradePlacesHiddenOnesStay",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 2, 4, 5}));
         // Visual row 1 receives visual row 3's content, visual row 2 keeps its own, and visual
         // row 3 receives visual row 1's.
         g.PermuteRows(1, {3, 2, 1});
     },
     {"r0", "r5", "r4", "r2"}, {"r0", "r1", "r5", "r3", "r4", "r2"}},
    {"WritesGoToTheShownRow",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 2, 4}));
         g.Write(0, 1, u"x");
         g.Clear(0, 2, 0, 2);
     },
     {"r0", "x", ""}, {"r0", "r1", "x", "r3", "", "r5"}},
    {"AnErasedRowLeavesBothOrders",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 2, 4}));
         // Visual row 1 is r2 under this filter, and it leaves the full order as well.
         g.EraseRow(1);
     },
     {"r0", "r4"}, {"r0", "r1", "r3", "r4", "r5"}},
    {"AMovedRowFollowsTheShownRowBeforeIt",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 3, 5}));
         // r5 moves up among the shown rows; in the full order it lands right after r0, the shown
         // row before its new place.
         g.MoveRow(2, 1);
     },
     {"r0", "r5", "r3"}, {"r0", "r5", "r1", "r2", "r3", "r4"}},
    {"NewRowsAreShownAndAddedAtTheEnd",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 2}));
         g.SetRowCount(4);
         // Row 3 is the second of the two new empty rows.
         g.Write(0, 3, u"new");
     },
     {"r0", "r2", "", "new"}, {"r0", "r1", "r2", "r3", "r4", "r5", "", "new"}},
    {"CutRowsGoFromBothOrders",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 2, 4}));
         g.SetRowCount(2);
     },
     {"r0", "r2"}, {"r0", "r1", "r2", "r3", "r5"}},
    {"ANewFilterReplacesTheOld",
     [](TGridCells& g) {
         g.FilterRows(Keep({0, 1}));
         g.FilterRows(Keep({0, 5}));
     },
     {"r0", "r5"}, {"r0", "r1", "r2", "r3", "r4", "r5"}},
};

class GridCellsRowFilter : public testing::TestWithParam<TFilterCase> {};

TEST_P(GridCellsRowFilter, ShowsTheKeptRowsAndLosesNone) {
    const TFilterCase& c = GetParam();
    TGridCells cells;
    cells.SetSource(std::make_shared<TNarrowSource>(1, 6, [](int, int r) { return "r" + std::to_string(r); }));
    c.Apply(cells);
    EXPECT_TRUE(cells.RowsFiltered());
    EXPECT_EQ(Dump(cells), c.Shown);
    EXPECT_EQ(cells.AllRowCount(), int(c.AfterLifting.size()));
    // The visual-to-logical map names the unit behind each shown row.
    std::u16string scratch;
    // Only rows still showing an unchanged "rN" text are checked, and the digit N must equal the
    // logical row behind them.
    for (int r = 0; r < cells.RowCount(); ++r) {
        if (c.Shown[std::size_t(r)].size() == 2 && c.Shown[std::size_t(r)][0] == 'r') {
            EXPECT_EQ(cells.LogicalRow(r), c.Shown[std::size_t(r)][1] - '0');
        }
    }
    cells.UnfilterRows();
    EXPECT_FALSE(cells.RowsFiltered());
    EXPECT_EQ(Dump(cells), c.AfterLifting);
}

// The order and filter kept by the document's owner, shared before or after the rows moved:
// it reads the rows the cells show, and follows them when the filter is lifted.
TEST_P(GridCellsRowFilter, AnOrderKeptOutsideReadsTheShownRows) {
    const TFilterCase& c = GetParam();
    // The order is shared either before the changes or after them, and both must give the same
    // result.
    for (const bool before : {true, false}) {
        TGridCells cells;
        cells.SetSource(std::make_shared<TNarrowSource>(1, 6, [](int, int r) { return "r" + std::to_string(r); }));
        auto order = std::make_shared<TRowOrder>();
        if (before) cells.ShareRowOrder(order);
        c.Apply(cells);
        if (!before) cells.ShareRowOrder(order);
        // The cells use the shared object itself as their row order.
        EXPECT_EQ(&cells.RowOrder(), order.get());
        EXPECT_EQ(Dump(cells), c.Shown) << (before ? "shared before" : "shared after");
        ASSERT_EQ(order->RowCount, cells.RowCount());
        EXPECT_TRUE(order->Filtered);
        std::vector<int> shown;
        for (int r = 0; r < cells.RowCount(); ++r) shown.push_back(cells.LogicalRow(r));
        // LogicalRows takes an inclusive range and must list the same logical rows the cells map
        // to, in visual order.
        EXPECT_EQ(order->LogicalRows(0, order->RowCount - 1), shown);
        cells.UnfilterRows();
        EXPECT_FALSE(order->Filtered);
        EXPECT_EQ(order->RowCount, int(c.AfterLifting.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridCellsRowFilter, testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GridCells, ANewSourceEndsTheFilter) {
    TGridCells cells;
    cells.SetSource(std::make_shared<TNarrowSource>(1, 6, [](int, int r) { return "r" + std::to_string(r); }));
    cells.FilterRows(Keep({0}));
    ASSERT_EQ(cells.RowCount(), 1);
    // Replacing the source drops the filter and shows all three of the new source's rows.
    cells.SetSource(std::make_shared<TNarrowSource>(1, 3, [](int, int r) { return "s" + std::to_string(r); }));
    EXPECT_FALSE(cells.RowsFiltered());
    EXPECT_EQ(Dump(cells), (std::vector<std::string>{"s0", "s1", "s2"}));
}

} // namespace
