// Memory running out while opening, sorting, copying and painting, and in the views of one
// unit or the file (details, Properties, Languages, the hint, the cell editor): the operation
// stops with a message and the window stays usable. The program's allocations are this test's own
// (tests/support/fail_allocation.h), so a test can make one chosen allocation fail.
#include "util/MemoryReserve.h"
#include "app/DetailsView.h"
#include "app/UnitDetailsPanel.h"
#include "tests/app/ViewerFixture.h"
#include "tests/support/fail_allocation.h"

#include <QClipboard>
#include <QDialog>

#include <new>

using namespace viewertest;
using namespace failalloc;

namespace {

class ViewerOutOfMemory : public ViewerTest {
protected:
    void TearDown() override {
        Disarm();
        ViewerTest::TearDown();
    }

    // Opens a file of `units` units with no failure armed.
    void OpenLarge(const QTemporaryDir& dir, int units) {
        Show();
        OpenAndWait(WriteLargeTmx(dir, units));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount() - 1, units);
        Messages.clear();
    }

    void ExpectMessage(const QString& text) {
        (void)QTest::qWaitFor([this] { return !Messages.empty(); }, 2000);  // the count says what came
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, text);
    }
};

TEST_F(ViewerOutOfMemory, OpeningShowsTheUnitsReadBeforeMemoryRanOut) {
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 150000);
    Show();
    // The store grows in blocks of 4 MiB: the third one is refused.
    FailAllocation(std::size_t(4) << 20, 2);
    OpenAndWait(path);
    EXPECT_FALSE(FailurePending());
    ASSERT_TRUE(Grid());
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GT(rows, 1000);
    EXPECT_LT(rows, 150000);
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: " + QString::number(rows));
    EXPECT_EQ(Main->windowTitle(), Caption(path));
    ExpectMessage("Not enough memory to read all of '" + path + "'. The table shows the " + QString::number(rows) +
                  " units read.");
    // Still a working table.
    QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Row(), rows);
}

// Memory so full that nothing could follow the load (a dialog's window, a message) counts
// as memory run out: the load stops while that room is still there.
TEST_F(ViewerOutOfMemory, OpeningStopsWhileRoomForTheWindowsIsLeft) {
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 150000);
    Show();
    // No block of the store fails; only the room kept free for the windows is not there.
    FailAllocation(kWindowHeadroomBytes, 0, true);
    OpenAndWait(path);
    EXPECT_FALSE(FailurePending());
    ASSERT_TRUE(Grid());
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 150000);
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
    ExpectMessage("Not enough memory to read all of '" + path + "'. The table shows the " + QString::number(rows) +
                  " units read.");
}

TEST_F(ViewerOutOfMemory, OpeningWithNoUnitReadKeepsThePreviousTable) {
    QTemporaryDir dir;
    OpenLarge(dir, 50);
    const QString shown = Main->windowTitle();
    const QString path = WriteLargeTmx(dir, 2000, "second.tmx");
    FailAllocation(std::size_t(4) << 20);   // the store's first block
    OpenAndWait(path);
    EXPECT_FALSE(FailurePending());
    ASSERT_TRUE(Grid());
    EXPECT_EQ(Grid()->RowCount() - 1, 50);
    EXPECT_EQ(Main->windowTitle(), shown);
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 50");
    ExpectMessage("Not enough memory to open '" + path + "'.");
}

TEST_F(ViewerOutOfMemory, AFailedSortLeavesTheRowsAsTheyWere) {
    QTemporaryDir dir;
    OpenLarge(dir, 40000);
    const QString before = Grid()->Cells(4, 1), last = Grid()->Cells(4, 40000);
    // The column's texts for every row (40,000 views) do not fit.
    FailAllocation(256 * 1024);
    const TRect header = Grid()->CellRect(4, 0);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.Right - 5, (header.Top + header.Bottom) / 2));
    WaitSorted();
    EXPECT_FALSE(FailurePending());
    ExpectMessage("Not enough memory to sort the table.");
    EXPECT_EQ(Grid()->Cells(4, 1), before);
    EXPECT_EQ(Grid()->Cells(4, 40000), last);
    EXPECT_TRUE(Grid()->isEnabled());
    // The same click sorts once memory is there.
    Disarm();
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.Right - 5, (header.Top + header.Bottom) / 2));
    WaitSorted();
    EXPECT_NE(Grid()->Cells(4, 40000), last);
}

