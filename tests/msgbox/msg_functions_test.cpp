// The message-box functions: their styles, captions, results and placement.
#include "ModalHelper.h"
#include "uMsgBox.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace msgtest;

namespace {

TEST(MsgFunctions, InfoShowsOkAndReturnsOne) {
    QString caption, okText;
    // MsgInfo is given only the text; the caption is checked here to show that it falls back to
    // "Quenlo" when none is passed.
    const int r = Answer([] { return MsgInfo("Cannot find text: 'abc'"); },
                         [&](TfrmMsg& f) {
                             caption = f.CaptionText;
                             okText = f.btOk->text();
                             // Return closes the window and settles the result, which must be
                             // IDOK.
                             QTest::keyClick(&f, Qt::Key_Return);
                         });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(caption, "Quenlo");
    EXPECT_EQ(okText, "Ok");
}

}  // namespace
