// Columns hidden in the grid itself: where the current cell goes, what the mouse, the
// painter and the clipboard meet, written cells, and what forgets the hidden columns.
#include "tests/grid/grid_interaction_fixture.h"
#include "platform/TextTableSource.h"

#include <QStringList>
#include <algorithm>

namespace {

// Six columns H0..H5 (H0 fixed), data cells "c<col>r<row>". Hidden columns are named by
// logical column: Id(n) is H<n>'s.
class HiddenGridColumns : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid->SetColCount(6);
        for (int c = 0; c < 6; ++c) ids.push_back(grid->LogicalCol(c));
        for (int c = 0; c < 6; ++c) {
            grid->SetCells(c, 0, QStringLiteral("H%1").arg(c));
            if (c > 0) grid->SetColWidths(c, 90);
            for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        }
    }
    QStringList Header() const { return grid->Rows(0); }
    int Id(int n) const { return ids[std::size_t(n)]; }
    void Hide(const std::vector<int>& columns) {
        std::vector<int> logical;
        for (int n : columns) logical.push_back(Id(n));
        grid->SetHiddenColumns(logical);
    }
    // H<n> of the current column.
    int Current() const { return int(std::find(ids.begin(), ids.end(), grid->LogicalCol(grid->Col())) - ids.begin()); }

    std::vector<int> ids;
};

TEST_F(HiddenGridColumns, CurrentCellOnAHiddenColumnGoesToTheNearestShown) {
    struct TCase {
        const char* name;
        int current;
        std::vector<int> hide;
        int expected;  // the column current afterwards
    };
    const TCase cases[] = {
        {"its column stays shown", 4, {2}, 4},
        {"to the next shown", 2, {2, 3}, 4},
        {"to the last shown when none follows", 5, {4, 5}, 3},
        {"to the one column left", 3, {1, 2, 3, 4, 5}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetHiddenColumns({});
        Click(At(c.current - 1, 2));
        Key(Qt::Key_Right, Qt::ShiftModifier);  // two cells selected, the current one on the right
        ASSERT_EQ(Current(), c.current);
        Hide(c.hide);
        EXPECT_GT(grid->ColCount(), grid->FixedCols());
        EXPECT_EQ(Current(), c.expected);
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_EQ(grid->Selection(), (TGridRect{grid->Col(), 2, grid->Col(), 2}));
    }
}

TEST_F(HiddenGridColumns, MousePainterAndClipboardMeetOnlyShownColumns) {
    const TRect h3 = grid->CellRect(3, 1);
    Hide({3});
    EXPECT_EQ(Header(), (QStringList{"H0", "H1", "H2", "H4", "H5"}));
    // H4 now lies where H3 did.
    EXPECT_EQ(grid->CellRect(3, 1), h3);
    Click(At(3, 2));
    EXPECT_EQ(Current(), 4);
    std::vector<int> drawn;
    grid->OnDrawCell = [&drawn](TStringGrid* g, int c, int, const TRect&, TGridDrawState) {
        drawn.push_back(g->LogicalCol(c));
    };
    grid->viewport()->repaint();
    grid->OnDrawCell = nullptr;
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), Id(3)), 0);
    // Three cells dragged across, from H2 to H5, copy three columns.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(2, 1));
    QTest::mouseMove(Surface(), At(4, 1));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(4, 1));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "H2\tH4\tH5\r\nc2r1\tc4r1\tc5r1");
}

TEST_F(HiddenGridColumns, WrittenCellsOfAHiddenColumnWaitForIt) {
    Hide({2});
    grid->SetCells(2, 1, "over H3");  // visual 2 is H3 now
    grid->SetHiddenColumns({});
    EXPECT_EQ(grid->Cells(2, 1), "c2r1");
    EXPECT_EQ(grid->Cells(3, 1), "over H3");
}

TEST_F(HiddenGridColumns, NewColumnCountOrSourceForgetsTheHiddenOnes) {
    Hide({2, 4});
    ASSERT_EQ(grid->ColCount(), 4);
    grid->SetColCount(5);  // one new, empty column after H5
    EXPECT_TRUE(grid->HiddenColumns().empty());
    EXPECT_FALSE(grid->ColumnHidden(Id(2)));
    EXPECT_EQ(Header(), (QStringList{"H0", "H1", "H3", "H5", ""}));
    grid->SetHiddenColumns({});  // nothing to bring back
    EXPECT_EQ(grid->ColCount(), 5);

    auto source = std::make_shared<TTextTableSource>(3, 2);
    source->AddRow({u"", u"A", u"B"});
    grid->SetHiddenColumns({1});
    grid->SetCellSource(source);
    EXPECT_EQ(Header(), (QStringList{"", "A", "B"}));
    EXPECT_FALSE(grid->ColumnHidden(1));
}

}  // namespace
