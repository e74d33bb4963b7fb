// The Find dialog's frame and colour, the messages it causes shown above it, a found cell
// kept clear of it, and the program's title kept out of the window captions.
#include "ViewerFixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace viewertest;

namespace {

class ViewerDialogs : public ViewerTest {};

TEST_F(ViewerDialogs, FindIsADialogInTheWindowColour) {
    Show();
    Main->mnu_Find->trigger();
    Tfrm_Find* find = Main->frm_Find;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    const Qt::WindowFlags flags = find->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);   // only the buttons asked for
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(find->windowTitle(), "Find");
    const QImage img = find->grab().toImage();
    const QColor window = find->palette().color(QPalette::Base);
    EXPECT_EQ(img.pixelColor(4, 100), window);     // below the buttons, left of the edit
    EXPECT_EQ(img.pixelColor(200, 60), window);
}

TEST_F(ViewerDialogs, MessagesOfTheFindDialogShowAboveItWithTheProgramsTitle) {
    SetProgramNames();
    EXPECT_EQ(ApplicationTitle(), "Quenlo");
    Show();
    Main->OpenDocument(Fixture("three.tmx"));
    ClickCell(2, 2);   // not in row 1, so the search asks before wrapping
    Main->mnu_Find->trigger();
    Main->frm_Find->txt_Find->setText(QStringLiteral("no such text"));
    Answers = {{Qt::Key_Return, Qt::NoModifier}};   // yes, from the top
    QTest::mouseClick(Main->frm_Find->bt_Find, Qt::LeftButton);
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_TRUE(Messages[0].OnTop);   // the wrap question
    EXPECT_TRUE(Messages[1].OnTop);   // "Cannot find text"
    EXPECT_EQ(Messages[1].Caption, "Quenlo");
}

TEST_F(ViewerDialogs, FoundCellUnderTheFindDialogIsScrolledClearOfIt) {
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 99);
    Show();
    Main->OpenDocument(path);
    ASSERT_TRUE(Grid());
    Main->mnu_Find->trigger();
    Tfrm_Find* find = Main->frm_Find;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    const auto covered = [&](int c, int r) {
        const TRect rc = Grid()->CellRect(c, r);
        if (rc.Right <= rc.Left || rc.Bottom <= rc.Top) return false;
        const QPoint at = Grid()->viewport()->mapToGlobal(QPoint(rc.Left, rc.Top));
        return QRect(at, QSize(rc.Right - rc.Left, rc.Bottom - rc.Top)).intersects(find->frameGeometry());
    };
    int target = 0;
    for (int r = 11; r < 99 && !target; ++r)
        if (covered(5, r)) target = r;
    ASSERT_GT(target, 0) << "the dialog covers no row of the table";
    find->txt_Find->setText(QStringLiteral("Nummer %1").arg(target));
    QTest::mouseClick(find->bt_Find, Qt::LeftButton);
    ASSERT_EQ(Grid()->Row(), target);
    ASSERT_EQ(Grid()->Col(), 5);
    EXPECT_FALSE(covered(5, target));
    const TRect rc = Grid()->CellRect(5, target);
    EXPECT_GT(rc.Bottom, rc.Top);   // on screen
    EXPECT_LE(rc.Bottom, Grid()->viewport()->height());
    EXPECT_TRUE(Messages.empty());
}

}  // namespace