TEST_F(ViewerOutOfMemory, AFailedCopyLeavesTheClipboardUnchanged) {
    QTemporaryDir dir;
    OpenLarge(dir, 40000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    // The text of the whole table (megabytes) does not fit.
    FailAllocation(std::size_t(1) << 20, 0, true);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    WaitCopied();
    ExpectMessage("Not enough memory to copy the selection.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    Disarm();
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    WaitCopied();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Quellsatz Nummer 40000\n")) ||
                QGuiApplication::clipboard()->text().contains(QStringLiteral("Quellsatz Nummer 40000")));
}

// Another program pasting makes the copied text be converted then, in code that cannot
// survive running out: a copy that leaves no room for that conversion is refused at once.
TEST_F(ViewerOutOfMemory, ACopyWithoutRoomToHandItOnLeavesTheClipboardUnchanged) {
    QTemporaryDir dir;
    OpenLarge(dir, 2000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    // The text itself fits; the room beside it does not.
    FailAllocation(kWindowHeadroomBytes, 0, true);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(FailurePending());
    ExpectMessage("Not enough memory to copy the selection.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(ViewerOutOfMemory, AFailedPaintLeavesTheWindowAlive) {
    QTemporaryDir dir;
    OpenLarge(dir, 100);
    // Drawing a cell needs memory that is not there, on every paint.
    Grid()->OnDrawCell = [](TStringGrid*, int, int, const TRect&, TGridDrawState) { throw std::bad_alloc(); };
    Grid()->viewport()->repaint();
    Grid()->viewport()->repaint();
    ExpectMessage("Not enough memory to draw the table.");
    Grid()->OnDrawCell = nullptr;
    Grid()->viewport()->repaint();
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid()->Row(), 2);
    const QImage shot = Grid()->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

// A unit and a header with thousands of attributes, properties and notes: the shapes whose
// views are the largest texts the window builds. The first unit is the heavy one.
QString WriteHeavyTmx(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("heavy.tmx"));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"EN\"";
    for (int i = 0; i < 2000; ++i) out << " h" << i << "=\"header value " << i << "\"";
    out << "/><body>\n<tu tuid=\"heavy\"";
    for (int i = 0; i < 2000; ++i) out << " a" << i << "=\"value " << i << "\"";
    out << ">";
    for (int i = 0; i < 2000; ++i) out << "<prop type=\"x-p" << i << "\">v</prop><note>note " << i << "</note>";
    out << "<tuv xml:lang=\"EN\"><seg>heavy</seg></tuv></tu>\n"
           "<tu tuid=\"light\"><tuv xml:lang=\"EN\"><seg>light</seg></tuv></tu>\n</body></tmx>\n";
    return path;
}

class ViewerViewsOutOfMemory : public ViewerOutOfMemory {
protected:
    void SetUp() override {
        ViewerOutOfMemory::SetUp();
        Show();
        ASSERT_TRUE(OpenAndWait(WriteHeavyTmx(Dir)));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount(), 3);
        Messages.clear();
        // A dialog that opens although memory ran out is closed again, and counted.
        Closer = new QTimer(Main);
        QObject::connect(Closer, &QTimer::timeout, Main, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->inherits("QDialog") && !modal->inherits("TfrmMsg")) {
                ++DialogsShown;
                QMetaObject::invokeMethod(modal, "reject");
            }
        });
        Closer->start(20);
    }
    // The details panel's text once it shows the unit with Id `id`.
    QString PanelShowing(int id) {
        TDetailsView* view = Main->UnitDetails->View();
        const QString wanted = QStringLiteral("Id: %1").arg(id);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->toPlainText().contains(wanted); }, 5000)) << id;
        return view->toPlainText();
    }
    // Room for the view's text is not there: the first check for it fails.
    static void NoRoom() { FailAllocation(kTextMarginBytes, 0, true); }

    QTemporaryDir Dir;
    QTimer* Closer = nullptr;
    int DialogsShown = 0;
};

