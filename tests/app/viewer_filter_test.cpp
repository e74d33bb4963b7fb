// The filter bar driven as a user drives it: keys typed into its box, options toggled by
// click and Space, the column chosen from the list; then what the table shows, copies,
// finds, sorts and numbers.
#include "tests/app/ViewerFixture.h"
#include "app/DocumentSession.h"
#include "app/FilterBar.h"
#include "grid/GridEditor.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

using namespace viewertest;

namespace {

// filter.tmx, columns Id, Creation Date, Change Date, EN-US, AR-SA, DE-DE:
//   1 (2019-03-11) "Open the file"  | "افتح الملف"          | "Datei öffnen"
//   2              "Save the FILE"  | "احفظ المَلَفّ" (marks) | "Datei speichern"
//   3              "Close window"   | "أغلق النافـــذة" (tatweel) | "Fenster schließen"
//   4              "Print (draft)"  | "اطبع"                | "Entwurf drucken"
//   5              "Zebra"          |                       | "Straße öffnen"
//   6              "apple 2021"     |                       | "Apfel"
// Units 2-6 were made on 2020-01-01.
// Types text key by key; letters with no key of their own come as a key event with the text,
// as an input method delivers them.
void TypeKeys(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

class ViewerFilter : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        Show();
        OpenAndWait(Fixture("filter.tmx"));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount(), 7);
    }
    TFilterBar* Bar() const { return Main->FilterBar; }
    void OpenBar() {
        QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(Bar());
        ASSERT_TRUE(Bar()->isVisible());
        ASSERT_TRUE(Bar()->edt_Filter->hasFocus());
    }
    // Replaces the box's text by typing, then waits for the filter to finish.
    void Type(const QString& text) {
        QLineEdit* box = Bar()->edt_Filter;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        TypeKeys(box, text);
        Settle();
    }
    void Settle() { ASSERT_TRUE(QTest::qWaitFor([this] { return !Bar()->Running(); }, 10000)); }
    // Chooses the column list's entry by keys: Home, then Down.
    void ChooseColumn(int index) {
        QComboBox* list = Bar()->cmb_FilterColumn;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), index);
        Settle();
    }
    void SetOption(QCheckBox* box, bool on) {
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
        ASSERT_EQ(box->isChecked(), on);
        Settle();
    }
    // The Id column of the rows shown, top to bottom.
    QStringList ShownIds() const {
        QStringList ids;
        for (int r = 1; r < Grid()->RowCount(); ++r) ids << Grid()->Cells(1, r);
        return ids;
    }
    QString CountShown() const { return Bar()->CountText(); }
};

TEST_F(ViewerFilter, HiddenUntilAskedForAndTheWindowKeepsItsLayout) {
    EXPECT_FALSE(Main->mnu_Filter->isChecked());
    EXPECT_TRUE(!Bar() || Bar()->isHidden());
    const QRect table = Grid()->geometry();
    OpenBar();
    QTest::qWait(20);
    EXPECT_LT(Grid()->mapTo(Main, QPoint(0, 0)).y() - table.y(), 200);  // the bar sits above the table
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_Escape);                // empty box: Escape closes
    EXPECT_FALSE(Main->mnu_Filter->isChecked());
    EXPECT_TRUE(Bar()->isHidden());
    QTest::qWait(20);
    EXPECT_EQ(Grid()->geometry(), table);
    EXPECT_TRUE(Grid()->hasFocus());
}

TEST_F(ViewerFilter, AnotherFileOpensUnfilteredAndItsCountIsNeverTheOldFilters) {
    OpenBar();
    Type("Save");
    ASSERT_NE(CountShown(), "6 of 6 units");
    ASSERT_TRUE(Grid()->RowsFiltered());
    const std::shared_ptr<TRowOrder> oldOrder = Main->Session->RowOrder();
    ASSERT_TRUE(oldOrder && oldOrder->Filtered);
    // Looked at each time rows come in, after the window has handled them.
    QStringList seen;
    const auto look = [&] { seen << CountShown(); };
    const auto a = QObject::connect(Main->Session, &TDocumentSession::DocumentChanged, Main, look);
    const auto b = QObject::connect(Main->Session, &TDocumentSession::RowsAdded, Main, look);
    OpenAndWait(Fixture("three.tmx"));
    QObject::disconnect(a);
    QObject::disconnect(b);
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(Bar()->edt_Filter->text(), "");
    EXPECT_FALSE(Grid()->RowsFiltered());
    EXPECT_EQ(Grid()->RowCount(), 4);
    // The new document has an order of its own.
    EXPECT_NE(Main->Session->RowOrder(), oldOrder);
    EXPECT_FALSE(Main->Session->RowOrder()->Filtered);
    EXPECT_EQ(Main->Session->RowOrder()->RowCount, 4);
    Settle();
    EXPECT_EQ(CountShown(), "3 of 3 units");
    for (const QString& count : seen) EXPECT_FALSE(count.startsWith("0 of")) << count.toStdString();
    // The same file read again is another document too.
    Type("Open");
    ASSERT_EQ(CountShown(), "1 of 3 units");
    OpenAndWait(Fixture("three.tmx"));
    EXPECT_EQ(Bar()->edt_Filter->text(), "");
    EXPECT_EQ(Grid()->RowCount(), 4);
}

