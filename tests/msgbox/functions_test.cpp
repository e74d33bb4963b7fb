// The message-box functions: their styles, captions, results, placement and failures.
#include "tests/msgbox/ModalHelper.h"
#include "msgbox/MsgImage.h"
#include "msgbox/uMsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace msgtest;

namespace {

// Module settings back to their start values after each test.
class MsgFunctions : public ::testing::Test {
protected:
    // Each test may set the module globals MsgColor, MsgLeft and MsgTop or install a BeforeShow
    // hook. TearDown puts them back, so a placement left over, or a hook that throws, cannot
    // change the tests that run after it in the same process.
    void TearDown() override {
        MsgColor = 0;
        MsgLeft = 0;
        MsgTop = 0;
        msgbox::BeforeShow = nullptr;
    }
    // The expectations for centring and clamping are computed from the primary screen's geometry,
    // so they hold at any screen size.
    static QRect Screen() { return QGuiApplication::primaryScreen()->geometry(); }
    // The expected top-left is half of the free space on each axis, rounded down by integer
    // division; a 1920x1080 screen and a 400x140 window give (760, 470).
    static QPoint Centred(const TfrmMsg& f) {
        return QPoint((Screen().width() - f.width()) / 2, (Screen().height() - f.height()) / 2);
    }
};

TEST_F(MsgFunctions, InfoShowsOneOkButtonTheIconAndTheWholeTextAsTitle) {
    TfrmMsg* seen = nullptr;
    QString caption, okText, title, body;
    bool icon = false, onlyOk = false;
    // Values are copied out inside `act` and checked only after Answer returns, because the window
    // no longer exists by then. The text has no bar, so all of it becomes the title and the body
    // stays empty.
    const int r = Answer([] { return MsgInfo("Cannot find text: 'abc'"); }, [&](TfrmMsg& f) {
        seen = &f;
        caption = f.CaptionText;
        okText = f.btOk->text();
        title = f.TitlePart;
        body = f.BodyPart;
        icon = f.imgIcon->isVisible();
        onlyOk = f.btOk->isVisible() && !f.btCancel->isVisible() && !f.btYes->isVisible();
        EXPECT_EQ(f.Style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(f.pos(), Centred(f));
        // Clicking Ok ends the modal run with IDOK. Without the click, Answer would close the
        // window itself and the result would not be IDOK.
        QTest::mouseClick(f.btOk, Qt::LeftButton);
    });
    // ASSERT stops the test if the poll never found the window; otherwise every later check would
    // only report empty strings.
    ASSERT_TRUE(seen);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(caption, "Quenlo");
    EXPECT_EQ(okText, "Ok");
    EXPECT_EQ(title, "Cannot find text: 'abc'");
    EXPECT_TRUE(body.isEmpty());
    EXPECT_TRUE(icon);
    EXPECT_TRUE(onlyOk);
}

// For an Ok-only layout the close image btClose answers IDCANCEL, matching CloseResult in the
// layout tests.
TEST_F(MsgFunctions, InfoCloseImageGivesCancel) {
    const int r = Answer([] { return MsgInfo("x"); },
                         [](TfrmMsg& f) { QTest::mouseClick(f.btClose, Qt::LeftButton); });
    EXPECT_EQ(r, IDCANCEL);
}

TEST_F(MsgFunctions, InfoRightShowsArabicOkAndRightToLeftText) {
    QString okText;
    unsigned style = 0;
    QImage img;
    const int r = Answer([] { return MsgInfoRight("Process Canceled."); }, [&](TfrmMsg& f) {
        okText = f.btOk->text();
        style = f.Style;
        img = f.grab().toImage();
        // Space chooses the current keyboard position, and that position starts on the only
        // button, Ok.
        QTest::keyClick(&f, Qt::Key_Space);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(okText, QString::fromUtf16(u"موافق"));
    EXPECT_EQ(style, MB_OK | MB_ICONINFORMATION | MB_RIGHT | MB_RTLREADING);
    ASSERT_FALSE(img.isNull());
    // The title's ink ends at the right margin (Width - 20) and starts well right of 55.
    int left = img.width(), right = -1;
    // The scan covers rows 38 to 61, the band where the title starts (its top is 38 in the layout
    // tests), and columns from 50. A pixel counts as title ink when its blue is over 120, its red
    // is under 150 and blue exceeds red by more than 60.
    for (int y = 38; y < 62; ++y)
        for (int x = 50; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (qBlue(p) > 120 && qRed(p) < 150 && qBlue(p) - qRed(p) > 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    // The rightmost ink must fall within the four pixels just inside the 20-pixel margin, that is
    // in [width - 24, width - 20).
    EXPECT_GE(right, img.width() - 24);
    EXPECT_LT(right, img.width() - 20);
    EXPECT_GT(left, 70);
}

TEST_F(MsgFunctions, YesNoShowsTheQuestionAndReturnsYesOrNo) {
    // Only the bar separates title from body. The space after the bar stays at the start of the
    // body, as the body check below expects.
    const QString text = "Cannot find text: 'abc'| Start from the beginning?";
    const struct { const char* control; int result; } cases[] = {
        {"btYes", IDYES}, {"btNo", IDNO}, {"btClose", IDNO}};
    for (const auto& c : cases) {
        QString caption, title, body, yes, no;
        bool question = false;
        const int r = Answer([&] { return MsgYesNo(text, "Find"); }, [&](TfrmMsg& f) {
            caption = f.CaptionText;
            title = f.TitlePart;
            body = f.BodyPart;
            yes = f.btYes->text();
            no = f.btNo->text();
            question = f.imgIcon->isVisible() && f.Style == (MB_YESNO | MB_ICONQUESTION);
            QTest::keyClick(&f, Qt::Key_Escape);  // no Cancel button: nothing happens
            // A failing ASSERT here only returns from the lambda. Answer then closes the
            // still-open window, so the loop cannot hang.
            ASSERT_TRUE(f.isVisible());
            // findChild looks the button up by its object name, which lets the case table name
            // each control as a string.
            QTest::mouseClick(f.findChild<QWidget*>(c.control), Qt::LeftButton);
        });
        EXPECT_EQ(r, c.result) << c.control;
        EXPECT_EQ(caption, "Find");
        EXPECT_EQ(title, "Cannot find text: 'abc'");
        EXPECT_EQ(body, " Start from the beginning?");
        EXPECT_EQ(yes, "&Yes");
        EXPECT_EQ(no, "&No");
        EXPECT_TRUE(question);
    }
}

// A placement set through MsgLeft and MsgTop is used for one MsgBox call only. Both are set to -1
// afterwards, and the next call centres the window again.
TEST_F(MsgFunctions, MsgBoxUsesThePlacementOnceAndThenCentresAgain) {
    MsgLeft = 120;
    MsgTop = 60;
    QPoint at;
    EXPECT_EQ(Answer([] { return MsgBox(0, "Placed", "Quenlo", MB_OK); },
                     [&](TfrmMsg& f) {
                         at = f.pos();
                         QTest::keyClick(&f, Qt::Key_Return);
                     }),
              IDOK);
    EXPECT_EQ(at, QPoint(120, 60));
    EXPECT_EQ(MsgLeft, -1);
    EXPECT_EQ(MsgTop, -1);

    QPoint centred, expected;
    Answer([] { return MsgBox(0, "Centred", "Quenlo", MB_OK); }, [&](TfrmMsg& f) {
        centred = f.pos();
        expected = Centred(f);
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_EQ(centred, expected);
}

// The requested point is 10 pixels from the bottom-right corner, so the window would run off the
// screen. It is moved so that it ends 5 pixels inside the right and bottom edges.
TEST_F(MsgFunctions, MsgBoxKeepsThePlacedWindowOnTheScreen) {
    const QRect screen = Screen();
    MsgLeft = screen.width() - 10;
    MsgTop = screen.height() - 10;
    QPoint at;
    QSize size;
    int leftDuring = 0, topDuring = 0;
    Answer([] { return MsgBox(0, "Near the corner", "Quenlo", MB_OKCANCEL); }, [&](TfrmMsg& f) {
        at = f.pos();
        size = f.size();
        // MsgLeft and MsgTop are read while the window is up, to see the clamped values written
        // back before it is shown. After it closes, both are -1.
        leftDuring = MsgLeft;
        topDuring = MsgTop;
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_EQ(at, QPoint(screen.width() - size.width() - 5, screen.height() - size.height() - 5));
    EXPECT_EQ(leftDuring, at.x());  // the adjusted values are stored back
    EXPECT_EQ(topDuring, at.y());
    EXPECT_EQ(MsgLeft, -1);
}

// MsgInfoRight centres even when a placement is set, and it leaves MsgLeft and MsgTop untouched,
// whereas MsgBox consumes them.
TEST_F(MsgFunctions, InfoFunctionsIgnoreThePlacement) {
    MsgLeft = 120;
    MsgTop = 60;
    QPoint at, expected;
    Answer([] { return MsgInfoRight("Process Canceled."); }, [&](TfrmMsg& f) {
        at = f.pos();
        expected = Centred(f);
        QTest::keyClick(&f, Qt::Key_Return);
    });
    EXPECT_EQ(at, expected);
    EXPECT_EQ(MsgLeft, 120);
    EXPECT_EQ(MsgTop, 60);
}

TEST_F(MsgFunctions, MsgColorTintsEveryFunctionsWindow) {
    // The single colour setting applies to all four functions. Each window's BackColor must carry
    // it, and so must a rendered pixel.
    MsgColor = int(RGB(255, 250, 220));
    for (auto call : std::vector<std::function<int()>>{
             [] { return MsgInfo("a"); }, [] { return MsgInfoRight("b"); },
             [] { return MsgYesNo("c", "Find"); }, [] { return MsgBox(0, "d", "e", MB_OK); }}) {
        TColor back = 0;
        QColor pixel;
        Answer(call, [&](TfrmMsg& f) {
            back = f.BackColor;
            // The sample point is 4 pixels above the lower edge at mid-width, inside the 10-pixel
            // strip below the buttons, so it lands on background rather than on a button or text.
            pixel = f.grab().toImage().pixelColor(f.width() / 2, f.height() - 4);
            // No choice is made here, so the window is closed directly and its result goes
            // unchecked.
            f.close();
        });
        EXPECT_EQ(back, RGB(255, 250, 220));
        EXPECT_EQ(pixel, QColor(255, 250, 220));
    }
}

TEST_F(MsgFunctions, FailuresGiveZeroAndLeaveThePlacement) {
    // The hook throws before any window appears, so these calls run without Answer. Each one
    // returns 0 instead of passing the exception on, and MsgBox leaves the placement as it was
    // instead of resetting it to -1.
    msgbox::BeforeShow = [](TfrmMsg&) { throw std::runtime_error("cannot show"); };
    MsgLeft = 120;
    MsgTop = 60;
    EXPECT_EQ(MsgBox(0, "x", "y", MB_OK), 0);
    EXPECT_EQ(MsgLeft, 120);
    EXPECT_EQ(MsgTop, 60);
    EXPECT_EQ(MsgInfo("x"), 0);
    EXPECT_EQ(MsgInfoRight("x"), 0);
    EXPECT_EQ(MsgYesNo("x", "y"), 0);
    // No modal window may remain after the failed calls.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