// The panel asks for room before it lays the unit out, and survives running out while it
// reads the unit: either way it says so, stays empty, and shows the next unit chosen.
TEST_F(ViewerViewsOutOfMemory, TheDetailsPanelSaysMemoryRanOutAndFollowsTheNextUnit) {
    Grid()->FocusCell(1, 2);
    QTest::keyClick(Grid(), Qt::Key_F4);
    ASSERT_TRUE(Main->UnitDetails);
    PanelShowing(2);
    for (bool room : {true, false}) {
        SCOPED_TRACE(room ? "no room to lay out" : "reading the unit fails");
        Messages.clear();
        // No room for the laid-out text, or the unit's 500 shown attributes do not fit as it is read.
        if (room) NoRoom();
        else FailAllocation(16 * 1024);
        QTest::keyClick(Grid(), Qt::Key_Up);
        ExpectMessage("Not enough memory to show the unit's details.");
        EXPECT_FALSE(FailurePending());
        EXPECT_TRUE(Main->UnitDetails->View()->toPlainText().isEmpty());
        // Repaints ask no more: the message came once.
        Grid()->viewport()->repaint();
        QTest::qWait(50);
        EXPECT_EQ(Messages.size(), 1u);
        Disarm();
        QTest::keyClick(Grid(), Qt::Key_Down);
        PanelShowing(2);
    }
    QTest::keyClick(Grid(), Qt::Key_Up);
    const QString heavy = PanelShowing(1);
    EXPECT_TRUE(heavy.contains(QString::fromUtf8("\u2026 and 1,500 more properties"))) << heavy.right(300).toStdString();
}

TEST_F(ViewerViewsOutOfMemory, PropertiesAndLanguagesSayMemoryRanOutInsteadOfOpening) {
    struct Case {
        QAction* item;
        const char* message;
    } const cases[] = {
        {Main->mnu_Properties, "Not enough memory to show the file's properties."},
        {Main->mnu_Languages, "Not enough memory to list the languages."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Messages.clear();
        DialogsShown = 0;
        NoRoom();
        ASSERT_TRUE(c.item->isEnabled());
        c.item->trigger();
        ExpectMessage(QString::fromUtf8(c.message));
        EXPECT_FALSE(FailurePending());
        EXPECT_EQ(DialogsShown, 0);
        // With room again the same item opens its window.
        Disarm();
        c.item->trigger();
        EXPECT_EQ(DialogsShown, 1);
    }
}

TEST_F(ViewerViewsOutOfMemory, TheHintAndTheCellEditorSayMemoryRanOut) {
    const QPoint cell = CellCentre(4, 1);
    NoRoom();
    QTest::mouseMove(Grid()->viewport(), cell);
    ExpectMessage("Not enough memory to show the hint.");
    EXPECT_TRUE(Grid()->toolTip().isEmpty());
    // Said once while the hint finds no room, not at every move.
    NoRoom();
    QTest::mouseMove(Grid()->viewport(), cell + QPoint(1, 0));
    QTest::qWait(50);
    EXPECT_FALSE(FailurePending());
    EXPECT_EQ(Messages.size(), 1u);
    Disarm();
    QTest::mouseMove(Grid()->viewport(), cell);
    EXPECT_TRUE(Grid()->toolTip().contains(QStringLiteral("heavy")));

    Messages.clear();
    Grid()->FocusCell(4, 1);
    NoRoom();
    QTest::keyClick(Grid(), Qt::Key_F2);
    ExpectMessage("Not enough memory to open the cell.");
    EXPECT_FALSE(Grid()->Editor()->isVisible());
    // A Return that closed the message is released onto the table: that is no new request.
    NoRoom();
    QTest::keyRelease(Grid(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(FailurePending());
    Disarm();
    QTest::keyClick(Grid(), Qt::Key_F2);
    EXPECT_TRUE(Grid()->Editor()->isVisible());
    EXPECT_EQ(Grid()->Editor()->Text(), QStringLiteral("heavy"));
}

} // namespace
