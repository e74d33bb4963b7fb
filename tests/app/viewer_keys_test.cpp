// Keys in the viewer: the open in-place editor takes the memo's keys ahead of the menu's
// shortcuts, and the menu bar can be reached from the keyboard.
#include "tests/app/ViewerFixture.h"
#include "app/UnitDetailsPanel.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QWheelEvent>

#include <functional>

using namespace viewertest;

namespace {

const QString kCell = [] {
    QStringList words;
    for (int i = 1; i <= 40; ++i) words << QStringLiteral("word%1").arg(i);
    return words.join(QLatin1Char(' '));
}();

class ViewerKeys : public ViewerTest {
protected:
    // A table whose cell (4, 1) holds forty words, open in the editor with the caret at its end.
    TGridEditor* OpenTenLineCell() {
        const QString path = dir.filePath(QStringLiteral("lines.tmx"));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/>"
               "<body><tu><tuv xml:lang=\"en\"><seg>";
        out << kCell.toStdString();
        out << "</seg></tuv></tu>\n<tu><tuv xml:lang=\"en\"><seg>second</seg></tuv></tu></body></tmx>\n";
        out.close();
        Show();
        OpenAndWait(path);
        if (!Grid()) return nullptr;
        ClickCell(4, 1);
        QTest::keyClick(Grid(), Qt::Key_F2);
        TGridEditor* ed = Grid()->Editor();
        return ed && ed->isVisible() && ed->hasFocus() ? ed : nullptr;
    }

    QTemporaryDir dir;
};


struct EditorKeyCase {
    const char* name;
    std::vector<TKey> keys;
    std::function<void(TGridEditor*, TOrvGrid*)> check;
};

TEST_F(ViewerKeys, OpenEditorTakesTheMemosKeys) {
    const auto caret = [](TGridEditor* ed) { return ed->textCursor().position(); };
    const auto selected = [](TGridEditor* ed) { return ed->textCursor().selectedText(); };
    const EditorKeyCase cases[] = {
        {"CtrlHome", {{Qt::Key_Home, Qt::ControlModifier}},
         [&](TGridEditor* ed, TOrvGrid*) { EXPECT_EQ(caret(ed), 0); }},
        {"CtrlEnd", {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier}},
         [&](TGridEditor* ed, TOrvGrid*) { EXPECT_EQ(caret(ed), kCell.size()); }},
        {"ShiftArrows",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
         [&](TGridEditor* ed, TOrvGrid*) { EXPECT_EQ(selected(ed), "wor"); }},
        {"PageUpAndDown",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_PageDown, Qt::NoModifier}},
         [&](TGridEditor* ed, TOrvGrid*) {
             const int down = caret(ed);
             EXPECT_GT(down, 0);
             QTest::keyClick(ed, Qt::Key_PageUp);
             EXPECT_LT(caret(ed), down);
         }},
        {"CtrlASelectsTheText", {{Qt::Key_A, Qt::ControlModifier}},
         [&](TGridEditor* ed, TOrvGrid* g) {
             EXPECT_EQ(selected(ed), kCell);
             EXPECT_EQ(g->Selection().Top, g->Selection().Bottom);   // not the table
         }},
        {"CtrlCCopiesTheSelection",
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier},
          {Qt::Key_C, Qt::ControlModifier}},
         [&](TGridEditor*, TOrvGrid*) { EXPECT_EQ(QApplication::clipboard()->text(), "40"); }},
        {"CtrlInsertCopiesTheSelection",
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier}},
         [&](TGridEditor*, TOrvGrid*) { EXPECT_EQ(QApplication::clipboard()->text(), "0"); }},
    };
    for (const EditorKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGridEditor* ed = OpenTenLineCell();
        ASSERT_TRUE(ed);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        for (const TKey& k : c.keys) QTest::keyClick(ed, k.Key, k.Mods);
        c.check(ed, Grid());
        EXPECT_TRUE(ed->isVisible());
        QTest::keyClick(ed, Qt::Key_Escape);
    }
}

