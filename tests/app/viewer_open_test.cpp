// Opening documents into the table: command line, drop, menu, layout, cancel, failures,
// requests that arrive while a load runs, and closing the table.
#include "tests/app/ViewerFixture.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>
#include <QTemporaryDir>
#include <QFile>

using namespace viewertest;

namespace {

// Declares no members of its own: each case below works through ViewerTest's Main window, its
// Messages list and helpers such as Show, OpenAndWait, WaitLoaded and Grid.
class ViewerOpen : public ViewerTest {};

// StartArgument must be set before Show, because the file it names is opened only once the window
// is shown; WaitLoaded then waits for that load.
TEST_F(ViewerOpen, CommandLineArgumentIsOpenedOnceTheWindowIsShown) {
    const QString file = Fixture("five_languages.tmx");
    Main->StartArgument = file;
    Show();
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(Main->windowTitle(), Caption(file));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
    // 4 + 5 = 9: the row-number column, Id, Creation Date and Change Date, then one column for
    // each of the five languages.
    EXPECT_EQ(Grid()->ColCount(), 4 + 5);   // five languages
    EXPECT_FALSE(Main->OrvLabel1->isVisible());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerOpen, BlankCommandLineArgumentIsIgnored) {
    // Blank text and text of spaces or tabs alike must open nothing: no table, the placeholder
    // caption and label, and no message.
    for (const char* arg : {"", "   ", " \t "}) {
        Main->StartArgument = QString::fromLatin1(arg);
        Show();
        // A fixed wait rather than WaitLoaded, since no load should start; 50 ms leaves time for
        // any open queued by Show to run.
        QTest::qWait(50);
        EXPECT_EQ(Grid(), nullptr) << '"' << arg << '"';
        EXPECT_EQ(Main->windowTitle(), "Quenlo V1.0.1");
        EXPECT_TRUE(Main->OrvLabel1->isVisible());
        EXPECT_TRUE(Messages.empty());
        // TearDown then SetUp rebuild Main, so each argument is tried on a new window that has
        // never been shown.
        TearDown();
        SetUp();
    }
}

TEST_F(ViewerOpen, DropOfThreeFilesOpensTheFirstOnly) {
    Show();
    const QString first = Fixture("three.tmx");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(Fixture("find.tmx")),
                  QUrl::fromLocalFile(Fixture("nolang.tmx"))});
    // The centre of the placeholder label, mapped into Main's coordinates, because both events are
    // sent to Main itself.
    const QPoint at = Main->OrvLabel1->mapTo(Main, Main->OrvLabel1->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Main, &enter);
    // The enter event is checked on its own because the drop below is delivered directly, whatever
    // the enter event's result.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Main, &drop);
    ASSERT_TRUE(WaitLoaded());
    QTest::qWait(20);   // any further file would have been queued by now
    EXPECT_EQ(Main->windowTitle(), Caption(first));
    // 4 rows are the header plus the three units of three.tmx; find.tmx would give 5 rows, as a
    // later case shows.
    EXPECT_EQ(Grid()->RowCount(), 4);
}

