// View > Short Inline Codes in the window: chosen from the menu with real input, it draws
// chips in the table while Find and Copy keep working on the whole texts.
#include "tests/app/ViewerFixture.h"
#include "platform/GdiCanvasText.h"
#include "platform/SystemColors.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

using namespace viewertest;

namespace {

// inline_codes.tmx, columns Id, Creation Date, Change Date, EN, AR:
//   row 1: a bold "Save" between bpt and ept; row 2: a ph holding an img tag; row 3: plain.
class ViewerInlineCodes : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        Show();
        OpenAndWait(Fixture("inline_codes.tmx"));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount(), 4);
    }
    // Opens View and clicks the item with the mouse, as a user does.
    void ClickMenuItem() {
        // The offscreen platform leaves a closed menu as the active window.
        Main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
        QMenu* view = Main->mnu_View;
        QTest::mouseClick(Main->MainMenu1, Qt::LeftButton, {},
                          Main->MainMenu1->actionGeometry(view->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(Main->mnu_ShortInlineCodes).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
    }
    // The language cells of the three rows, as drawn.
    QImage LanguageCells(const QImage& img) const {
        const TRect a = Grid()->CellRect(4, 1), b = Grid()->CellRect(5, 3);
        return img.copy(a.Left, a.Top, b.Right - a.Left, b.Bottom - a.Top);
    }
    QImage Shot() {
        QApplication::processEvents();
        return Grid()->viewport()->grab().toImage();
    }
    int ChipPixels(const QImage& img, int c, int r) const {
        const TRect rc = Grid()->CellRect(c, r);
        const QColor fill{QRgb(kChipFillRgb)};
        int n = 0;
        for (int y = rc.Top; y < rc.Bottom; ++y)
            for (int x = rc.Left; x < rc.Right; ++x) n += img.pixelColor(x, y) == fill;
        return n;
    }
};

TEST_F(ViewerInlineCodes, TheMenuItemSwitchesChipsOnAndOffForEveryTable) {
    EXPECT_TRUE(Main->mnu_ShortInlineCodes->isCheckable());
    EXPECT_FALSE(Main->mnu_ShortInlineCodes->isChecked());
    const QImage before = Shot();
    for (int c : {4, 5})
        for (int r : {1, 2, 3}) EXPECT_EQ(ChipPixels(before, c, r), 0);

    ClickMenuItem();
    EXPECT_TRUE(Main->mnu_ShortInlineCodes->isChecked());
    QImage on = Shot();
    for (int c : {4, 5}) {  // English and Arabic alike
        EXPECT_GT(ChipPixels(on, c, 1), 0);
        EXPECT_GT(ChipPixels(on, c, 2), 0);
        EXPECT_EQ(ChipPixels(on, c, 3), 0);
    }
    // A table opened later follows the menu item.
    OpenAndWait(Fixture("inline_codes.tmx"));
    ASSERT_TRUE(Grid());
    EXPECT_GT(ChipPixels(Shot(), 4, 1), 0);

    ClickMenuItem();
    EXPECT_FALSE(Main->mnu_ShortInlineCodes->isChecked());
    EXPECT_EQ(LanguageCells(Shot()), LanguageCells(before));
}

TEST_F(ViewerInlineCodes, FindAndCopySeeTheWholeText) {
    ClickMenuItem();
    ASSERT_TRUE(Main->mnu_ShortInlineCodes->isChecked());
    // Text hidden inside a chip is still found.
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier);
    Main->frm_Find->txt_Find->clear();
    QTest::keyClicks(Main->frm_Find->txt_Find, QStringLiteral("go.png"));
    QTest::keyClick(Main->frm_Find->txt_Find, Qt::Key_Return);
    EXPECT_EQ(QPoint(Grid()->Col(), Grid()->Row()), QPoint(4, 2));
    Main->frm_Find->close();

    ClickCell(4, 2);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Click <ph x=\"1\"><img src=\"go.png\"/></ph> to go"));
}

}  // namespace
