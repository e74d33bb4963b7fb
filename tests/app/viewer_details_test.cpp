// View > Unit Details (F4) and File > Properties..., driven with real keys, mouse and clipboard.
#include "app/DetailsView.h"
#include "app/PropertiesDialog.h"
#include "app/UnitDetailsPanel.h"
#include "tests/app/ViewerFixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QMenuBar>
#include <QTextBlock>

using namespace viewertest;

namespace {
// Fixture for the details panel and the Properties dialog: the panel's text is read once events
// have settled, and its lines are compared whole.
class DetailsTest : public ViewerTest {
protected:
    // details.tmx holds three units, so the table has four rows counting the header.
    void OpenDetails() {
        Show();
        OpenAndWait(Fixture("details.tmx"));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount(), 4);
    }
    void PressF4() {
        // The key goes to the focused widget, as a user's press would, and to the window when
        // nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Main, Qt::Key_F4);
        QApplication::processEvents();
    }
    // The panel's text once it has caught up with the table.
    QString PanelText() {
        // Two rounds of events, so that work queued while the first round is handled is also done
        // before the text is read.
        QApplication::processEvents();
        QApplication::processEvents();
        // When the panel has not been made yet, the text is empty.
        return Main->UnitDetails ? Main->UnitDetails->View()->toPlainText() : QString();
    }
    bool PanelShows(const QString& line) {
        // Polls for up to two seconds, since the panel may follow the current cell later than the
        // key or click that moved it.
        return QTest::qWaitFor([&] { return PanelText().split(u'\n').contains(line); }, 2000);
    }
    QStringList PanelLines() { return PanelText().split(u'\n'); }
};

TEST_F(DetailsTest, F4ShowsAndHidesThePanelAndClosingItUnchecksTheItem) {
    OpenDetails();
    // The table's geometry before the panel exists; the checks after each hide compare against it
    // to show that the dock leaves no space behind.
    const QRect tableBefore = Grid()->geometry();
    EXPECT_FALSE(Main->mnu_UnitDetails->isChecked());
    EXPECT_EQ(Main->UnitDetails, nullptr);  // nothing is made until asked for

    PressF4();
    ASSERT_TRUE(Main->UnitDetails);
    EXPECT_TRUE(Main->UnitDetails->isVisible());
    EXPECT_TRUE(Main->mnu_UnitDetails->isChecked());
    EXPECT_EQ(Main->dockWidgetArea(Main->UnitDetails), Qt::RightDockWidgetArea);
    // QTRY_ waits for the dock layout to settle; the table must end up narrower.
    QTRY_VERIFY(Grid()->geometry().width() < tableBefore.width());
    // The dock's left edge is compared in window coordinates, so the table's origin is mapped into
    // the window first.
    EXPECT_GT(Main->UnitDetails->geometry().left(), Grid()->mapTo(Main, QPoint(0, 0)).x());

    PressF4();
    EXPECT_FALSE(Main->UnitDetails->isVisible());
    EXPECT_FALSE(Main->mnu_UnitDetails->isChecked());
    QTRY_COMPARE(Grid()->geometry(), tableBefore);  // hidden, the window is as it was

    PressF4();
    ASSERT_TRUE(Main->UnitDetails->isVisible());
    // The dock's own close button is found by its Qt object name; clicking it must uncheck the
    // menu item as well as hide the panel.
    auto* close = Main->UnitDetails->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(Main->UnitDetails->isVisible());
    EXPECT_FALSE(Main->mnu_UnitDetails->isChecked());
    QTRY_COMPARE(Grid()->geometry(), tableBefore);
}

