// The message window with real key and mouse events on the offscreen platform.
#include "platform/GdiCanvasText.h"
#include "tests/msgbox/ModalHelper.h"
#include "msgbox/MsgImage.h"
#include "msgbox/uMsgBox.h"

#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

using namespace msgtest;
using msgbox::TMsgButton;

namespace {

// A key to press, with modifiers that default to none.
struct KeyPress {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// Letters outside Latin-1 (an Arabic layout) go with their text, as a keyboard sends them.
void Press(QWidget& w, const KeyPress& k) {
    // Code points above 0xFF and up to 0xFFFF are sent with their character as the event text, so
    // the Arabic Alt shortcuts in the table arrive as a keyboard would send them. Latin-1 keys go
    // through a plain keyClick.
    if (k.key > 0xFF && k.key <= 0xFFFF)
        QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(k.key), QString(QChar(k.key)), k.mods);
    else
        QTest::keyClick(&w, Qt::Key(k.key), k.mods);
}

// A row of the key table. A result of 0 means no choice, and in that case stays is true.
struct KeyCase {
    const char* name;
    unsigned style;
    std::vector<KeyPress> keys;
    int result;
    bool stays;  // the window is still open after the keys
};

// Prints a case by its name, so a failure names the row instead of dumping the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MsgWindowKeys : public ::testing::TestWithParam<KeyCase> {};

// Opens "Some text|and a body" with the row's style, presses the row's keys in order, then checks
// the result and whether the window is still open.
TEST_P(MsgWindowKeys, KeysGiveTheirResult) {
    const auto& c = GetParam();
    bool leftOpen = false, found = false;
    const int result = Answer(
        [&] { return MsgBox(0, "Some text|and a body", "Caption", c.style); },
        [&](TfrmMsg& f) {
            for (const auto& k : c.keys) Press(f, k);
        },
        &leftOpen, &found);
    // Without the window the keys were never pressed, so the test stops here.
    ASSERT_TRUE(found);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(leftOpen, c.stays);
}

// A short name for the Alt modifier, used by the Alt shortcut rows.
const Qt::KeyboardModifiers Alt = Qt::AltModifier;

// Arrow keys and Tab move the position and wrap. Shift+Tab moves forward as well. Escape cancels
// only where there is a cancel choice. With MB_RIGHT the Alt letters change and Arabic code points
// also work. Help gives IDHELP and keeps the window open. Instances are named after their case.
INSTANTIATE_TEST_SUITE_P(
    Table, MsgWindowKeys,
    ::testing::Values(
        KeyCase{"OkEnter", MB_OK, {{Qt::Key_Return}}, IDOK, false},
        KeyCase{"OkKeypadEnter", MB_OK, {{Qt::Key_Enter}}, IDOK, false},
        KeyCase{"OkSpace", MB_OK, {{Qt::Key_Space}}, IDOK, false},
        KeyCase{"OkEscapeDoesNothing", MB_OK, {{Qt::Key_Escape}}, 0, true},
        KeyCase{"OkCancelEscape", MB_OKCANCEL, {{Qt::Key_Escape}}, IDCANCEL, false},
        KeyCase{"OkCancelRight", MB_OKCANCEL, {{Qt::Key_Right}, {Qt::Key_Return}}, IDCANCEL, false},
        KeyCase{"OkCancelWrapRight", MB_OKCANCEL,
                {{Qt::Key_Right}, {Qt::Key_Down}, {Qt::Key_Space}}, IDOK, false},
        KeyCase{"OkCancelWrapLeft", MB_OKCANCEL, {{Qt::Key_Left}, {Qt::Key_Return}}, IDCANCEL, false},
        KeyCase{"YesNoTab", MB_YESNO, {{Qt::Key_Tab}, {Qt::Key_Return}}, IDNO, false},
        KeyCase{"YesNoShiftTabMovesForward", MB_YESNO,
                {{Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return}}, IDNO, false},
        KeyCase{"YesNoTabTabWraps", MB_YESNO, {{Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Return}},
                IDYES, false},
        KeyCase{"YesNoUp", MB_YESNO, {{Qt::Key_Up}, {Qt::Key_Return}}, IDNO, false},
        KeyCase{"YesNoEscapeDoesNothing", MB_YESNO, {{Qt::Key_Escape}}, 0, true},
        KeyCase{"YesNoAltY", MB_YESNO, {{Qt::Key_Y, Alt}}, IDYES, false},
        KeyCase{"YesNoAltN", MB_YESNO, {{Qt::Key_N, Alt}}, IDNO, false},
        KeyCase{"YesNoAltK", MB_YESNO | MB_RIGHT, {{Qt::Key_K, Alt}}, IDYES, false},
        KeyCase{"YesNoAltG", MB_YESNO | MB_RIGHT, {{Qt::Key_G, Alt}}, IDNO, false},
        KeyCase{"YesNoArabicNoon", MB_YESNO | MB_RIGHT, {{0x0646, Alt}}, IDYES, false},
        KeyCase{"YesNoArabicLam", MB_YESNO | MB_RIGHT, {{0x0644, Alt}}, IDNO, false},
        KeyCase{"YesNoPlainYDoesNothing", MB_YESNO, {{Qt::Key_Y}}, 0, true},
        KeyCase{"YesNoCancelAltADoesNothing", MB_YESNOCANCEL, {{Qt::Key_A, Alt}}, 0, true},
        KeyCase{"YesNoCancelEscape", MB_YESNOCANCEL, {{Qt::Key_Escape}}, IDCANCEL, false},
        KeyCase{"YesNoCancelMirroredEnter", MB_YESNOCANCEL | MB_RIGHT, {{Qt::Key_Return}}, IDYES, false},
        KeyCase{"YesNoCancelDefault2", MB_YESNOCANCEL | MB_DEFBUTTON2, {{Qt::Key_Return}}, IDNO, false},
        KeyCase{"AbortAltA", MB_ABORTRETRYIGNORE, {{Qt::Key_A, Alt}}, IDABORT, false},
        KeyCase{"AbortAltS", MB_ABORTRETRYIGNORE | MB_RIGHT, {{Qt::Key_S, Alt}}, IDABORT, false},
        KeyCase{"AbortArabicSeen", MB_ABORTRETRYIGNORE | MB_RIGHT, {{0x0633, Alt}}, IDABORT, false},
        KeyCase{"RetryAltU", MB_ABORTRETRYIGNORE, {{Qt::Key_U, Alt}}, IDRETRY, false},
        KeyCase{"IgnoreAltO", MB_ABORTRETRYIGNORE, {{Qt::Key_O, Alt}}, IDIGNORE, false},
        KeyCase{"IgnoreArabicKhah", MB_ABORTRETRYIGNORE, {{0x062E, Alt}}, IDIGNORE, false},
        KeyCase{"AbortEscapeDoesNothing", MB_ABORTRETRYIGNORE, {{Qt::Key_Escape}}, 0, true},
        KeyCase{"RetryCancelAltR", MB_RETRYCANCEL, {{Qt::Key_R, Alt}}, IDRETRY, false},
        KeyCase{"RetryCancelEscape", MB_RETRYCANCEL, {{Qt::Key_Escape}}, IDCANCEL, false},
        KeyCase{"Type7EscapeCancels", MB_TYPEMASK, {{Qt::Key_Escape}}, IDCANCEL, false},
        KeyCase{"HelpRightEnterStaysOpen", MB_OK | MB_HELP, {{Qt::Key_Right}, {Qt::Key_Return}},
                IDHELP, true},
        KeyCase{"HelpThenBackToOk", MB_OK | MB_HELP,
                {{Qt::Key_Right}, {Qt::Key_Return}, {Qt::Key_Right}, {Qt::Key_Return}}, IDOK, false},
        KeyCase{"HelpAltH", MB_OKCANCEL | MB_HELP, {{Qt::Key_H, Alt}}, IDHELP, true},
        KeyCase{"HelpArabicTeh", MB_OKCANCEL | MB_HELP, {{0x062A, Alt}}, IDHELP, true},
        KeyCase{"HelpAltHWithoutHelp", MB_OKCANCEL, {{Qt::Key_H, Alt}}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A close from the platform, with no button chosen, gives 0 and leaves the window closed.
TEST(MsgWindow, ClosingWithoutAChoiceGivesZero) {
    bool leftOpen = true;
    const int r = Answer([] { return MsgInfo("Closed by the platform"); },
                         [](TfrmMsg& f) { f.windowHandle()->close(); }, &leftOpen);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(leftOpen);
}

}  // namespace

namespace {

// A window shown without a modal loop, for checks of its layout and its mouse handling.
struct Shown {
    // The window lives as long as the Shown value. Its fields are set before show(), so the layout
    // is built from them.
    TfrmMsg f;
    Shown(const QString& text, unsigned style, const QString& caption = "Quenlo") {
        f.MessageText = text;
        f.CaptionText = caption;
        f.Style = style;
        f.show();
        // Processing events lets the show and its layout finish before a test reads sizes or
        // positions.
        QApplication::processEvents();
    }
};

// Lists the captions of the buttons that would be visible, ordered by x. The mirrored order can
// then be compared as a plain list.
QStringList VisibleCaptionsLeftToRight(const TfrmMsg& f) {
    std::vector<QPushButton*> shown;
    // Passing isVisibleTo(&f) counts a button as visible when it is not hidden inside the window,
    // so buttons that do not belong to the style are left out.
    for (auto* b : f.findChildren<QPushButton*>())
        if (b->isVisibleTo(&f)) shown.push_back(b);
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList captions;
    for (auto* b : shown) captions << b->text();
    return captions;
}

// With one line of text the width is the line's advance in the bold 13-pixel measure font plus 160
// pixels. The height is 140 when there is an icon.
TEST(MsgWindow, SizeFollowsTheTextAndTheIcon) {
    Shown one("Cannot find text: 'abc'", MB_OK | MB_ICONINFORMATION);
    QFont measure = one.f.MeasureFont();
    EXPECT_EQ(measure.pixelSize(), 13);
    EXPECT_TRUE(measure.bold());
    EXPECT_EQ(one.f.height(), 140);
    EXPECT_EQ(one.f.width(), QFontMetrics(measure).horizontalAdvance("Cannot find text: 'abc'") + 160);
    EXPECT_EQ(one.f.TextBlock().Title.Top, 38);

    Shown empty("", MB_OK | MB_ICONINFORMATION);
    // With empty text the window keeps its minimum of 95 by 140. The single OK button sits at x
    // 10, and its bottom row is 129, which is 11 pixels above the height.
    EXPECT_EQ(empty.f.size(), QSize(95, 140));
    EXPECT_EQ(empty.f.btOk->geometry(), QRect(10, 105, 75, 25));
    EXPECT_TRUE(empty.f.imgIcon->isVisibleTo(&empty.f));
    // The icon shows even with empty text, as a 40 by 40 square at (8, 35).
    EXPECT_EQ(empty.f.imgIcon->geometry(), QRect(8, 35, 40, 40));

    Shown bare("", MB_OK);
    // Without an icon the window is 20 pixels shorter, 120 instead of 140.
    EXPECT_EQ(bare.f.size(), QSize(95, 120));
    EXPECT_FALSE(bare.f.imgIcon->isVisibleTo(&bare.f));
}

// The width comes from the widest line of title and body. Here that is the long body line, not the
// short title.
TEST(MsgWindow, TheBodysLongestLineDecidesTheWidth) {
    const QString longLine = "this body line is far longer than the title above it";
    Shown s("Short|x\n" + longLine + "\ny", MB_OK);
    const QFontMetrics fm(s.f.MeasureFont());
    EXPECT_EQ(s.f.width(), fm.horizontalAdvance(longLine) + 160);
    EXPECT_EQ(s.f.TitlePart, "Short");
    // Three body lines below the title.
    const int line = FontExtent(s.f.BodyFont()).Height();
    const auto& b = s.f.TextBlock();
    EXPECT_EQ(b.Body.Top, 38 + FontExtent(s.f.TitleFont()).Height() + 12);
    EXPECT_EQ(b.Bottom, b.Body.Top - 15 + 3 * line + 20);
    EXPECT_EQ(s.f.height(), b.Bottom + 50);
}

// A leading bar leaves the title empty. The body then starts at 35, higher than the 38 a title
// takes.
TEST(MsgWindow, ATextStartingWithABarHasOnlyABody) {
    Shown s("|only the body", MB_OK);
    EXPECT_TRUE(s.f.TitlePart.isEmpty());
    EXPECT_EQ(s.f.BodyPart, "only the body");
    EXPECT_EQ(s.f.TextBlock().Body.Top, 35);
}

// Three 75-pixel buttons with two 5-pixel gaps take up 235 pixels and are centred. For a width of
// 400, first is (400 - 235) / 2 = 82, giving x 82, 162 and 242.
TEST(MsgWindow, ButtonsAreCentredAndMirroredWithArabicCaptions) {
    Shown plain("Question", MB_YESNOCANCEL);
    EXPECT_EQ(VisibleCaptionsLeftToRight(plain.f), (QStringList{"&Yes", "&No", "Cancel"}));
    const int w = plain.f.width();
    const int first = (w - 3 * 75 - 10) / 2;
    EXPECT_EQ(plain.f.btYes->x(), first);
    EXPECT_EQ(plain.f.btNo->x(), first + 80);
    EXPECT_EQ(plain.f.btCancel->x(), first + 160);
    EXPECT_EQ(plain.f.ButtonCount, 3);

    // With MB_RIGHT the same three buttons carry Arabic captions in reverse order from left to
    // right.
    Shown mirrored("Question", MB_YESNOCANCEL | MB_RIGHT);
    EXPECT_EQ(VisibleCaptionsLeftToRight(mirrored.f),
              (QStringList{QString::fromUtf16(u"إلغاء الأمر"), QString::fromUtf16(u"&لا"),
                           QString::fromUtf16(u"&نعم")}));
    // Title and body are two points larger with the Arabic layout.
    EXPECT_EQ(mirrored.f.TitleFont().pixelSize(), 19);
    // The plain layout keeps 16-pixel title and 13-pixel body fonts. The Arabic layout uses 19 and
    // 16.
    EXPECT_EQ(plain.f.TitleFont().pixelSize(), 16);
    EXPECT_EQ(mirrored.f.BodyFont().pixelSize(), 16);
    EXPECT_EQ(plain.f.BodyFont().pixelSize(), 13);
}

TEST(MsgWindow, ReplacementCaptionsGoToTheirButtons) {
    TfrmMsg f;
    f.Style = MB_YESNOCANCEL;
    // Replacement captions are split at both the ASCII comma and the Arabic comma, with the spaces
    // around each part dropped. "Save, Discard ،Back" becomes Save, Discard and Back, in button
    // order.
    f.ButtonCaptions = QString::fromUtf16(u"Save, Discard ،Back");
    f.show();
    EXPECT_EQ(f.btYes->text(), "Save");
    EXPECT_EQ(f.btNo->text(), "Discard");
    EXPECT_EQ(f.btCancel->text(), "Back");
    f.close();

    TfrmMsg g;
    g.Style = MB_ABORTRETRYIGNORE;  // ignores replacement captions
    g.ButtonCaptions = "One,Two";
    g.show();
    // The Abort button keeps its own caption, mnemonic included.
    EXPECT_EQ(g.btAbort->text(), "&Abort");
    g.close();
}

// The help image sits 4 pixels from the left and 5 pixels below the text block, at 16 by 16
// pixels. It counts as one more position, so OK and Cancel plus help give 3.
TEST(MsgWindow, HelpImageSitsBottomLeftAndAddsAPosition) {
    Shown s("Help me", MB_OKCANCEL | MB_HELP);
    EXPECT_TRUE(s.f.imgHelp->isVisibleTo(&s.f));
    EXPECT_EQ(s.f.imgHelp->geometry(), QRect(4, s.f.TextBlock().Bottom + 5, 16, 16));
    EXPECT_EQ(s.f.ButtonCount, 3);
    Shown none("No help", MB_OKCANCEL);
    EXPECT_FALSE(none.f.imgHelp->isVisibleTo(&none.f));
}

// MB_DEFBUTTON2 puts the first focus on No, which is position 2. Right moves to Cancel at 3, then
// to 4, and Down wraps back to 1. Keyboard focus follows the position whenever the position is a
// button.
TEST(MsgWindow, KeyboardFocusFollowsThePosition) {
    Shown s("Focus", MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_HELP);
    s.f.activateWindow();
    EXPECT_EQ(s.f.focusWidget(), s.f.btNo);
    QTest::keyClick(&s.f, Qt::Key_Right);
    EXPECT_EQ(s.f.CurrentButton, 3);
    EXPECT_EQ(s.f.focusWidget(), s.f.btCancel);
    QTest::keyClick(s.f.focusWidget(), Qt::Key_Right);  // keys reach the window from a button too
    EXPECT_EQ(s.f.CurrentButton, 4);
    QTest::keyClick(s.f.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(s.f.CurrentButton, 1);
    EXPECT_EQ(s.f.focusWidget(), s.f.btYes);
}

// The control is found by its object name with findChild.
struct ClickCase {
    unsigned style;
    const char* control;
    int result;
};

TEST(MsgWindow, ClickingAControlGivesItsResult) {
    // The close image gives IDCANCEL for most styles, but for MB_YESNO, and for a type past
    // MB_RETRYCANCEL, it gives IDNO. A button click gives that button's own result.
    const ClickCase cases[] = {
        {MB_OK, "btOk", IDOK},
        {MB_OK, "btClose", IDCANCEL},
        {MB_OKCANCEL | MB_RIGHT, "btOk", IDOK},
        {MB_OKCANCEL, "btCancel", IDCANCEL},
        {MB_ABORTRETRYIGNORE, "btAbort", IDABORT},
        {MB_ABORTRETRYIGNORE, "btRetry", IDRETRY},
        {MB_ABORTRETRYIGNORE, "btIgnore", IDIGNORE},
        {MB_ABORTRETRYIGNORE, "btClose", IDCANCEL},
        {MB_YESNOCANCEL, "btYes", IDYES},
        {MB_YESNOCANCEL, "btNo", IDNO},
        {MB_YESNOCANCEL, "btClose", IDCANCEL},
        {MB_YESNO, "btClose", IDNO},
        {MB_RETRYCANCEL + 1, "btClose", IDNO},  // a type past the named ones
        {MB_RETRYCANCEL, "btRetry", IDRETRY},
        {MB_RETRYCANCEL, "btClose", IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " style " + std::to_string(c.style));
        bool leftOpen = true;
        const int r = Answer([&] { return MsgBox(0, "Click", "Quenlo", c.style); },
                             [&](TfrmMsg& f) {
                                 auto* w = f.findChild<QWidget*>(c.control);
                                 // A failed assertion here only leaves the lambda, so no click is
                                 // made, and the result check below reports the row.
                                 ASSERT_TRUE(w && w->isVisible());
                                 QTest::mouseClick(w, Qt::LeftButton);
                             },
                             &leftOpen);
        EXPECT_EQ(r, c.result);
        EXPECT_FALSE(leftOpen);
    }
}

// Clicking the help image records IDHELP in Result() while the window stays open. When the window
// later closes without another choice, IDHELP is what MsgBox returns.
TEST(MsgWindow, HelpImageRecordsNineAndStaysOpen) {
    bool leftOpen = false;
    int whileOpen = -1;
    const int r = Answer([] { return MsgBox(0, "Help", "Quenlo", MB_OK | MB_HELP); },
                         [&](TfrmMsg& f) {
                             QTest::mouseClick(f.imgHelp, Qt::LeftButton);
                             whileOpen = f.Result();
                         },
                         &leftOpen);
    EXPECT_EQ(whileOpen, IDHELP);
    EXPECT_TRUE(leftOpen);
    EXPECT_EQ(r, IDHELP);  // closed afterwards without another choice
}

// Hovering over the close image swaps its picture; pixel (2, 2) turns from white to red (216, 5,
// 5). Moving the mouse to the middle of the left edge restores the normal picture.
TEST(MsgWindow, CloseImageShowsItsHoverPicture) {
    Shown s("Hover", MB_OK);
    const QImage normal = s.f.btClose->picture().toImage();
    QTest::mouseMove(s.f.btClose, QPoint(15, 10));
    QApplication::processEvents();
    const QImage hover = s.f.btClose->picture().toImage();
    EXPECT_NE(hover, normal);
    EXPECT_EQ(QColor(hover.pixel(2, 2)), QColor(216, 5, 5));
    QTest::mouseMove(&s.f, QPoint(20, s.f.height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(s.f.btClose->picture().toImage(), normal);
    EXPECT_EQ(QColor(normal.pixel(2, 2)), QColor(Qt::white));
}

// Pressing at (30, 25) and releasing at (70, 45) drags the window by (40, 20). The window moves by
// that same amount and does not close.
TEST(MsgWindow, DraggingTheSurfaceMovesTheWindow) {
    Shown s("Drag me", MB_OK);
    s.f.move(100, 100);
    const QPoint start = s.f.pos();
    QTest::mousePress(&s.f, Qt::LeftButton, {}, QPoint(30, 25));
    QTest::mouseMove(&s.f, QPoint(70, 45));
    QTest::mouseRelease(&s.f, Qt::LeftButton, {}, QPoint(70, 45));
    EXPECT_EQ(s.f.pos(), start + QPoint(40, 20));
    EXPECT_TRUE(s.f.isVisible());
}

// An ampersand in the message is drawn as a character, not taken as a mnemonic. "R&D" therefore
// makes both the window and the title ink wider than "RD".
TEST(MsgWindow, AmpersandsInTheTextAreShownAsWritten) {
    Shown with("R&D", MB_OK);
    Shown without("RD", MB_OK);
    EXPECT_GT(with.f.width(), without.f.width());
    const QImage a = with.f.grab().toImage(), b = without.f.grab().toImage();
    // Measures the blue title ink in rows 38 to 59, from x 50 to 20 pixels short of the right
    // edge. The result is the distance between the leftmost and rightmost matching pixel.
    auto inkWidth = [](const QImage& img) {
        int l = img.width(), r = -1;
        for (int y = 38; y < 60; ++y)
            for (int x = 50; x < img.width() - 20; ++x)
                if (qBlue(img.pixel(x, y)) > 120 && qRed(img.pixel(x, y)) < 150) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                }
        return r - l;
    };
    EXPECT_GT(inkWidth(a), inkWidth(b) + 5);
}

// A 200000-character title and a 20000-line body would need a window far larger than the screen.
// The window is cut to the primary screen's size, and the OK button still answers.
TEST(MsgWindow, AHugeMessageIsCutToTheScreenAndStillAnswers) {
    // A searched text pasted from a large cell: very long lines and very many of them.
    const QString longLine(200000, QChar('w'));
    QStringList lines;
    for (int i = 0; i < 20000; ++i) lines << QString("line %1").arg(i);
    const QString text = "Cannot find text: '" + longLine + "'|" + lines.join("\n");
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QSize size;
    QRect ok;
    bool cut = false;
    const int r = Answer([&] { return MsgInfo(text); }, [&](TfrmMsg& f) {
        size = f.size();
        ok = f.btOk->geometry();
        // A silver pixel in the middle of the bottom row shows that the frame is drawn on the cut
        // edge too.
        cut = f.grab().toImage().pixelColor(f.width() / 2, f.height() - 1) == QColor(192, 192, 192);
        QTest::mouseClick(f.btOk, Qt::LeftButton);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(size, screen);
    // The buttons are placed against the cut height, 11 pixels above the bottom, so they stay
    // reachable.
    EXPECT_EQ(ok.bottom(), size.height() - 11);  // buttons inside the cut window
    EXPECT_TRUE(cut);
}

TEST(MsgWindow, BackColorPaintsTheSurface) {
    TfrmMsg f;
    f.MessageText = "Tinted";
    // BackColor fills the surface inside the frame. A point 3 pixels above the bottom takes the
    // tint, while the outer frame at x 0 stays silver.
    f.BackColor = RGB(200, 230, 255);
    f.show();
    const QImage img = f.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(f.width() / 2, f.height() - 3)), QColor(200, 230, 255));
    EXPECT_EQ(QColor(img.pixel(0, 40)), QColor(192, 192, 192));
}

}  // namespace
