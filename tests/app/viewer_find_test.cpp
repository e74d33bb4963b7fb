// Find and Find Next over the table: order, case, the start cell, the wrap question and
// its answers, the plain message, and cells that are never searched.
#include "tests/app/ViewerFixture.h"
#include "controls/OrvEdit.h"

#include <QPushButton>

using namespace viewertest;

namespace {

// find.tmx, columns Id, Creation Date, Change Date, EN, FR:
//   row 1: "alpha Needle one" | "premier"
//   row 2: "beta"             | "deux NEEDLE needle"
//   rows 3, 4: no needle
class ViewerFind : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        Show();
        OpenAndWait(Fixture("find.tmx"));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount(), 5);
    }
    // Types the text into the dialog and presses Enter, as a user does.
    void FindFromDialog(const QString& text) {
        QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier);
        Tfrm_Find* f = Main->frm_Find;
        ASSERT_TRUE(f->isVisible());
        f->txt_Find->clear();
        QTest::keyClicks(f->txt_Find, text);
        QTest::keyClick(f->txt_Find, Qt::Key_Return);
    }
    void F3() {
        Main->activateWindow();
        QTest::keyClick(Main, Qt::Key_F3);
    }
    QPoint Current() const { return {Grid()->Col(), Grid()->Row()}; }
};

TEST_F(ViewerFind, FindsCaseInsensitivelyFromTheCellAfterTheCurrentOne) {
    ClickCell(1, 1);
    FindFromDialog("needle");
    EXPECT_EQ(Main->FindText, "needle");
    EXPECT_EQ(Current(), QPoint(4, 1));
    EXPECT_TRUE(Main->frm_Find->isVisible());   // the dialog stays open
    F3();                                         // not the same cell again
    EXPECT_EQ(Current(), QPoint(5, 2));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerFind, WrapQuestionAnsweredYesStartsAgainFromTheTop) {
    ClickCell(5, 2);
    Answers.push_back({Qt::Key_Y, Qt::AltModifier});
    FindFromDialog("NEEDLE");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Cannot find text: 'NEEDLE'| Start from the beginning?");
    EXPECT_EQ(Messages[0].Caption, "Find");
    EXPECT_EQ(Current(), QPoint(4, 1));
}

TEST_F(ViewerFind, WrapQuestionAnsweredNoLeavesTheCurrentCell) {
    ClickCell(5, 2);
    Answers.push_back({Qt::Key_N, Qt::AltModifier});
    FindFromDialog("Needle");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Current(), QPoint(5, 2));
}

TEST_F(ViewerFind, SearchAfterWrappingThatFailsEndsWithThePlainMessage) {
    ClickCell(4, 3);
    Answers.push_back({Qt::Key_Y, Qt::AltModifier});
    FindFromDialog("absent");
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].Caption, "Find");
    EXPECT_EQ(Messages[1].Text, "Cannot find text: 'absent'");
    EXPECT_EQ(Messages[1].Caption, "Quenlo");
    EXPECT_EQ(Current(), QPoint(4, 3));
}

TEST_F(ViewerFind, SearchStartingInRowOneGetsOnlyThePlainMessage) {
    // From column 2 of row 1 the search starts at column 3: the Id "1" before it is not seen.
    ClickCell(2, 1);
    FindFromDialog("1");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Cannot find text: '1'");
    EXPECT_EQ(Current(), QPoint(2, 1));
    // From the last cell of the table the search also starts at the top.
    Messages.clear();
    ClickCell(5, 4);
    FindFromDialog("zzz");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Cannot find text: 'zzz'");
}

TEST_F(ViewerFind, HeadersAndRowNumbersNeverMatch) {
    for (const char* text : {"EN", "Creation", "Change Date"}) {
        Messages.clear();
        ClickCell(1, 1);
        FindFromDialog(QString::fromLatin1(text));
        ASSERT_EQ(Messages.size(), 1u) << text;
        EXPECT_EQ(Messages[0].Text, QStringLiteral("Cannot find text: '%1'").arg(text));
    }
    // Row numbers: "4" is in the row-number column of row 4 and in its Id cell only.
    Messages.clear();
    ClickCell(2, 4);
    Answers.push_back({Qt::Key_N, Qt::AltModifier});
    FindFromDialog("4");
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Current(), QPoint(2, 4));
}

TEST_F(ViewerFind, MatchFarBelowIsScrolledIntoView) {
    QTemporaryDir dir;
    OpenAndWait(WriteLargeTmx(dir, 3000));
    ASSERT_EQ(Grid()->RowCount(), 3001);
    ClickCell(1, 1);
    FindFromDialog("Quellsatz Nummer 2999");
    EXPECT_EQ(Current(), QPoint(5, 2999));
    EXPECT_LE(Grid()->TopRow(), 2999);
    EXPECT_GE(Grid()->TopRow() + Grid()->VisibleRowCount(), 2999);
}

TEST_F(ViewerFind, EscapeAndCancelHideTheDialog) {
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier);
    Tfrm_Find* f = Main->frm_Find;
    ASSERT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f->isModal());
    EXPECT_EQ(f->size(), QSize(418, 105));
    EXPECT_FALSE(f->chk_MatchCase->isVisible());
    EXPECT_FALSE(f->chk_WholeWord->isVisible());
    EXPECT_TRUE(f->txt_Find->AutoBiDI());
    QTest::keyClick(f->txt_Find, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(f->isVisible());
    QTest::mouseClick(f->bt_Cancel, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ViewerFind, F3BeforeAnySearchDoesNothing) {
    ClickCell(1, 1);
    F3();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Current(), QPoint(1, 1));
}

} // namespace