TEST_F(DetailsTest, FollowsTheCurrentCellByKeysAndMouse) {
    OpenDetails();
    PressF4();
    ClickCell(1, 1);  // the Id column: the unit and every variant
    ASSERT_TRUE(PanelShows(QStringLiteral("tuid: b-2")));
    const QStringList first = PanelLines();
    // Unit lines and both variants' lines must all appear, including the Arabic variant's note.
    for (const char* line : {"Unit", "Id: 1", "creationdate: 20220101T000000Z", "changeid: anna", "x-Project: Zebra",
                             "Second by Id, first in the file.", "Variant EN-US", "Language: EN-US", "Variant AR-SA",
                             "Language: AR-SA", "creationid: omar", "ملاحظة المراجع"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(line))) << line << "\n" << first.join(u'\n').toStdString();

    // Down moves to the second row, unit a-1 with Id 2; "changeid: anna" belongs to the first
    // unit, so it must be gone.
    QTest::keyClick(Grid(), Qt::Key_Down);
    ASSERT_TRUE(PanelShows(QStringLiteral("tuid: a-1")));
    EXPECT_TRUE(PanelLines().contains(QStringLiteral("Id: 2")));
    EXPECT_FALSE(PanelLines().contains(QStringLiteral("changeid: anna")));

    // A language column: that language's variant only, with its own attributes, properties, notes.
    for (int i = 0; i < 3; ++i) QTest::keyClick(Grid(), Qt::Key_Right);
    // Three presses of Right from column 1 reach column 4, the EN-US column.
    ASSERT_EQ(Grid()->Col(), 4);
    ASSERT_TRUE(PanelShows(QStringLiteral("x-Status: final")));
    const QStringList en = PanelLines();
    for (const char* line : {"Variant EN-US", "changeid: ben", "Properties", "x-Status: final", "Notes", "Checked twice.",
                             "x-Project: Apple"})
        EXPECT_TRUE(en.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(en.contains(QStringLiteral("Variant AR-SA")));

    // The mouse: the first unit's English variant, then a key to its Arabic one.
    ClickCell(4, 1);
    ASSERT_TRUE(PanelShows(QStringLiteral("tuid: b-2")));
    // The first unit's English variant shows neither ben, which belongs to the other unit, nor
    // omar, which belongs to the Arabic variant.
    EXPECT_FALSE(PanelLines().contains(QStringLiteral("changeid: ben")));
    EXPECT_FALSE(PanelLines().contains(QStringLiteral("creationid: omar")));
    // One column to the right gives the same unit's Arabic variant in place of the English one.
    QTest::keyClick(Grid(), Qt::Key_Right);
    ASSERT_TRUE(PanelShows(QStringLiteral("creationid: omar")));
    EXPECT_TRUE(PanelLines().contains(QStringLiteral("Variant AR-SA")));
    EXPECT_FALSE(PanelLines().contains(QStringLiteral("Variant EN-US")));

    // Right-to-left text reads right to left in its own paragraph.
    QTextDocument* doc = Main->UnitDetails->View()->document();
    bool found = false;
    // Every block holding the Arabic note must run right to left, and at least one such block must
    // exist.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b.text() != QString::fromUtf8("ملاحظة المراجع")) continue;
        found = true;
        EXPECT_EQ(b.textDirection(), Qt::RightToLeft);
    }
    EXPECT_TRUE(found);
}

TEST_F(DetailsTest, AfterASortAndAFindItShowsTheUnitOfTheCurrentRow) {
    OpenDetails();
    PressF4();
    ClickCell(1, 1);
    ASSERT_TRUE(PanelShows(QStringLiteral("tuid: b-2")));
    // Sorting by the English texts puts "Apple pie" (unit 2) first, whichever way it starts.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 0));
    // Waits until the sort has moved Id 1 off the first row.
    QTRY_VERIFY(Grid()->Cells(1, 1) != QStringLiteral("1"));
    // Indexed by Id; index 0 is unused.
    const QString tuidOf[] = {QString(), QStringLiteral("b-2"), QStringLiteral("a-1"), QStringLiteral("c-3")};
    for (int row = 1; row <= 3; ++row) {
        // Each row's Id is read after the sort, so the panel is checked against the unit on that
        // row rather than against the file's order.
        Grid()->FocusCell(1, row);
        const QString id = Grid()->Cells(1, row);
        ASSERT_TRUE(PanelShows(QStringLiteral("Id: ") + id)) << row;
        EXPECT_TRUE(PanelLines().contains(QStringLiteral("tuid: ") + tuidOf[id.toInt()])) << row;
    }
    // Find moves the cursor: the panel goes with it.
    Main->FindNext(QStringLiteral("Cherry"));
    // "Cherry" is in unit c-3, so the panel must move there with the find.
    ASSERT_TRUE(PanelShows(QStringLiteral("tuid: c-3")));
}