TEST_F(ViewerFilter, TextOptionsAndColumnChooseTheRows) {
    OpenBar();
    struct Case {
        const char16_t* text;
        bool regex, arabic;
        int column;  // 0 all columns, 1 EN-US, 2 AR-SA, 3 DE-DE
        QStringList ids;
    };
    const Case cases[] = {
        {u"file", false, false, 0, {"1", "2"}},             // case as Find compares it
        {u"ÖFFNEN", false, false, 0, {"1", "5"}},           // beyond ASCII, in texts held one byte per letter
        {u"2019-03", false, false, 0, {"1"}},               // all columns take in the dates
        {u"2019-03", false, false, 1, {}},
        {u"datei", false, false, 3, {"1", "2"}},
        {u"datei", false, false, 1, {}},
        {u"^(open|close)", true, false, 0, {"1", "3"}},
        {u"F.LE$", true, false, 1, {"1", "2"}},
        {u"\\d{4}", true, false, 1, {"6"}},
        {u"(draft)", false, false, 0, {"4"}},              // plain text: parentheses are letters
        {u"الملف", false, false, 0, {"1"}},
        {u"الملف", false, true, 0, {"1", "2"}},             // the marks in the table are ignored
        {u"المَلَف", false, true, 2, {"1", "2"}},           // and those typed
        {u"النافذة", false, false, 0, {}},
        {u"النافذة", false, true, 0, {"3"}},                // tatweel ignored
        {u"النافذة$", true, true, 2, {"3"}},
        {u"zebra", false, false, 3, {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        SetOption(Bar()->chk_FilterRegex, c.regex);
        SetOption(Bar()->chk_FilterArabic, c.arabic);
        ChooseColumn(c.column);
        Type(text);
        EXPECT_EQ(ShownIds(), c.ids) << text.toStdString() << " column " << c.column;
        EXPECT_EQ(CountShown(), QStringLiteral("%1 of 6 units").arg(c.ids.size())) << text.toStdString();
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 6");  // the file's units, whatever is shown
    }
}

TEST_F(ViewerFilter, OptionsToggleFromTheKeyboard) {
    OpenBar();
    Type(QStringLiteral("f.le"));
    EXPECT_EQ(ShownIds(), QStringList{});
    Bar()->chk_FilterRegex->setFocus();
    QTest::keyClick(Bar()->chk_FilterRegex, Qt::Key_Space);
    Settle();
    EXPECT_TRUE(Bar()->chk_FilterRegex->isChecked());
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2"}));
}

TEST_F(ViewerFilter, AnInvalidPatternIsShownAsSuchAndTheTableStays) {
    OpenBar();
    Type(QStringLiteral("datei"));
    ASSERT_EQ(ShownIds(), (QStringList{"1", "2"}));
    const QColor plain = Bar()->edt_Filter->palette().color(QPalette::Base);
    SetOption(Bar()->chk_FilterRegex, true);
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2"}));
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_Home);
    TypeKeys(Bar()->edt_Filter, QStringLiteral("("));
    Settle();
    EXPECT_EQ(Bar()->edt_Filter->text(), "(datei");
    EXPECT_TRUE(CountShown().startsWith("Invalid regular expression: ")) << CountShown().toStdString();
    // The reason is read whole on the bar, not cut to the count's width behind a tip.
    EXPECT_EQ(Bar()->lbl_FilterCount->text(), CountShown());
    EXPECT_TRUE(Bar()->lbl_FilterCount->toolTip().isEmpty());
    QApplication::processEvents();
    EXPECT_LE(Bar()->lbl_FilterCount->geometry().right(), Bar()->width());
    EXPECT_NE(Bar()->edt_Filter->palette().color(QPalette::Base), plain);
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2"}));  // never an empty table
    EXPECT_EQ(Main->width(), 748);  // the message is cut to the bar, the window keeps its size
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_End);
    TypeKeys(Bar()->edt_Filter, QStringLiteral(")"));
    Settle();
    EXPECT_EQ(CountShown(), "2 of 6 units");
    EXPECT_EQ(Bar()->edt_Filter->palette().color(QPalette::Base), plain);
}