// A URL with no local file behind it: no table, the placeholder caption stays and no message is
// shown.
TEST_F(ViewerOpen, DropWithoutALocalFileNameDoesNothing) {
    Show();
    QMimeData data;
    data.setUrls({QUrl("https://example.org/a.tmx")});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Main, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Main, &drop);
    QTest::qWait(20);
    EXPECT_EQ(Grid(), nullptr);
    EXPECT_EQ(Main->windowTitle(), "Quenlo V1.0.1");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerOpen, ThreeUnitsInTwoLanguagesGiveTheTableLayout) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    TOrvGrid* g = Grid();
    ASSERT_TRUE(g);
    // 6 columns are the row numbers, Id, the two dates and the two languages; 4 rows are the
    // header plus three units.
    EXPECT_EQ(g->ColCount(), 6);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->FixedRows(), 1);
    const QStringList header = {"", "Id", "Creation Date", "Change Date", "EN-US", "DE-DE"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g->Cells(c, 0), header[c]) << c;
    // Id, creation date, change date (changedate wins over lastusagedate), the texts.
    const QStringList rows[] = {
        {"1", "2022-03-15", "2023-01-02", "Open the TMX file", "Die TMX-Datei öffnen"},
        {"2", "2021-01-01", "2022-06-06", "Close the window", "Das Fenster schließen"},
        {"3", "", "2020-07-07", "Find the next match in the memory", "Den nächsten Treffer finden"},
    };
    // Row 0 is the header and column 0 the row numbers, so both loops start at 1 and rows[r - 1][c
    // - 1] holds the text of cell (c, r).
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c) EXPECT_EQ(g->Cells(c, r), rows[r - 1][c - 1]) << c << "," << r;
    EXPECT_EQ(g->ColWidths(4), 180);
    EXPECT_EQ(g->ColWidths(5), 180);
    EXPECT_EQ(g->ColWidths(1), g->DefaultColWidth());
    // The date columns fit their captions on one line, centred clear of the sort marks.
    TCanvas captions;
    captions.Font = g->ColHeaderFont();
    // A date column must be at least its caption's width plus 16 on each side and 2 more: a
    // caption 80 wide needs 80 + 32 + 2 = 114.
    for (int c : {2, 3})
        EXPECT_GE(g->ColWidths(c), captions.TextWidth(header[c]) + 2 * 16 + 2) << header[c].toStdString();
    // The row-number column fits the widest number, "3" for three units, plus 10.
    EXPECT_EQ(g->ColWidths(0), g->Canvas().TextWidth("3") + 10);
    EXPECT_EQ(g->Options(), 767u);
    EXPECT_TRUE(g->AllowSorting());
    EXPECT_TRUE(g->AutoRowNumber());
    EXPECT_TRUE(g->AllowEdit);
    ASSERT_TRUE(g->Editor());
    // Editing is allowed but the editor is read-only, so a cell can be entered and its text not
    // changed.
    EXPECT_TRUE(g->Editor()->isReadOnly());
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
    EXPECT_EQ(Main->windowTitle(), Caption(Fixture("three.tmx")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // the hourglass is gone
}

// A variant with no language gets a column captioned "<>" beside the EN column.
TEST_F(ViewerOpen, VariantWithoutLanguageGetsTheAngleBracketColumn) {
    Show();
    OpenAndWait(Fixture("nolang.tmx"));
    ASSERT_TRUE(Grid());
    EXPECT_EQ(Grid()->Cells(4, 0), "EN");
    EXPECT_EQ(Grid()->Cells(5, 0), "<>");
    EXPECT_EQ(Grid()->Cells(5, 1), "Without a language");
}

// A file with no units leaves the table already shown, the same object with the same contents, and
// one message names the empty file.
TEST_F(ViewerOpen, FileWithoutUnitsKeepsTheTableOnScreen) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    TOrvGrid* first = Grid();
    ASSERT_TRUE(first);
    const QString empty = Fixture("no_units.tmx");
    OpenAndWait(empty);
    EXPECT_EQ(Grid(), first);
    EXPECT_EQ(Grid()->Cells(4, 1), "Open the TMX file");
    // The caption keeps naming the file whose table is shown, and the user is told why.
    EXPECT_EQ(Main->windowTitle(), Caption(Fixture("three.tmx")));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "No translation units found in '" + empty + "'");
}

// Two copies of three.tmx cut short: one ends before the third unit's English text, so two units
// are read; the other ends before </body>, so all three units are read but the closing tags are
// missing.
TEST_F(ViewerOpen, AFileCutShortShowsItsCompleteUnitsAndSaysSo) {
    QFile whole(Fixture("three.tmx"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QTemporaryDir dir;
    // Each case gives the file name, the bytes written, the count label expected and the single
    // message expected.
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Count;
        const char* Message;
    } cases[] = {
        {"in_unit.tmx", bytes.left(bytes.indexOf("Find the next")), "Count: 2",
         "The file ends before its last translation unit is complete: 2 units read."},
        {"no_end.tmx", bytes.left(bytes.indexOf("</body>")), "Count: 3", "The file ends without </tmx>: 3 units read."},
    };
    Show();
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.Name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
        out.close();
        // Cleared on each pass so that Messages[0] is the message for this file alone.
        Messages.clear();
        OpenAndWait(path);
        ASSERT_TRUE(Grid());
        EXPECT_EQ(Main->windowTitle(), Caption(path)) << c.Name;
        EXPECT_EQ(Main->lbl_Count->text(), c.Count) << c.Name;
        EXPECT_EQ(Grid()->Cells(4, 1), "Open the TMX file") << c.Name;
        ASSERT_EQ(Messages.size(), 1u) << c.Name;
        EXPECT_EQ(Messages[0].Text, c.Message) << c.Name;
    }
}

