// Long work off the window's thread: rows show while a file is read, a sort or a filter
// asked for meanwhile waits for every unit, and a sort, a large copy or a Find Next over a
// large table leave the window answering; Escape stops a copy or a search without a word,
// and closing or opening another file in the middle of any of them leaves nothing behind.
#include "tests/app/ViewerFixture.h"
#include "app/FilterBar.h"

#include <QClipboard>
#include <QLineEdit>
#include <QProgressBar>

using namespace viewertest;

namespace {

class ViewerBackground : public ViewerTest {
protected:
    // A click at the right edge of a column's header: the grid's sort.
    void ClickSortMark(int col) {
        const TRect head = Grid()->CellRect(col, 0);
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(head.Right - 6, (head.Top + head.Bottom) / 2));
    }
    QStringList Column(int col) const {
        QStringList texts;
        for (int r = 1; r < Grid()->RowCount(); ++r) texts << Grid()->Cells(col, r);
        return texts;
    }
};

TEST_F(ViewerBackground, RowsShowWhileTheFileIsReadAndTheCountFollowsThem) {
    QTemporaryDir dir;
    const int total = 20000;
    const QString big = WriteLargeTmx(dir, total);
    Show();
    int rowsSeen = 0;
    bool countFollowed = true, cellsWhole = true, progressShown = false;
    Main->OnProcessMessages = [&] {
        if (!Grid() || !Main->Session->Reading()) return;
        const int rows = Grid()->RowCount() - 1;
        if (rows <= rowsSeen) return;
        rowsSeen = rows;
        countFollowed = countFollowed && Main->lbl_Count->text() == "Count: " + QString::number(rows);
        cellsWhole = cellsWhole && Grid()->Cells(4, rows) == QString("Source sentence number %1").arg(rows) &&
                     Grid()->Cells(1, rows) == QString::number(rows);
        progressShown = progressShown || (Main->LoadProgress && Main->LoadProgress->isVisible());
    };
    ASSERT_TRUE(OpenAndWait(big));
    Main->OnProcessMessages = nullptr;
    EXPECT_GT(rowsSeen, 0);
    EXPECT_LT(rowsSeen, total);  // the table was there before the file was read whole
    EXPECT_TRUE(countFollowed);
    EXPECT_TRUE(cellsWhole);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(Grid()->RowCount(), total + 1);
    EXPECT_EQ(Main->lbl_Count->text(), "Count: " + QString::number(total));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerBackground, ASortOrAFilterAskedForWhileReadingRunsOnEveryUnitOnceReadingEnds) {
    QTemporaryDir dir;
    const int total = 12000;
    const QString big = WriteLargeTmx(dir, total);
    Show();
    Main->mnu_Filter->trigger();  // the bar, open before the file
    bool clicked = false, disabledMeanwhile = false, typed = false;
    Main->OnProcessMessages = [&] {
        if (!Grid() || !Main->Session->Reading() || Grid()->RowCount() < 1000) return;
        if (!clicked) {
            clicked = true;
            ClickSortMark(5);  // DE-DE: "Quellsatz Nummer N"
        } else if (!typed) {
            typed = true;
            disabledMeanwhile = !Grid()->isEnabled();
            QTest::keyClicks(Main->FilterBar->edt_Filter, QStringLiteral("nummer 119"));
        }
    };
    ASSERT_TRUE(OpenAndWait(big));
    Main->OnProcessMessages = nullptr;
    ASSERT_TRUE(clicked && typed);
    EXPECT_TRUE(disabledMeanwhile);
    WaitSorted();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main->FilterBar->Running(); }, 20000));
    EXPECT_TRUE(Grid()->isEnabled());
    // 119, 1190..1199 and 11900..11999: every unit was filtered, in sorted order.
    EXPECT_EQ(Main->FilterBar->CountText(), "111 of 12,000 units");
    const QStringList de = Column(5);
    ASSERT_EQ(de.size(), 111);
    EXPECT_EQ(de.first(), "Quellsatz Nummer 119");
    EXPECT_EQ(de.last(), "Quellsatz Nummer 11999");
    QStringList sorted = de;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(de, sorted);
}