TEST_F(ViewerKeys, ShortcutsThatAreNoMemoKeysStillReachTheMenu) {
    TGridEditor* ed = OpenTenLineCell();
    ASSERT_TRUE(ed);
    QTest::keyClick(ed, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Main->frm_Find->isVisible());
}

struct MenuKeyCase {
    const char* name;
    bool onTable;
};

TEST_F(ViewerKeys, F10OpensTheMenuBarAndTheArrowsMoveThroughIt) {
    const MenuKeyCase cases[] = {{"WithoutATable", false}, {"FromTheTable", true}};
    for (const MenuKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        if (c.onTable) OpenAndWait(Fixture("three.tmx"));
        QWidget* target = c.onTable ? static_cast<QWidget*>(Grid()) : Main;
        ASSERT_TRUE(target);
        QTest::keyClick(target, Qt::Key_F10);
        QAction* file = Main->MainMenu1->actions().at(0);
        ASSERT_EQ(Main->MainMenu1->activeAction(), file);
        ASSERT_TRUE(QTest::qWaitFor([&] { return file->menu()->isVisible(); }));
        QTest::keyClick(file->menu(), Qt::Key_Right);
        EXPECT_EQ(Main->MainMenu1->activeAction(), Main->MainMenu1->actions().at(1));   // Edit
        QMenu* edit = Main->MainMenu1->actions().at(1)->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTest::keyClick(Main->MainMenu1, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(Main->MainMenu1->actions().at(0)->text(), "File");   // captions unchanged
}

// The window remembers which control saw a key last; replacing the table must not leave
// it pointing at the destroyed one.
TEST_F(ViewerKeys, KeysAfterTheTableWasReplacedReachTheNewOne) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    ASSERT_TRUE(Grid());
    QTest::keyPress(Grid(), Qt::Key_Down);   // no release before the table goes
    OpenAndWait(Fixture("find.tmx"));
    ASSERT_TRUE(Grid());
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid()->Row(), 2);
}


