// The Find dialog's frame and colour, the messages it causes shown above it, a found cell
// kept clear of it, and the program's title kept out of the window captions.
#include "tests/app/ViewerFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>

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
    OpenAndWait(Fixture("three.tmx"));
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
    OpenAndWait(path);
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

// Rows whose text lies in the rectangle (a line of the date, or the lower part of a wrapped one).
int InkRows(const QImage& img, const QRect& r) {
    int rows = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

TEST_F(ViewerDialogs, ADateFitsItsColumnOnOneLineAtEveryZoomStep) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    ASSERT_TRUE(Grid());
    QTest::mouseClick(Main->chk_AutoRowHight, Qt::LeftButton);
    ASSERT_TRUE(Main->chk_AutoRowHight->isChecked());
    const auto wheel = [&](int delta) {
        const QPoint p = CellCentre(4, 2);
        QWheelEvent e(p, Grid()->viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid()->viewport(), &e);
    };
    for (int size = 8; size <= 12; ++size) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Grid()->Font().Size(), size);
        Grid()->viewport()->grab();   // rows grown by the first paint are drawn again
        const QImage again = Grid()->viewport()->grab().toImage();
        TCanvas measure;
        measure.Font = Grid()->Font();
        for (int c : {2, 3})
            EXPECT_GE(Grid()->ColWidths(c), measure.TextWidth(Grid()->Cells(c, 1)) + 9) << c;
        // Nothing of the date is drawn below its first line.
        const TRect rc = Grid()->CellRect(2, 1);
        const int line = measure.TextHeight(QStringLiteral("|"));
        EXPECT_EQ(InkRows(again, QRect(rc.Left + 1, rc.Top + 2 + line, rc.Right - rc.Left - 2,
                                       rc.Bottom - rc.Top - 3 - line)), 0);
        wheel(120);
    }
}

}  // namespace