TEST_F(ViewerFilter, SortOrdersHiddenRowsTooAndClearingShowsAllInThatOrder) {
    OpenBar();
    Type(QStringLiteral("datei"));
    // A click at the right edge of the EN-US header sorts; a second one turns the order.
    const TRect head = Grid()->CellRect(4, 0);
    const QPoint mark((head.Right - 6), (head.Top + head.Bottom) / 2);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, mark);
    WaitSorted();
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2"}));  // "Open the file" before "Save the FILE"
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, mark);
    WaitSorted();
    EXPECT_EQ(ShownIds(), (QStringList{"2", "1"}));  // sorted while filtered: the filter stays
    EXPECT_EQ(CountShown(), "2 of 6 units");
    // The document's session holds the order and filter the table shows (row 0 is the header).
    const std::shared_ptr<TRowOrder> order = Main->Session->RowOrder();
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->Filtered);
    EXPECT_EQ(order->LogicalRows(1, order->RowCount - 1), (std::vector<int>{2, 1}));
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_Escape);  // clears the box
    Settle();
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Bar()->edt_Filter->text(), "");
    // Every row, hidden ones sorted too: descending by EN-US.
    QStringList en;
    for (int r = 1; r < Grid()->RowCount(); ++r) en << Grid()->Cells(4, r);
    EXPECT_EQ(en, (QStringList{"Zebra", "Save the FILE", "Print (draft)", "Open the file", "Close window",
                               "apple 2021"}));
    EXPECT_EQ(CountShown(), "6 of 6 units");
}

// A cell open in the editor is closed when the filter moves the rows under it: left open,
// it showed the hidden unit's text over the row that took its place.
TEST_F(ViewerFilter, AnOpenCellClosesWhenTheFilterMovesTheRows) {
    ClickCell(2, 2);  // unit 2's creation date
    QTest::keyClick(Grid(), Qt::Key_F2);
    TGridEditor* ed = Grid()->Editor();
    ASSERT_TRUE(ed->isVisible());
    const QString opened = ed->Text();
    OpenBar();
    Type("Open");
    ASSERT_EQ(ShownIds(), (QStringList{"1"}));
    EXPECT_TRUE(ed->isHidden());
    EXPECT_NE(Grid()->Cells(2, 1), opened);  // nothing was written back over unit 1
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_Escape);  // shown again: still closed
    Settle();
    EXPECT_TRUE(ed->isHidden());
    EXPECT_EQ(Grid()->Cells(2, 2), opened);
}

TEST_F(ViewerFilter, CopySelectAllFindAndRowNumbersActOnTheRowsShown) {
    OpenBar();
    Type(QStringLiteral("öffnen"));
    ASSERT_EQ(ShownIds(), (QStringList{"1", "5"}));
    // Select All and Copy from the table: the header and the two rows shown.
    Grid()->setFocus();
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << QApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(lines[0].startsWith("Id\t"));
    EXPECT_TRUE(lines[1].startsWith("1\t"));
    EXPECT_TRUE(lines[1].contains("Datei öffnen"));
    EXPECT_TRUE(lines[2].startsWith("5\t"));
    EXPECT_TRUE(lines[2].contains("Straße öffnen"));
    // A block copied from the second shown row is unit 5's.
    ClickCell(4, 2);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Zebra");
    // Find looks only at the rows shown: "Close" is hidden.
    ClickCell(1, 1);
    Main->FindText = QStringLiteral("close");
    QTest::keyClick(Grid(), Qt::Key_F3);
    ASSERT_EQ(Messages.size(), 1u);  // searched from the top: no wrap question
    EXPECT_EQ(Messages.back().Text, "Cannot find text: 'close'");
    Messages.clear();
    Main->FindText = QStringLiteral("zebra");
    Main->activateWindow();
    (void)QTest::qWaitForWindowActive(Main);  // not every platform activates windows
    QTest::keyClick(Main, Qt::Key_F3);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Grid()->Row(), 2);
    // Rows are numbered as shown, and the shown row maps to its unit.
    EXPECT_EQ(Grid()->CellStore().LogicalRow(2), 5);
}

TEST_F(ViewerFilter, NothingMatchingLeavesAHeaderThatKeysAndCopyCanTake) {
    OpenBar();
    Type(QStringLiteral("no such text"));
    EXPECT_EQ(Grid()->RowCount(), 1);
    EXPECT_EQ(CountShown(), "0 of 6 units");
    Grid()->setFocus();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Home})
        QTest::keyClick(Grid(), k, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    Grid()->viewport()->repaint();
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);  // closed: all rows again
    EXPECT_TRUE(Bar()->isHidden());
    EXPECT_EQ(Grid()->RowCount(), 7);
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2", "3", "4", "5", "6"}));
}

