// A file of 20,000 languages opens into a table that holds and paints only what shows.
#include "tests/app/ViewerFixture.h"
#include "tests/support/wide_tmx.h"

using namespace viewertest;

namespace {

class ViewerWideFile : public ViewerTest {};

TEST_F(ViewerWideFile, TwentyThousandLanguagesCostOnlyTheirTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.tmx");
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << WideTmx();
    }
    Show();
    OpenAndWait(path);
    ASSERT_TRUE(Grid());
    EXPECT_TRUE(Messages.empty());
    ASSERT_EQ(Grid()->RowCount(), 2001);
    ASSERT_EQ(Grid()->ColCount(), 20004);
    EXPECT_EQ(Grid()->Cells(20003, 0), "L19999");
    // The grid shows the store's cells: nothing copied into cells of its own.
    EXPECT_EQ(Grid()->CellStore().WrittenCells(), 0u);
    EXPECT_EQ(Grid()->CellStore().ClearedRuns(), 0u);
    // A paint draws the cells in view, not the row times 20,000 columns.
    int drawn = 0;
    Grid()->OnDrawCell = [&drawn](TStringGrid*, int, int, const TRect&, TGridDrawState) { ++drawn; };
    Grid()->viewport()->repaint();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 2000);
    // At the far end of the table the same.
    QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Col(), 20003);
    EXPECT_EQ(Grid()->Row(), 2000);
    drawn = 0;
    Grid()->viewport()->repaint();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 2000);
    Grid()->OnDrawCell = nullptr;
}

} // namespace
