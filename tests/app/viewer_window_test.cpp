// The main window's form, its quiet commands without a table, the hover hint, and the
// About box: placement, dragging, the link.
#include "tests/app/ViewerFixture.h"
#include "controls/OrvEdit.h"
#include "controls/OrvLabel.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>
#include <QUrl>

using namespace viewertest;

namespace {

// Each test builds on the window ViewerTest gives it and calls Show and OpenAndWait only where it
// needs them, so a test without a table really has none.
class ViewerWindow : public ViewerTest {};

TEST_F(ViewerWindow, FormHasItsMenuCaptionsAndShortcuts) {
    Show();
    EXPECT_EQ(Main->windowTitle(), "Quenlo V1.0.1");
    // The status bar's height is added to the central widget's size, so 748 by 527 is the designed
    // client area with the bar counted in.
    EXPECT_EQ(Main->centralWidget()->size() + QSize(0, Main->StatusBar1->height()), QSize(748, 527));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 0");
    EXPECT_EQ(Main->chk_AutoRowHight->text(), "Auto Row Hight");
    EXPECT_FALSE(Main->chk_AutoRowHight->isChecked());
    EXPECT_TRUE(Main->OrvLabel1->isVisible());
    EXPECT_TRUE(Main->StatusBar1->currentMessage().isEmpty());
    // One row per menu item; an item without a shortcut is compared with an empty QKeySequence, so
    // a shortcut added to Close, About, Properties, Languages or Short Inline Codes fails too.
    struct Item {
        QAction* action;
        const char* caption;
        QKeySequence keys;
    };
    const Item items[] = {
        {Main->mnu_Open, "&Open..", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Main->Close1, "&Close", QKeySequence()},
        {Main->mnu_Copy, "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Main->mnu_Find, "Find..", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {Main->mnu_Find_Next, "Find Next", QKeySequence(Qt::Key_F3)},
        {Main->mnu_Select_All, "Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {Main->mnu_About, "About..", QKeySequence()},
        {Main->mnu_Properties, "Properties...", QKeySequence()},
        {Main->mnu_Filter, "Filter", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {Main->mnu_UnitDetails, "Unit Details", QKeySequence(Qt::Key_F4)},
        {Main->mnu_Languages, "Languages...", QKeySequence()},
        {Main->mnu_ShortInlineCodes, "Short Inline Codes", QKeySequence()},
    };
    for (const Item& it : items) {
        EXPECT_EQ(it.action->text(), it.caption);
        // The caption is streamed into the failure so a wrong shortcut names its item.
        EXPECT_EQ(it.action->shortcut(), it.keys) << it.caption;
    }
    QStringList tops;
    // Only the top-level titles and their order; the items under them are checked above.
    for (QAction* a : Main->MainMenu1->actions()) tops << a->text();
    EXPECT_EQ(tops, QStringList({"File", "Edit", "View", "Help"}));
    // The count and the check box keep their distance from the right edge.
    Main->resize(Main->width() + 100, Main->height());
    // The resize takes effect in the layout only after the events are processed, so positions are
    // read afterwards.
    QApplication::processEvents();
    // The gaps come from the designed width 748: the check box at x 620 keeps 128 pixels to the
    // right edge and the count at 504 keeps 244, still so after widening by 100.
    EXPECT_EQ(Main->Panel1->width() - Main->chk_AutoRowHight->x(), 748 - 620);
    EXPECT_EQ(Main->Panel1->width() - Main->lbl_Count->x(), 748 - 504);
}

TEST_F(ViewerWindow, CopySelectAllAndFindNextDoNothingWithoutATable) {
    Show();
    QApplication::clipboard()->setText("untouched");
    // FindText is set so Find Next has something to look for and must still do nothing.
    Main->FindText = "anything";
    QTest::keyClick(Main, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Main, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(Main, Qt::Key_F3);
    EXPECT_EQ(QApplication::clipboard()->text(), "untouched");
    EXPECT_TRUE(Messages.empty());
    // Grid() stays null: none of the three shortcuts creates a table.
    EXPECT_EQ(Grid(), nullptr);
}

TEST_F(ViewerWindow, CopyAndSelectAllReachTheTable) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    ASSERT_TRUE(Grid());
    Grid()->setFocus();
    QTest::keyClick(Main, Qt::Key_A, Qt::ControlModifier);
    // three.tmx has 3 units and 5 columns after the fixed one; Select All covers only data cells,
    // so row 0 and column 0 stay out of the selection.
    const TGridRect all = Grid()->Selection();
    EXPECT_EQ(all.Left, 1);
    EXPECT_EQ(all.Top, 1);
    EXPECT_EQ(all.Right, 5);
    EXPECT_EQ(all.Bottom, 3);
    // The clipboard is emptied first so the check after Ctrl+C sees only the copied text.
    QApplication::clipboard()->setText("");
    QTest::keyClick(Main, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("Das Fenster schließen"));
}

TEST_F(ViewerWindow, HoverHintShowsTheCellTextWrappedAtSixtyCharacters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.tmx");
    {
        std::ofstream out(path.toStdString());
        out << "<tmx><body><tu><tuv xml:lang=\"en\"><seg>";
        // Twenty times "word " make 100 characters; wrapped at sixty they give two lines, so
        // exactly one <br>.
        for (int i = 0; i < 20; ++i) out << "word ";   // 100 characters of ordinary words
        out << "</seg></tuv></tu></body></tmx>\n";
    }
    Show();
    OpenAndWait(path);
    ASSERT_TRUE(Grid());
    const QPoint cell = CellCentre(4, 1);
    // The real cursor and the synthetic move both point at the cell, so the hint is built for that
    // cell.
    QCursor::setPos(Grid()->viewport()->mapToGlobal(cell));
    QTest::mouseMove(Grid()->viewport(), cell);
    const QString hint = Grid()->toolTip();
    EXPECT_EQ(hint.count("<br>"), 1) << hint.toStdString();   // two lines
    EXPECT_TRUE(hint.contains("word word"));
    // Resting there asks for the hint, which the tool tip then shows.
    QHelpEvent rest(QEvent::ToolTip, cell, Grid()->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(Grid()->viewport(), &rest);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("<br>"));
    QToolTip::hideText();
    // Below the last row there is no cell: no hint.
    const QPoint below(cell.x(), Grid()->viewport()->height() - 3);
    QCursor::setPos(Grid()->viewport()->mapToGlobal(below));
    QTest::mouseMove(Grid()->viewport(), below);
    EXPECT_TRUE(Grid()->toolTip().isEmpty());
}

TEST_F(ViewerWindow, HoverHintShowsEveryLineOfAMultiLineCell) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    ASSERT_TRUE(Grid());
    QString second;
    for (int i = 0; i < 20; ++i) second += "word ";
    // Each line of the text starts a line of the hint, and each is wrapped on its own.
    struct Case { QString Text; QStringList Lines; };
    // Both CR LF and a lone CR end a line; an empty line stays an empty entry; markup is escaped;
    // the 100-character second line wraps at 60 into second.left(60) and second.mid(60).
    const Case cases[] = {
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo\rthree", {"one", "two", "three"}},
        {"one\n\n<b>", {"one", "", "&lt;b&gt;"}},
        {"one\n" + second, {"one", second.left(60), second.mid(60)}},
    };
    for (const Case& c : cases) {
        // SetCells changes the text under a pointer that has not moved, so the pointer goes to row
        // 2 and back to make the hint be built again.
        Grid()->SetCells(4, 1, c.Text);
        for (const QPoint cell : {CellCentre(4, 2), CellCentre(4, 1)}) {  // a move onto the cell
            QCursor::setPos(Grid()->viewport()->mapToGlobal(cell));
            QTest::mouseMove(Grid()->viewport(), cell);
        }
        QString hint = Grid()->toolTip();
        ASSERT_TRUE(hint.startsWith("<p style='white-space:pre'>")) << hint.toStdString();
        // Drops the opening paragraph tag up to its first '>' and chops the four characters of the
        // closing tag, leaving the lines joined by <br>.
        hint = hint.mid(hint.indexOf('>') + 1).chopped(4);
        EXPECT_FALSE(hint.contains('\n') || hint.contains('\r')) << hint.toStdString();
        EXPECT_EQ(hint.split("<br>"), c.Lines);
    }
}

TEST_F(ViewerWindow, AboutBoxIsCentredOnTheMainWindowAndKeptOnTheScreen) {
    Show();
    const QSize screen = Main->screen()->geometry().size();
    struct Case {
        QPoint mainAt;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, "designed place"},
        {{-600, 100}, "partly off the left edge"},
        {{100, screen.height() - 150}, "low on the screen"},
    };
    for (const Case& c : cases) {
        Main->move(c.mainAt);
        QApplication::processEvents();
        QPoint shown;
        bool dragged = false;
        // The position is read in the handler before the drag, so shown holds where the box first
        // appeared; Button1 then closes it, which the check after trigger expects.
        testsupport::AnswerWhenShown<TfrmAbout>([&] { return Main->frmAbout; }, [&](TfrmAbout& shownBox) {
            TfrmAbout* box = &shownBox;
            shown = box->pos();
            // Dragging by the icon moves the box.
            QTest::mousePress(box->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            QTest::mouseMove(box->Image1, QPoint(30, 25));
            QTest::mouseRelease(box->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(30, 25));
            dragged = box->pos() != shown;
            QTest::mouseClick(box->Button1, Qt::LeftButton);
        });
        Main->mnu_About->trigger();
        const QRect m = Main->frameGeometry();
        const QSize box = Main->frmAbout->size();
        // The expected place centres the box on the main frame, then keeps it 20 pixels inside the
        // left, right and top edges and 60 above the bottom; were the frame 770 wide at x -600,
        // left would be -376 and becomes 20.
        int left = m.left() + (m.width() - box.width()) / 2;
        if (left < 0) left = 20;
        if (left + box.width() > screen.width()) left = screen.width() - box.width() - 20;
        int top = m.top() + (m.height() - box.height()) / 2;
        if (top < 0) top = 20;
        if (top + box.height() + 60 > screen.height()) top = screen.height() - box.height() - 60;
        EXPECT_EQ(shown, QPoint(left, top)) << c.what;
        EXPECT_TRUE(dragged) << c.what;
        EXPECT_FALSE(Main->frmAbout->isVisible());
    }
    // The box keeps its size through all three placements and drags.
    EXPECT_EQ(Main->frmAbout->size(), QSize(322, 251));
}

TEST_F(ViewerWindow, AboutBoxMovesOnlyWhenDraggedByItsSurface) {
    Show();
    TfrmAbout* box = Main->frmAbout;
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    struct Case {
        QWidget* w;
        bool moves;
    };
    // The icon and four labels drag the box; OrvLabel1 and XEdit1 leave it where it is.
    const Case cases[] = {{box->Image1, true},   {box->XLabel1, true}, {box->lblVersion, true},
                          {box->XLabel3, true},  {box->XLabel4, true}, {box->OrvLabel1, false},
                          {box->XEdit1, false}};
    for (const Case& c : cases) {
        const QPoint before = box->pos();
        QTest::mousePress(c.w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseMove(c.w, QPoint(25, 15));
        QTest::mouseRelease(c.w, Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
        EXPECT_EQ(box->pos() != before, c.moves) << c.w->objectName().toStdString();
    }
    // The edit is read-only yet shows text.
    EXPECT_TRUE(box->XEdit1->isReadOnly());
    EXPECT_FALSE(box->XEdit1->text().isEmpty());
    box->hide();
}

// Receives the links the About box opens instead of a browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to Open, in order; the test expects exactly one.
    QList<QUrl> Opened;
public slots:
    // A slot, because setUrlHandler calls the method named by the string "Open".
    void Open(const QUrl& url) { Opened << url; }
};

TEST_F(ViewerWindow, AboutLinkBrightensUnderThePointerAndOpensThePage) {
    Show();
    TfrmAbout* box = Main->frmAbout;
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    // Entering changes the colour to a second value and leaving restores the first.
    EXPECT_EQ(box->lblURL->FontColor(), 28895u);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), box->lblURL->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(box->lblURL, &enter);
    EXPECT_EQ(box->lblURL->FontColor(), 28927u);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box->lblURL, &leave);
    EXPECT_EQ(box->lblURL->FontColor(), 28895u);

    LinkCatcher catcher;
    // The handler replaces the browser for https only during the click, and is removed at once so
    // later tests open nothing.
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    QTest::mouseClick(box->lblURL, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.Opened.size(), 1);
    // The opened address must be exactly TfrmAbout::WebAddress, and its scheme https.
    EXPECT_EQ(catcher.Opened[0].toString(), QString::fromLatin1(TfrmAbout::WebAddress));
    EXPECT_EQ(catcher.Opened[0].scheme(), "https");
    box->hide();
}

} // namespace

#include "viewer_window_test.moc"
