// View > Checks driven as a user drives it: the panel shown from the menu, a check chosen
// by click, the source chosen by keys; then the rows the table shows, with the filter bar.
#include "tests/app/ViewerFixture.h"
#include "app/ChecksPanel.h"
#include "app/FilterBar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace viewertest;

namespace {

// checks.tmx, columns Id, dates, DE-DE, EN-US; the header's srclang is en-US:
//   1 "Datei öffnen" | "Open file"
//   2 "Seite 13"     | "Page 12"    numbers differ; same source as 4, other target
//   3 ""             | "Save"       target empty
//   4 "Seite 12"     | "Page 12"    same source as 2, other target
//   5 "Close"        | "Close"      target same as source
//   6 "Datei öffnen" | "Open file"  duplicate of 1
class ViewerChecks : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        Show();
        OpenAndWait(Fixture("checks.tmx"));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount(), 7);
    }
    TChecksPanel* Panel() const { return Main->Checks; }
    void ShowPanel() {
        Main->mnu_Checks->trigger();
        ASSERT_TRUE(Panel());
        ASSERT_TRUE(Panel()->isVisible());
        Settle();
    }
    void Settle() { ASSERT_TRUE(QTest::qWaitFor([this] { return !Panel()->Running(); }, 10000)); }
    // Clicks the list's item Row (0: all units, then the checks in order).
    void Choose(int row) {
        QListWidget* list = Panel()->lst_Checks;
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
        ASSERT_EQ(list->currentRow(), row);
    }
    QStringList Items() const {
        QStringList out;
        for (int i = 0; i < Panel()->lst_Checks->count(); ++i) out << Panel()->lst_Checks->item(i)->text();
        return out;
    }
    QStringList ShownIds() const {
        QStringList ids;
        for (int r = 1; r < Grid()->RowCount(); ++r) ids << Grid()->Cells(1, r);
        return ids;
    }
    void Filter(const QString& text) {
        if (!Main->mnu_Filter->isChecked()) QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(Main->FilterBar);
        Main->FilterBar->edt_Filter->setFocus();
        QTest::keyClick(Main->FilterBar->edt_Filter, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Main->FilterBar->edt_Filter, text);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Main->FilterBar->Running(); }, 10000));
    }
};

TEST_F(ViewerChecks, IdleUntilShownThenEachCheckShowsItsCount) {
    EXPECT_FALSE(Main->mnu_Checks->isChecked());
    EXPECT_EQ(Panel(), nullptr);  // nothing made, nothing run
    ShowPanel();
    EXPECT_EQ(Panel()->cmb_Source->currentText(), "EN-US");  // the header's, not the first column
    EXPECT_EQ(Items(), (QStringList{"All units", "Target missing or empty (1)", "Target same as source (1)",
                                    "Inline codes differ (0)", "Numbers differ (1)",
                                    "Leading or trailing spaces differ (0)", "Doubled spaces in target (0)",
                                    "Duplicates (1)", "Same source, other targets (2)",
                                    "Same target, other sources (0)"}));
    EXPECT_EQ(Panel()->lbl_Status->text(), "6 findings in 6 units.");
}

TEST_F(ViewerChecks, AChosenCheckShowsItsUnitsTogetherWithTheFilter) {
    ShowPanel();
    Choose(8);  // same source, other targets
    EXPECT_EQ(ShownIds(), (QStringList{"2", "4"}));
    Choose(7);  // duplicates
    EXPECT_EQ(ShownIds(), (QStringList{"6"}));
    Choose(1);  // missing
    EXPECT_EQ(ShownIds(), (QStringList{"3"}));

    // The filter's text and the check: the units that pass both.
    Filter("Seite");
    EXPECT_EQ(ShownIds(), QStringList{});
    Choose(8);
    EXPECT_EQ(ShownIds(), (QStringList{"2", "4"}));
    Filter("13");
    EXPECT_EQ(ShownIds(), (QStringList{"2"}));
    EXPECT_EQ(Main->FilterBar->CountText(), "1 of 6 units");
    Choose(0);  // every unit: the filter alone
    EXPECT_EQ(ShownIds(), (QStringList{"2"}));
    Filter("Page");
    EXPECT_EQ(ShownIds(), (QStringList{"2", "4"}));
    Choose(4);  // numbers; the bar's count follows the check
    EXPECT_EQ(ShownIds(), (QStringList{"2"}));
    EXPECT_EQ(Main->FilterBar->CountText(), "1 of 6 units");
    // The filter taken away: the check alone.
    QTest::keyClick(Main->FilterBar->edt_Filter, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main->FilterBar->Running(); }, 10000));
    Choose(8);
    EXPECT_EQ(ShownIds(), (QStringList{"2", "4"}));
    // The panel closed: every unit again, and the next showing starts from all units.
    Main->mnu_Checks->trigger();
    EXPECT_TRUE(Panel()->isHidden());
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    ShowPanel();
    EXPECT_EQ(Panel()->lst_Checks->currentRow(), 0);
    EXPECT_EQ(Grid()->RowCount(), 7);
}

TEST_F(ViewerChecks, AnotherSourceChecksAgain) {
    ShowPanel();
    Choose(1);
    ASSERT_EQ(ShownIds(), (QStringList{"3"}));
    // German as the source, chosen by keys: unit 3 has no German text and is not checked.
    QComboBox* source = Panel()->cmb_Source;
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Home);
    ASSERT_EQ(source->currentText(), "DE-DE");
    Settle();
    EXPECT_EQ(Items().at(1), "Target missing or empty (0)");
    EXPECT_EQ(Items().at(4), "Numbers differ (1)");
    EXPECT_EQ(Items().at(9), "Same target, other sources (2)");
    // The check chosen stays chosen and shows the new run's units.
    EXPECT_EQ(ShownIds(), QStringList{});
    Choose(9);
    EXPECT_EQ(ShownIds(), (QStringList{"2", "4"}));
}

TEST_F(ViewerChecks, AnotherFileIsCheckedAfresh) {
    ShowPanel();
    Choose(7);
    ASSERT_EQ(ShownIds(), (QStringList{"6"}));
    OpenAndWait(Fixture("three.tmx"));
    Settle();
    EXPECT_EQ(Panel()->lst_Checks->currentRow(), 0);
    EXPECT_FALSE(Grid()->RowsFiltered());
    EXPECT_EQ(Grid()->RowCount(), 4);
    EXPECT_TRUE(Panel()->lbl_Status->text().endsWith("in 3 units.")) << Panel()->lbl_Status->text().toStdString();
}
TEST_F(ViewerChecks, AFileBeingReadIsCheckedOnceItIsWhole) {
    ShowPanel();
    QTemporaryDir dir;
    bool looked = false;
    Main->OnProcessMessages = [&] {
        if (looked || !Main->Busy() || !Main->ViewGrid) return;
        looked = true;
        // Rows still coming: nothing runs over them.
        EXPECT_FALSE(Panel()->Running());
        EXPECT_EQ(Panel()->lbl_Status->text(), "Checking once the table is read or sorted...");
    };
    OpenAndWait(WriteLargeTmx(dir, 30000));
    Main->OnProcessMessages = nullptr;
    EXPECT_TRUE(looked);
    Settle();
    EXPECT_EQ(Panel()->lbl_Status->text(), QStringLiteral("0 findings in %1 units.").arg(QLocale().toString(30000)));
    EXPECT_EQ(Items().at(1), "Target missing or empty (0)");
}
} // namespace
