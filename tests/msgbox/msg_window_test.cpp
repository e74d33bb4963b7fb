// The message window with real key and mouse events on the offscreen platform.
#include "ModalHelper.h"
#include "MsgImage.h"
#include "uMsgBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace msgtest;
using msgbox::TMsgButton;

namespace {

// Only the key code is needed; the modifiers default to none.
struct KeyPress {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// Letters outside Latin-1 (an Arabic layout) go with their text, as a keyboard sends them.
void Press(QWidget& w, const KeyPress& k) {
    // For code points from 0x100 to 0xFFFF the character is sent as the event's text along with
    // the key. A plain keyClick is used for these Arabic letters, so a handler that reads the text
    // still sees the letter.
    if (k.key > 0xFF && k.key <= 0xFFFF)
        QTest::sendKeyEvent(QTest::Click, &w, Qt::Key(k.key), QString(QChar(k.key)), k.mods);
    else
        QTest::keyClick(&w, Qt::Key(k.key), k.mods);
}

// A result of 0 means no choice was made. In that case stays is true, because the keys leave the
// window open.
struct KeyCase {
    const char* name;
    unsigned style;
    std::vector<KeyPress> keys;
    int result;
    bool stays;  // the window is still open after the keys
};

class MsgWindowKeys : public ::testing::TestWithParam<KeyCase> {};

// Each row of the table opens the same two-part text with its own style, presses its keys in
// order, and compares the result and whether the window is still open.
TEST_P(MsgWindowKeys, KeysGiveTheirResult) {
    const auto& c = GetParam();
    bool leftOpen = false, found = false;
    const int result = Answer(
        [&] { return MsgBox(0, "Some text|and a body", "Caption", c.style); },
        [&](TfrmMsg& f) {
            for (const auto& k : c.keys) Press(f, k);
        },
        &leftOpen, &found);
    // If the window never appeared, the key presses never ran, so the test stops here rather than
    // comparing a meaningless result.
    ASSERT_TRUE(found);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(leftOpen, c.stays);
}

// A short name for the Alt modifier, so the table rows stay on one line.
const Qt::KeyboardModifiers Alt = Qt::AltModifier;

// Escape gives IDCANCEL only for styles that have a cancel choice. Arrow keys and Tab move the
// current position and wrap at the ends. Alt plus a letter picks a button, and with MB_RIGHT
// different letters and Arabic code points do this. Choosing help gives IDHELP but leaves the
// window open. The last lambda names each instance after its case.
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
        KeyCase{"Type7EscapeCancels", 7, {{Qt::Key_Escape}}, IDCANCEL, false},
        KeyCase{"HelpRightEnterStaysOpen", MB_OK | MB_HELP, {{Qt::Key_Right}, {Qt::Key_Return}},
                IDHELP, true},
        KeyCase{"HelpThenBackToOk", MB_OK | MB_HELP,
                {{Qt::Key_Right}, {Qt::Key_Return}, {Qt::Key_Right}, {Qt::Key_Return}}, IDOK, false},
        KeyCase{"HelpAltH", MB_OKCANCEL | MB_HELP, {{Qt::Key_H, Alt}}, IDHELP, true},
        KeyCase{"HelpArabicTeh", MB_OKCANCEL | MB_HELP, {{0x062A, Alt}}, IDHELP, true},
        KeyCase{"HelpAltHWithoutHelp", MB_OKCANCEL, {{Qt::Key_H, Alt}}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is closed through its platform window rather than by a button. The result is 0 and
// the window is no longer open.
TEST(MsgWindow, ClosingWithoutAChoiceGivesZero) {
    bool leftOpen = true;
    const int r = Answer([] { return MsgInfo("Closed by the platform"); },
                         [](TfrmMsg& f) { f.windowHandle()->close(); }, &leftOpen);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(leftOpen);
}

}  // namespace