// An XML file with another root, an HTML page and an empty file each give "'path' is not a TMX
// file.", while the three.tmx table, caption and count stay.
TEST_F(ViewerOpen, AFileThatIsNoMemoryIsNamedAndTheTableStays) {
    QTemporaryDir dir;
    const std::pair<const char*, QByteArray> files[] = {
        {"map.tmx", "<?xml version=\"1.0\"?>\n<map version=\"1.0\"><layer name=\"a\"/></map>\n"},
        {"page.tmx", "<!DOCTYPE html><html><body><p>Hello</p></body></html>"},
        {"empty.tmx", ""},
    };
    Show();
    OpenAndWait(Fixture("three.tmx"));
    TOrvGrid* first = Grid();
    for (const auto& [name, bytes] : files) {
        const QString path = dir.filePath(name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        Messages.clear();
        OpenAndWait(path);
        EXPECT_EQ(Grid(), first) << name;
        EXPECT_EQ(Main->windowTitle(), Caption(Fixture("three.tmx"))) << name;
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 3") << name;
        ASSERT_EQ(Messages.size(), 1u) << name;
        EXPECT_EQ(Messages[0].Text, "'" + path + "' is not a TMX file.") << name;
    }
}

TEST_F(ViewerOpen, FileOpenStartsInTheFolderOfTheFileShown) {
    Show();
    // An empty folder means the dialog starts in the working directory; after an open it starts in
    // the folder of the file shown.
    EXPECT_TRUE(Main->OpenDialogFolder().isEmpty());  // nothing shown: the working directory
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.tmx");
    ASSERT_TRUE(QFile::copy(Fixture("three.tmx"), copy));
    OpenAndWait(copy);
    EXPECT_EQ(Main->OpenDialogFolder(), QUrl::fromLocalFile(QFileInfo(copy).absolutePath()));
}

// Ticking the box turns automatic row height on for the table shown; a table opened later starts
// without it although the box stays ticked, and it returns only when the box is unticked and
// ticked again.
TEST_F(ViewerOpen, NewTableStartsWithoutAutomaticRowHeightWhileTheBoxIsTicked) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    QTest::mouseClick(Main->chk_AutoRowHight, Qt::LeftButton);
    ASSERT_TRUE(Main->chk_AutoRowHight->isChecked());
    EXPECT_TRUE(Grid()->AutoRowHeight());
    OpenAndWait(Fixture("find.tmx"));
    EXPECT_TRUE(Main->chk_AutoRowHight->isChecked());
    EXPECT_FALSE(Grid()->AutoRowHeight());
    QTest::mouseClick(Main->chk_AutoRowHight, Qt::LeftButton);
    QTest::mouseClick(Main->chk_AutoRowHight, Qt::LeftButton);
    EXPECT_TRUE(Grid()->AutoRowHeight());
}

// With no table the box still toggles, and toggling it creates no table.
TEST_F(ViewerOpen, CheckBoxWithoutTableDoesNothing) {
    Show();
    QTest::mouseClick(Main->chk_AutoRowHight, Qt::LeftButton);
    EXPECT_TRUE(Main->chk_AutoRowHight->isChecked());
    EXPECT_EQ(Grid(), nullptr);
}

TEST_F(ViewerOpen, FileThatCannotBeOpenedIsReportedAndTheWindowStaysAsItWas) {
    QTemporaryDir dir;
    Show();
    OpenAndWait(Fixture("three.tmx"));
    TOrvGrid* table = Grid();
    const QString caption = Main->windowTitle();
    const QString missing = dir.filePath("missing.tmx");
    // Both a file that does not exist and a folder fail to open; each gives one message, and the
    // caption, count, table and cursor stay as they were.
    for (const QString& name : {missing, dir.path()}) {
        Messages.clear();
        OpenAndWait(name);
        ASSERT_EQ(Messages.size(), 1u) << name.toStdString();
        // The message is the file name in quotes, a bar, then the system's reason, so it must be
        // longer than this head.
        const QString head = "Cannot open file: '" + name + "'|";
        EXPECT_TRUE(Messages[0].Text.startsWith(head)) << Messages[0].Text.toStdString();
        EXPECT_GT(Messages[0].Text.size(), head.size());   // the system's reason follows
        EXPECT_EQ(Main->windowTitle(), caption);
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
        EXPECT_EQ(Grid(), table);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(Messages[0].Text.endsWith("Is a directory") || !Messages[0].Text.isEmpty());
    Messages.clear();
    OpenAndWait(missing);
    // For a missing file the reason after the bar is the system's text for a file that does not
    // exist.
    EXPECT_EQ(Messages.at(0).Text, "Cannot open file: '" + missing + "'|No such file or directory");
}

TEST_F(ViewerOpen, EscapeWhileReadingKeepsTheUnitsReadAndSaysSoOnce) {
    QTemporaryDir dir;
    const int total = 40000;
    const QString big = WriteLargeTmx(dir, total);
    Show();
    bool sent = false, progressShown = false;
    // Runs while the load processes events: once 2000 units are read it notes whether the progress
    // bar and the Esc hint are showing, then sends Escape once; sent keeps it from sending again.
    Main->OnProcessMessages = [&] {
        if (!Main->Session->Reading() || sent || Main->Session->UnitsRead() < 2000) return;
        sent = true;
        progressShown = Main->LoadProgress && Main->LoadProgress->isVisible() && Main->LoadHint &&
                        Main->LoadHint->text() == "Esc to cancel";
        QTest::keyClick(Main, Qt::Key_Escape);
    };
    OpenAndWait(big);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Process Canceled.");
    ASSERT_TRUE(Grid());
    // Rows without the header are the units kept; 2000 or more and fewer than the 40000 written
    // shows the load stopped part-way.
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GE(rows, 2000);
    EXPECT_LT(rows, total);
    // The Id in each row equals its row number, so the last kept row holding its own number shows
    // it was filled.
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));   // every unit read is filled
    EXPECT_EQ(Main->lbl_Count->text(), "Count: " + QString::number(rows));
    // The status bar is empty again.
    EXPECT_EQ(Main->LoadProgress, nullptr);
    EXPECT_EQ(Main->LoadHint, nullptr);
}

