// The grid over a cell source: what it shows, sorts, copies and empties, read through its
// row order, column map and overlay, compared with the same texts written cell by cell.
#include "tests/grid/grid_interaction_fixture.h"
#include "grid/uGridSort.h"

#include <QStringList>

namespace {

// Texts given as 8-bit strings and widened into the caller's scratch buffer, as a compact
// store hands out Latin-1 texts: the grid must not keep such a view past the next read.
class TWideningSource : public TCellSource {
public:
    explicit TWideningSource(std::vector<std::vector<std::string>> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return int(rows_.size()); }
    int ColCount() const override { return rows_.empty() ? 0 : int(rows_[0].size()); }
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const override {
        const std::string& s = rows_[std::size_t(r)][std::size_t(c)];
        Scratch.assign(s.begin(), s.end());
        return Scratch;
    }

private:
    std::vector<std::vector<std::string>> rows_;
};

// Header row, then one row per text: column 1 the text, column 2 its original position.
std::shared_ptr<TWideningSource> SortSource(const std::vector<std::string>& texts) {
    std::vector<std::vector<std::string>> rows{{"", "Text", "Pos"}};
    for (std::size_t i = 0; i < texts.size(); ++i) rows.push_back({"", texts[i], std::to_string(i)});
    return std::make_shared<TWideningSource>(std::move(rows));
}

QStringList Strings(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v) out << QString::fromStdString(s);
    return out;
}

class GridOverSource : public GridFixture {
protected:
    // Column c of the data rows.
    QStringList Data(int c) const { return grid->Cols(c).mid(1); }
};

TEST_F(GridOverSource, CountsFollowTheSourceAndCellsRowsColsReadThroughTheMaps) {
    grid->SetCellSource(std::make_shared<TWideningSource>(std::vector<std::vector<std::string>>{
        {"", "A", "B", "C", "D"}, {"1", "a1", "b1", "c1", "d1"}, {"2", "a2", "b2", "c2", "d2"}}));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Cells(2, 1), QStringLiteral("b1"));
    EXPECT_EQ(grid->Cells(5, 1), QString());  // outside the grid
    grid->MoveColumn(1, 3);
    EXPECT_EQ(grid->Rows(1), (QStringList{"1", "b1", "c1", "a1", "d1"}));
    EXPECT_EQ(grid->Cols(3), (QStringList{"A", "a1", "a2"}));
    grid->SetCells(3, 2, QStringLiteral("new"));
    grid->MoveColumn(3, 4);
    EXPECT_EQ(grid->Cols(4), (QStringList{"A", "a1", "new"}));
    EXPECT_EQ(grid->CellStore().WrittenCells(), 1u);
}

TEST_F(GridOverSource, KeepsTheSourceAliveWhileItLivesAndReleasesItWithItself) {
    auto first = std::make_shared<TWideningSource>(std::vector<std::vector<std::string>>{{"x", "y"}, {"z", "w"}});
    std::weak_ptr<TWideningSource> watchFirst = first;
    grid->SetCellSource(std::move(first));
    EXPECT_FALSE(watchFirst.expired());
    auto second = SortSource({"a"});
    std::weak_ptr<TWideningSource> watchSecond = second;
    grid->SetCellSource(std::move(second));
    EXPECT_TRUE(watchFirst.expired());
    EXPECT_FALSE(watchSecond.expired());
    window.reset();  // the grid goes with its window
    EXPECT_TRUE(watchSecond.expired());
}

struct TSortCase {
    const char* Name;
    std::vector<std::string> Texts;
    bool Ascending;
    std::vector<std::string> Positions;  // column 2 after the sort
};

TEST_F(GridOverSource, SortsLikeAGridOfWrittenCells) {
    // The date format is process-wide: take the one a sort sets up, change it, put it back.
    SortGridRows(*grid, 1, true);
    const TDateFormat saved = DateFormat();
    SetDateFormat(TDateFormat{u"dd/MM/yyyy", u'/', 2020, 50});
    const TSortCase cases[] = {
        {"numbers", {"9", "1,000", "10", "999"}, true, {"0", "2", "3", "1"}},
        {"numbers descending", {"9", "1,000", "10", "999"}, false, {"1", "3", "2", "0"}},
        {"equal texts keep their order", {"b", "abc", "a", "abc", "b"}, true, {"2", "1", "3", "0", "4"}},
        {"equal texts keep their order descending", {"b", "abc", "a", "abc", "b"}, false, {"0", "4", "1", "3", "2"}},
        {"case-equal texts: the right run first", {"abc", "ABC"}, true, {"1", "0"}},
        {"empty first", {"x", "", "a", ""}, true, {"1", "3", "2", "0"}},
        {"dates by date", {"01/02/2020", "15/01/2020", "02/01/2020"}, true, {"2", "1", "0"}},
        {"minus sign is text", {"-5", "-3"}, true, {"1", "0"}},
        {"above ascii after the letters", {"\xC3\xA9t\xC3\xA9", "zz", "ab"}, true, {"2", "1", "0"}},
    };
    for (const TSortCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        grid->SetCellSource(SortSource(tc.Texts));
        SortGridRows(*grid, 1, tc.Ascending);
        EXPECT_EQ(Data(2), Strings(tc.Positions));

        // The same texts written cell by cell, without a source, sort the same way.
        grid->SetCellSource(nullptr);
        grid->SetRowCount(int(tc.Texts.size()) + 1);
        for (std::size_t i = 0; i < tc.Texts.size(); ++i) {
            grid->SetCells(1, int(i) + 1, QString::fromStdString(tc.Texts[i]));
            grid->SetCells(2, int(i) + 1, QString::number(i));
        }
        SortGridRows(*grid, 1, tc.Ascending);
        EXPECT_EQ(Data(2), Strings(tc.Positions));
    }
    SetDateFormat(saved);
}