TEST_F(ViewerBackground, WhileASortRunsNothingReadsTheTableAndTheWindowAnswers) {
    QTemporaryDir dir;
    Show();
    ASSERT_TRUE(OpenAndWait(WriteLargeTmx(dir, 60000)));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Grid()->FocusCell(1, 5);
    ClickSortMark(4);
    if (Grid()->Sorting()) {
        // The rows are not in place yet: Copy, Select All and Find wait, the menus that read
        // the whole table are off, and the grid takes no input.
        EXPECT_FALSE(Grid()->isEnabled());
        EXPECT_FALSE(Main->mnu_Properties->isEnabled());
        EXPECT_FALSE(Main->mnu_Languages->isEnabled());
        Main->mnu_Select_All->trigger();
        Main->mnu_Copy->trigger();
        Main->FindNext(QStringLiteral("nummer 77"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
    WaitSorted();
    EXPECT_TRUE(Grid()->isEnabled());
    EXPECT_TRUE(Main->mnu_Properties->isEnabled());
    EXPECT_TRUE(Main->mnu_Languages->isEnabled());
    EXPECT_EQ(Grid()->Row(), 1);
    EXPECT_EQ(Grid()->Cells(4, 1), "Source sentence number 1");
    EXPECT_EQ(Grid()->Cells(4, 2), "Source sentence number 10");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerBackground, ALargeCopyReachesTheClipboardWholeAndEscapeStopsItQuietly) {
    QTemporaryDir dir;
    const int total = 30000;
    Show();
    ASSERT_TRUE(OpenAndWait(WriteLargeTmx(dir, total)));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(Grid()->Copying());
    QTest::keyClick(Grid(), Qt::Key_Escape);
    WaitCopied();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // Copied to the end: the header row, then every unit, as the grid's own copy writes them.
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    WaitCopied();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), total + 1);
    EXPECT_EQ(lines[0], "Id\tCreation Date\tChange Date\tEN-US\tDE-DE");
    EXPECT_TRUE(lines[total].startsWith(QString::number(total) + "\t"));
    EXPECT_TRUE(lines[total].endsWith("\tSource sentence number 30000\tQuellsatz Nummer 30000"));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerBackground, FindNextOverALargeTableFindsAndEscapeLeavesTheCellWhereItWas) {
    QTemporaryDir dir;
    Show();
    ASSERT_TRUE(OpenAndWait(WriteLargeTmx(dir, 60000)));
    Grid()->FocusCell(1, 3);
    Main->FindText = QStringLiteral("nummer 59999");
    Main->FindNext(Main->FindText);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Grid()->Row() != 3; }, 20000));
    EXPECT_EQ(Grid()->Row(), 59999);
    EXPECT_EQ(Grid()->Col(), 5);
    EXPECT_TRUE(Messages.empty());
    // Stopped at once: the cell stays, and nothing is said.
    Grid()->FocusCell(1, 3);
    Main->FindNext(QStringLiteral("no such text anywhere"));
    QTest::keyClick(Grid(), Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_EQ(Grid()->Row(), 3);
    EXPECT_EQ(Grid()->Col(), 1);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerBackground, ClosingOrOpeningAnotherFileInTheMiddleOfAnyWorkLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 40000);
    Show();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(OpenAndWait(big));
        switch (round % 4) {
        case 0: ClickSortMark(4 + round % 2); break;
        case 1:
            QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
            break;
        case 2: Main->FindNext(QStringLiteral("not there")); break;
        case 3: Main->OpenDocument(big); break;  // a reading under way
        }
        if (round % 3 == 0)
            Main->Close1->trigger();
        else
            Main->OpenDocument(Fixture("three.tmx"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Main->Busy(); }, 20000));
        for (const TShownMessage& m : Messages) ADD_FAILURE() << m.Text.toStdString();
        Messages.clear();
        if (round % 3 != 0) {
            ASSERT_TRUE(Grid());
            EXPECT_EQ(Grid()->RowCount(), 4);  // no row of the big file
            EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
        } else {
            EXPECT_EQ(Grid(), nullptr);
        }
    }
    EXPECT_TRUE(Messages.empty());
}

} // namespace