TEST_F(DetailsTest, CtrlCInThePanelCopiesItsSelectionNotTheTable) {
    OpenDetails();
    PressF4();
    ClickCell(4, 2);
    ASSERT_TRUE(PanelShows(QStringLiteral("x-Status: final")));
    TDetailsView* view = Main->UnitDetails->View();
    // With a known value in place, a Ctrl+C that copies nothing shows up as an unchanged
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("sentinel"));
    // Select one line with the mouse: press at its start, drag to its end.
    QTextDocument* doc = view->document();
    QTextBlock line;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.text() == QStringLiteral("Checked twice.")) line = b;
    ASSERT_TRUE(line.isValid());
    QTextCursor c(line);
    // The press lands one pixel past the line's start, so the first character may be left out of
    // the selection; the checks below allow for that.
    const QPoint from = view->cursorRect(c).center() + QPoint(1, 0);
    c.movePosition(QTextCursor::EndOfBlock);
    const QPoint to = view->cursorRect(c).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The move is sent as an event with the left button held, so the view treats it as a drag
    // between the press and the release.
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(view->textCursor().hasSelection());
    const QString selected = view->textCursor().selectedText();
    // At least 10 of the line's 14 characters, all taken from its end.
    EXPECT_TRUE(QStringLiteral("Checked twice.").endsWith(selected)) << selected.toStdString();
    EXPECT_GE(selected.size(), 10);
    // Focus must be in the panel, so that Ctrl+C copies its selection rather than a table cell.
    ASSERT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), selected);

    // Everything, with Ctrl+A then Ctrl+C, as plain lines.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), view->toPlainText());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("\nx-Status: final\n")));

    // Back in the table, Ctrl+C copies the table's cell again.
    Grid()->setFocus();
    // The current cell, row 2 of the EN-US column, holds "Apple pie".
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("Apple pie")));
}