TEST_F(GridOverSource, SortsByTheWrittenTextAndTheMovedColumn) {
    grid->SetCellSource(SortSource({"c", "a", "b"}));
    grid->SetCells(1, 1, QStringLiteral("0"));  // row "c" now holds "0", which sorts first
    SortGridRows(*grid, 1, true);
    EXPECT_EQ(Data(2), (QStringList{"0", "1", "2"}));
    grid->MoveColumn(2, 1);  // positions now in column 1, texts in column 2
    SortGridRows(*grid, 2, false);
    EXPECT_EQ(Data(2), (QStringList{"b", "a", "0"}));
    EXPECT_EQ(Data(1), (QStringList{"2", "1", "0"}));
}

TEST_F(GridOverSource, CopiesThroughTheMapAndTheOverlay) {
    grid->SetCellSource(std::make_shared<TWideningSource>(std::vector<std::vector<std::string>>{
        {"", "A", "B", "C"}, {"1", "a1", "<b>b1</b>", "c1"}, {"2", "a2", "<b>b2", "c2"}}));
    grid->MoveColumn(3, 1);
    grid->SetCells(2, 2, QStringLiteral("w"));
    grid->ClearCells(TGridRect{3, 1, 3, 1});
    grid->SelectAll();
    grid->CopyToClipboard();
    EXPECT_EQ(ClipboardText(), QStringLiteral("C\tA\tB\r\nc1\ta1\t\r\nc2\tw\tb2"));
    grid->SetColWidths(2, 0);  // a hidden column is left out
    grid->CopyToClipboard();
    EXPECT_EQ(ClipboardText(), QStringLiteral("C\tB\r\nc1\t\r\nc2\tb2"));
}

TEST_F(GridOverSource, ShiftDeleteOfEveryCellStoresNoTextPerCell) {
    std::vector<std::vector<std::string>> rows{{"", "A", "B"}};
    for (int r = 1; r <= 20000; ++r) rows.push_back({std::to_string(r), std::string("a").append(std::to_string(r)), "b"});
    grid->SetCellSource(std::make_shared<TWideningSource>(std::move(rows)));
    grid->setFocus();
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(grid->Cells(1, 1), QString());
    EXPECT_EQ(grid->Cells(2, 20000), QString());
    EXPECT_EQ(grid->Cells(0, 5), QStringLiteral("5"));  // the fixed column is not selected
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("A"));
    EXPECT_EQ(grid->CellStore().WrittenCells(), 0u);
    EXPECT_EQ(grid->CellStore().ClearedRuns(), 1u);
}

TEST_F(GridOverSource, InsertAndRemoveRowsMoveTheSourceRows) {
    grid->SetCellSource(SortSource({"r1", "r2", "r3", "r4"}));
    grid->AllowRowInsert = grid->AllowRowDelete = true;
    grid->InsertRow(2);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(Data(1), (QStringList{"r1", "", "r2", "r3", "r4"}));
    grid->SetCells(1, 2, QStringLiteral("new"));
    grid->RemoveRow(3);
    EXPECT_EQ(Data(1), (QStringList{"r1", "new", "r3", "r4"}));
    grid->RemoveRow(2);
    EXPECT_EQ(grid->CellStore().WrittenCells(), 0u);  // the written row went with its row
    grid->SetRowCount(2);
    grid->RemoveRow(1);  // the only data row stays, emptied
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Rows(1), (QStringList{"", "", ""}));
}

TEST_F(GridOverSource, PasteWritesIntoTheOverlay) {
    grid->SetCellSource(SortSource({"r1", "r2", "r3"}));
    grid->AllowPaste = true;
    grid->SetCol(1);
    grid->SetRow(2);
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\n\r\n"));
    grid->PasteFromClipboard();
    EXPECT_EQ(grid->Rows(2), (QStringList{"", "a", "b"}));
    EXPECT_EQ(grid->Rows(3), (QStringList{"", "", "2"}));  // the empty line empties its cell
    EXPECT_EQ(grid->CellStore().WrittenCells(), 3u);
}

TEST_F(GridOverSource, EditorCommitWritesIntoTheOverlayAndFollowsASort) {
    grid->SetCellSource(SortSource({"b", "c", "a"}));
    grid->AllowEdit = true;
    grid->SetCol(1);
    grid->SetRow(2);
    grid->setFocus();
    Key(Qt::Key_F2);
    QTest::keyClicks(grid->Editor(), QStringLiteral("!"));
    Key(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("c!"));
    EXPECT_EQ(grid->CellStore().WrittenCells(), 1u);
    SortGridRows(*grid, 1, false);
    EXPECT_EQ(Data(1), (QStringList{"c!", "b", "a"}));
    EXPECT_EQ(Data(2), (QStringList{"1", "0", "2"}));
}

}  // namespace