// Enter that chooses a menu item or closes a window comes back to the table as a lone
// release once the menu or window is gone: only a key pressed on the table opens its editor.
class ViewerEnterElsewhere : public ViewerTest {
public:
    // Shows the menu that holds `item` and presses Enter on the item.
    void PressEnterOnMenuItem(QAction* item) {
        for (QAction* top : Main->MainMenu1->actions()) {
            QMenu* menu = top->menu();
            if (!menu || !menu->actions().contains(item)) continue;
            Main->MainMenu1->setActiveAction(top);
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            menu->setActiveAction(item);
            QTest::keyPress(menu, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
            return;
        }
        FAIL() << "no menu holds " << item->text().toStdString();
    }
};

struct EnterElsewhereCase {
    const char* name;
    std::function<void(ViewerEnterElsewhere&, Tfrm_Main&)> pressEnter;   // Enter goes down elsewhere
    std::function<void(Tfrm_Main&)> check;                            // what the press did
};

TEST_F(ViewerEnterElsewhere, ReleaseOfAnEnterPressedElsewhereOpensNoEditor) {
    const EnterElsewhereCase cases[] = {
        {"EditCopy", [](ViewerEnterElsewhere& t, Tfrm_Main& m) { t.PressEnterOnMenuItem(m.mnu_Copy); },
         [](Tfrm_Main&) { EXPECT_TRUE(QApplication::clipboard()->text().endsWith("Open the TMX file")); }},
        {"ViewUnitDetails", [](ViewerEnterElsewhere& t, Tfrm_Main& m) { t.PressEnterOnMenuItem(m.mnu_UnitDetails); },
         [](Tfrm_Main& m) { EXPECT_TRUE(m.UnitDetails && m.UnitDetails->isVisible()); }},
        {"AboutBoxOk",
         [](ViewerEnterElsewhere&, Tfrm_Main& m) {
             QTimer::singleShot(0, [&m] { QTest::keyPress(m.frmAbout, Qt::Key_Return); });
             m.mnu_AboutClick();
         },
         [](Tfrm_Main& m) { EXPECT_FALSE(m.frmAbout->isVisible()); }},
        {"MessageOk",
         [](ViewerEnterElsewhere&, Tfrm_Main&) {
             msgbox::BeforeShow = [](TfrmMsg& w) {
                 QPointer<TfrmMsg> form = &w;
                 QTimer::singleShot(0, [form] {
                     if (form) QTest::keyPress(form, Qt::Key_Return);
                     if (form && form->isVisible()) form->close();
                 });
             };
             EXPECT_EQ(MsgInfo(QStringLiteral("Done.")), IDOK);
         },
         [](Tfrm_Main&) {}},
    };
    for (const EnterElsewhereCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show();
        ASSERT_TRUE(OpenAndWait(Fixture("three.tmx")));
        ClickCell(4, 1);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        c.pressEnter(*this, *Main);
        c.check(*Main);
        Grid()->setFocus();
        QTest::keyRelease(Grid(), Qt::Key_Return);
        EXPECT_TRUE(Grid()->Editor()->isHidden());
        // The table's own Enter still opens the editor.
        QTest::keyClick(Grid(), Qt::Key_Return);
        EXPECT_TRUE(Grid()->Editor()->isVisible());
        QTest::keyClick(Grid()->Editor(), Qt::Key_Escape);
        if (Main->UnitDetails) Main->UnitDetails->hide();
        Main->mnu_UnitDetails->setChecked(false);
    }
}

// The open editor likewise stays open when Enter chose a menu item: the release that
// follows is no Enter of its own.
TEST_F(ViewerEnterElsewhere, EditorStaysOpenAfterEnterOnAMenuItem) {
    Show();
    ASSERT_TRUE(OpenAndWait(Fixture("three.tmx")));
    ClickCell(4, 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    TGridEditor* ed = Grid()->Editor();
    ASSERT_TRUE(ed->isVisible());
    PressEnterOnMenuItem(Main->mnu_UnitDetails);
    ed->setFocus();
    QTest::keyRelease(ed, Qt::Key_Return);
    EXPECT_TRUE(ed->isVisible());
    QTest::keyClick(ed, Qt::Key_Return);   // its own Enter closes it
    EXPECT_TRUE(ed->isHidden());
}

// Alt held for a zoom with the wheel is no tap of Alt: the menu bar leaves the keyboard to
// the table, and Down moves in the table. Alt tapped alone still hands it to the menu bar.
TEST_F(ViewerKeys, AltWheelZoomLeavesTheKeyboardWithTheTable) {
    Show();
    ASSERT_TRUE(OpenAndWait(Fixture("three.tmx")));
    ClickCell(4, 1);
    QAction* file = Main->MainMenu1->actions().at(0);

    QTest::keyPress(Grid(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(Grid(), Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(Main->MainMenu1->activeAction(), file) << "a tap of Alt no longer reaches the menu bar";
    QTest::keyClick(Main->MainMenu1, Qt::Key_Escape);
    Grid()->setFocus();
    ASSERT_EQ(Main->MainMenu1->activeAction(), nullptr);

    const int size = Grid()->Font().Size();
    QTest::keyPress(Grid(), Qt::Key_Alt, Qt::AltModifier);
    const QPoint p = CellCentre(4, 1);
    QWheelEvent wheel(p, Grid()->viewport()->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::AltModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid()->viewport(), &wheel);
    QTest::keyRelease(Grid(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(Grid()->Font().Size(), size + 1);
    EXPECT_EQ(Main->MainMenu1->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    QWidget* keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : Main;
    QTest::keyClick(keyboard, Qt::Key_Down);
    EXPECT_FALSE(file->menu()->isVisible());
    EXPECT_EQ(Grid()->Row(), 2);
}

}  // namespace