TEST_F(DetailsTest, WithoutATableThePanelIsEmptyAndPropertiesIsOff) {
    Show();
    // With no document open, Properties is disabled from the start.
    EXPECT_FALSE(Main->mnu_Properties->isEnabled());
    PressF4();
    ASSERT_TRUE(Main->UnitDetails && Main->UnitDetails->isVisible());
    // Shown with no table, the panel is made but holds no text.
    EXPECT_TRUE(PanelText().isEmpty());

    OpenAndWait(Fixture("details.tmx"));
    ASSERT_TRUE(Grid());
    EXPECT_TRUE(Main->mnu_Properties->isEnabled());
    ASSERT_TRUE(PanelShows(QStringLiteral("tuid: b-2")));  // the first row is current

    Main->CloseDocument();
    EXPECT_FALSE(Grid());
    EXPECT_FALSE(Main->mnu_Properties->isEnabled());
    QTRY_VERIFY(PanelText().isEmpty());
    Main->mnu_Properties->trigger();  // a stray trigger does nothing
    // No dialog opened.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DetailsTest, PropertiesShowsTheFileAndItsHeaderAndCopies) {
    OpenDetails();
    QString text, copied;
    bool closedByEscape = false;
    // Runs in the dialog's modal loop: reads the text, copies it all with Ctrl+A and Ctrl+C, then
    // tries Escape; closedByEscape records whether Escape was enough before the reject() fallback.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TPropertiesDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        text = dialog->View()->toPlainText();
        QTest::keyClick(dialog->View(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog->View(), Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        QTest::keyClick(dialog->View(), Qt::Key_Escape);
        closedByEscape = !dialog->isVisible();
        if (dialog->isVisible()) dialog->reject();
    });
    // File menu from the keyboard, down to "Properties...".
    QTest::keyClick(Grid(), Qt::Key_F10);
    QMenu* file = Main->MainMenu1->actions().first()->menu();
    QTRY_VERIFY(file->isVisible());
    for (int i = 0; i < 4 && file->activeAction() != Main->mnu_Properties; ++i) QTest::keyClick(file, Qt::Key_Down);
    ASSERT_EQ(file->activeAction(), Main->mnu_Properties);
    // Return triggers Properties, and the click returns only after the handler has closed the
    // dialog.
    QTest::keyClick(file, Qt::Key_Return);

    ASSERT_FALSE(text.isEmpty());
    const QStringList lines = text.split(u'\n');
    const qint64 size = QFileInfo(Fixture("details.tmx")).size();
    // The expected byte count is grouped with GroupedNumber, so the Size line matches whatever
    // grouping that gives.
    const QString sizeText = QString::fromStdU16String(GroupedNumber(static_cast<unsigned long long>(size)));
    for (const QString& line :
         {QStringLiteral("Name: ") + Fixture("details.tmx"), QStringLiteral("Size: ") + sizeText + QStringLiteral(" bytes (1.0 KiB)"),
          QStringLiteral("Encoding: UTF-8"), QStringLiteral("Units: 3"), QStringLiteral("EN-US: 3"), QStringLiteral("AR-SA: 2"),
          QStringLiteral("Creation tool: Hand & Pen"), QStringLiteral("Creation tool version: 2.5"),
          QStringLiteral("Source language: en-US"), QStringLiteral("Segment type: sentence"),
          QStringLiteral("Original format: handmade"), QStringLiteral("Admin language: en-US"),
          QStringLiteral("Data type: plaintext"), QStringLiteral("Creation date: 20240102T030405Z"),
          QStringLiteral("x-team: docs"), QStringLiteral("x-Client: ACME"), QStringLiteral("Written for the details tests.")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    // The copied text must be exactly the shown text.
    EXPECT_EQ(copied, text);
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
// The words are counted after the window opens and shown in place of "Counting…": the same
// counts as --export info gives for the file.
TEST_F(DetailsTest, PropertiesCountsTheWordsOfEachLanguage) {
    Show();
    OpenAndWait(Fixture("words.tmx"));
    ASSERT_TRUE(Grid());
    QString first, counted;
    bool finished = false;
    // The handler waits inside the modal loop, for up to ten seconds, for the count to finish,
    // keeping the text from before and after.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TPropertiesDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        first = dialog->View()->toPlainText();
        finished = QTest::qWaitFor([&] { return !dialog->Counting(); }, 10000);
        counted = dialog->View()->toPlainText();
        QTest::keyClick(dialog->View(), Qt::Key_Escape);
        if (dialog->isVisible()) dialog->reject();
    });
    Main->mnu_Properties->trigger();
    ASSERT_TRUE(finished);
    // A count this small may be done before the first look; either way no counts show early.
    EXPECT_TRUE(first.contains(QStringLiteral("Words per language\nCounting\u2026\n")) ||
                first.contains(QStringLiteral("EN: 7 words")))
        << first.toStdString();
    // Each language's words and characters, in the order shown, followed by the next paragraph.
    EXPECT_TRUE(counted.contains(QStringLiteral("Words per language\nEN: 7 words, 38 characters\n"
                                                "JA: 5 words, 6 characters\nA word lies between")))
        << counted.toStdString();
    // Once counting ends, the placeholder is gone.
    EXPECT_FALSE(counted.contains(QStringLiteral("Counting")));
}
} // namespace