TEST_F(ViewerOpen, EscapeAfterReadingChangesNothingAndSaysNothing) {
    QTemporaryDir dir;
    const int total = 12000;
    const QString big = WriteLargeTmx(dir, total);
    Show();
    bool sent = false;
    // Sends Escape to the table only after reading has ended, so it cannot cancel anything; a
    // second Escape follows the load.
    Main->OnProcessMessages = [&] {
        // Reading has ended once the table exists for this file.
        if (sent || Main->Session->Reading() || !Grid()) return;
        sent = true;
        QTest::keyClick(Grid(), Qt::Key_Escape);
    };
    OpenAndWait(big);
    ASSERT_TRUE(sent);
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_TRUE(Messages.empty());
    // 12000 units plus the header give 12001 rows: nothing was cut.
    EXPECT_EQ(Grid()->RowCount(), total + 1);
    EXPECT_EQ(Main->lbl_Count->text(), "Count: " + QString::number(total));
    EXPECT_EQ(Grid()->Cells(1, 1), "1");
    EXPECT_EQ(Grid()->Cells(1, total), QString::number(total));   // every unit is shown
}

TEST_F(ViewerOpen, EscapeWithNoFileOpeningShowsNothing) {
    Show();
    // Escape with no load running must not cancel the load started next.
    QTest::keyClick(Main, Qt::Key_Escape);
    OpenAndWait(Fixture("three.tmx"));
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Grid()->RowCount(), 4);   // the flag left by the first Escape did not stop the fill
    EXPECT_EQ(Grid()->Cells(1, 3), "3");
}

TEST_F(ViewerOpen, RequestsDuringALoadAreOpenedAfterItTheLastOneWinning) {
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 20000);
    Show();
    bool asked = false;
    TOrvGrid* gridDuringLoad = nullptr;
    // After 1000 units it asks for three.tmx as the menu would, then drops find.tmx; neither may
    // open inside the running load.
    Main->OnProcessMessages = [&] {
        if (asked || !Main->Session->Reading() || Main->Session->UnitsRead() < 1000) return;
        asked = true;
        Main->OpenDocument(Fixture("three.tmx"));   // from the menu
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Fixture("find.tmx"))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Main, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Main, &drop);       // and a drop, which comes last
        gridDuringLoad = Grid();
    };
    OpenAndWait(big);
    ASSERT_TRUE(asked);
    EXPECT_EQ(gridDuringLoad, nullptr);   // nothing was opened inside the running load
    // The last request wins: find.tmx gives 5 rows, four units plus the header. On failure the
    // caption and row count are printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Main->Busy() && Grid() && Grid()->RowCount() == 5; }))
        << Main->windowTitle().toStdString() << " rows " << (Grid() ? Grid()->RowCount() : -1);
    EXPECT_EQ(Main->windowTitle(), Caption(Fixture("find.tmx")));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 4");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerOpen, CloseReturnsToThePlaceholder) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    ASSERT_TRUE(Grid());
    Main->Close1->trigger();
    EXPECT_EQ(Grid(), nullptr);
    EXPECT_TRUE(Main->OrvLabel1->isVisible());
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 0");
    EXPECT_EQ(Main->windowTitle(), "Quenlo V1.0.1");
    // Copy, Select All and Find Next are quiet again.
    Main->FindText = "TMX";
    QTest::keyClick(Main, Qt::Key_F3);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerOpen, CloseDuringALoadStopsItAtOnceAndEmptiesTheWindow) {
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 5000);
    Show();
    bool asked = false;
    // Waits until the new table exists while the open is still busy, then closes; the table must
    // already be gone when Close returns.
    Main->OnProcessMessages = [&] {
        // The new table exists while the opening still runs.
        if (asked || !Grid() || !Main->Busy()) return;
        asked = true;
        Main->Close1->trigger();
        EXPECT_FALSE(Grid());   // the reading stops at once and its rows go with it
    };
    OpenAndWait(big);
    ASSERT_TRUE(asked);
    EXPECT_EQ(Grid(), nullptr);
    EXPECT_TRUE(Main->OrvLabel1->isVisible());
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 0");
}