TEST_F(ViewerFilter, ReopeningTheBarFiltersAgainAndANewTableStartsUnfiltered) {
    OpenBar();
    Type(QStringLiteral("datei"));
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Grid()->RowCount(), 7);
    OpenBar();
    Settle();
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2"}));
    OpenAndWait(Fixture("filter.tmx"));  // a new table under the open bar: the filter was the old one's
    Settle();
    EXPECT_EQ(ShownIds(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(CountShown(), "6 of 6 units");
    EXPECT_TRUE(Bar()->isVisible());
}

TEST_F(ViewerFilter, TypingRestartsARunningFilterAndTheCountIsHonestMeanwhile) {
    QTemporaryDir dir;
    OpenAndWait(WriteLargeTmx(dir, 20000));
    ASSERT_EQ(Grid()->RowCount(), 20001);
    OpenBar();
    Bar()->SliceMs = 1;
    QTest::keyClicks(Bar()->edt_Filter, QStringLiteral("nummer 1"));
    EXPECT_TRUE(Bar()->Running());
    EXPECT_TRUE(CountShown().startsWith(QStringLiteral("Filtering\u2026 "))) << CountShown().toStdString();
    QTest::keyClicks(Bar()->edt_Filter, QStringLiteral("999"));  // the run starts over for "nummer 1999"
    Settle();
    EXPECT_EQ(CountShown(), "11 of 20,000 units");  // 1999 and 19990..19999
    EXPECT_EQ(Grid()->Cells(4, 1), "Source sentence number 1999");
    EXPECT_EQ(Grid()->Cells(4, 11), "Source sentence number 19999");
}

TEST_F(ViewerFilter, EscapeDuringALoadCancelsTheLoadAndLeavesTheBoxAlone) {
    OpenBar();
    Type(QStringLiteral("datei"));
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 30000);
    bool pressed = false;
    Main->OnProcessMessages = [&] {
        if (pressed || !Main->Busy()) return;
        pressed = true;
        QTest::keyClick(Bar()->edt_Filter, Qt::Key_Escape);
    };
    OpenAndWait(big);
    Main->OnProcessMessages = nullptr;
    EXPECT_TRUE(pressed);
    // The key went to the load, not to the box: an Escape in an empty box would close the bar.
    // The units read before the cancel are a new document, which starts unfiltered.
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_TRUE(Main->mnu_Filter->isChecked());
    EXPECT_EQ(Bar()->edt_Filter->text(), "");
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages[0].Text, "Process Canceled.");
}

// A regular expression the engine gives up on (it backtracks past its match limit) has no
// answer: the bar says for which unit, turns red, and the table stays as the last filter left it.
TEST_F(ViewerFilter, APatternTheEngineGivesUpOnIsAnErrorNeverNoMatch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backtracking.tmx"));
    {
        // Units 1 to 9 hold "a !"; from unit 10 on, thirty a's before the "!".
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << "<tmx version=\"1.4\"><body>\n";
        for (int i = 1; i <= 500; ++i)
            out << "<tu><tuv xml:lang=\"EN\"><seg>" << std::string(i < 10 ? 1 : 30, 'a') << " !</seg></tuv></tu>\n";
        out << "</body></tmx>\n";
    }
    OpenAndWait(path);
    ASSERT_EQ(Grid()->RowCount(), 501);
    OpenBar();
    SetOption(Bar()->chk_FilterRegex, true);
    Type(QStringLiteral("^a !"));
    ASSERT_EQ(CountShown(), "9 of 500 units");
    const QStringList before = ShownIds();
    const QColor plain = Bar()->edt_Filter->palette().color(QPalette::Base);
    // Pasted: one change of the box, one run. Every unit holds "!", yet the engine gives up at unit 10.
    QGuiApplication::clipboard()->setText(QStringLiteral("(a+)+c|!"));
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Bar()->edt_Filter, Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Bar()->edt_Filter->text(), "(a+)+c|!");
    EXPECT_EQ(CountShown(), "The pattern is too complex for unit 10.");
    EXPECT_NE(Bar()->edt_Filter->palette().color(QPalette::Base), plain);
    EXPECT_EQ(ShownIds(), before);
    // A pattern the engine can finish gives a count again.
    Type(QStringLiteral("a+ !$"));
    EXPECT_EQ(CountShown(), "500 of 500 units");
    EXPECT_EQ(Bar()->edt_Filter->palette().color(QPalette::Base), plain);
}

} // namespace