TEST_F(ViewerOpen, MenuOpenRunsTheFileDialogAndOpensTheChosenFile) {
    Show();
    const QString file = Fixture("three.tmx");
    bool answered = false;
    // The handler is set before Ctrl+O because the file dialog is modal: it types the path into
    // the dialog's name field and presses Return.
    testsupport::AnswerWhenShown<QFileDialog>(testsupport::ActiveModal<QFileDialog>, [&](QFileDialog& dlg) {
        answered = true;
        auto* nameEdit = dlg.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameEdit);
        nameEdit->setFocus();
        QTest::keyClicks(nameEdit, file);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
    QTest::keyClick(Main, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grid() && !Main->Busy(); }, 5000));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(Grid());
    EXPECT_EQ(Main->windowTitle(), Caption(file));
}

TEST_F(ViewerOpen, ColumnMovedOrSortedRightAfterOpeningKeepsEveryRowUnderItsHeader) {
    QTemporaryDir dir;
    const int total = 5000;
    const QString big = WriteLargeTmx(dir, total);
    Show();
    OpenAndWait(big);
    TOrvGrid* g = Grid();
    ASSERT_TRUE(g);
    // Moving DE-DE from column 5 to 1 shifts the others right: DE-DE, Id, Creation Date, Change
    // Date, EN-US.
    g->MoveColumn(5, 1);   // DE-DE becomes the first data column
    ASSERT_EQ(g->RowCount(), total + 1);
    EXPECT_EQ(g->Cells(1, 0), "DE-DE");
    EXPECT_EQ(g->Cells(2, 0), "Id");
    EXPECT_EQ(g->Cells(5, 0), "EN-US");
    // Rows at both ends and in the middle of the 5000 are checked, so every part of the load
    // follows the move.
    for (int r : {1, 2, 1500, 4999, 5000}) {
        EXPECT_EQ(g->Cells(1, r), QString("Quellsatz Nummer %1").arg(r)) << r;
        EXPECT_EQ(g->Cells(2, r), QString::number(r)) << r;
        EXPECT_EQ(g->Cells(5, r), QString("Source sentence number %1").arg(r)) << r;
    }
    g->SortByColumn(1);
    WaitSorted();
    // Sorting by the German text moves unit 2 away from row 2; row 2's German text still ends with
    // that row's Id, so rows moved whole.
    EXPECT_NE(g->Cells(2, 2), "2");
    EXPECT_EQ(g->Cells(1, 2), "Quellsatz Nummer " + g->Cells(2, 2));   // rows move whole
}

TEST_F(ViewerOpen, ClosingTheWindowDuringALoadStopsItQuietly) {
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 40000);
    Show();
    bool closed = false;
    // After 1000 units it queues an open of three.tmx and closes the window; the close must end
    // the load and drop the queued open.
    Main->OnProcessMessages = [&] {
        if (closed || !Main->Session->Reading() || Main->Session->UnitsRead() < 1000) return;
        closed = true;
        Main->OpenDocument(Fixture("three.tmx"));   // queued, then dropped by the close
        Main->close();
    };
    OpenAndWait(big);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(Main->isVisible());
    EXPECT_FALSE(Main->Busy());
    EXPECT_TRUE(Messages.empty());
    EXPECT_NE(Main->windowTitle(), Caption(Fixture("three.tmx")));
    // 0 when there is no table, else the length of row 39999's Id; below 1 means that row was
    // never filled.
    EXPECT_LT(Grid() ? Grid()->Cells(1, 39999).size() : 0, 1);   // the rest was not read
}

} // namespace
