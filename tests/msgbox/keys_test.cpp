// The message window's key table, run on the plain state without a window.
#include "msgbox/MsgKeys.h"
#include "msgbox/MsgLayout.h"

#include <gtest/gtest.h>
#include <vector>

using namespace msgbox;

namespace {

// Start builds the key state as the window would. It holds the style, the starting position taken
// from the default-button bits, the number of keyboard positions (buttons plus Help), and result
// 0, meaning no choice yet.
TMsgKeyState Start(unsigned style) {
    return TMsgKeyState{style, StartPosition(style), KeyboardCount(style), 0};
}

TEST(MsgKeys, EscapeChoosesCancelOnlyWhereTheLayoutHasOne) {
    // Types 0 to 7 cover every value of the three low type bits. Escape closes with IDCANCEL
    // exactly for the odd values, which matches EscapeCancels in the layout tests; even values
    // leave the state untouched.
    for (unsigned type = 0; type < 8; ++type) {
        auto s = Start(type);
        const auto action = MsgKeyDown(s, VK_ESCAPE, false);
        if (type & 1) {
            EXPECT_EQ(action, TMsgKeyAction::Close) << type;
            EXPECT_EQ(s.Result, IDCANCEL);
        } else {
            EXPECT_EQ(action, TMsgKeyAction::None) << type;
            EXPECT_EQ(s.Result, 0);
        }
    }
}

TEST(MsgKeys, ArrowsAndTabMoveAndWrap) {
    // Positions count from 1 and wrap at both ends. In YesNoCancel, Right from 1 gives 2, Left
    // from 1 wraps to 3, and Up twice goes 1→3→2. Tab, Down and Right all move forward, so three
    // of them end back at 1. MB_HELP adds a position, so Ok|Help wraps after 2. OkCancel with
    // DEFBUTTON2 starts at 2, so Right wraps to 1.
    const struct { unsigned style; std::vector<int> keys; int position; } cases[] = {
        {MB_YESNOCANCEL, {VK_RIGHT}, 2},
        {MB_YESNOCANCEL, {VK_TAB, VK_DOWN, VK_RIGHT}, 1},
        {MB_YESNOCANCEL, {VK_LEFT}, 3},
        {MB_YESNOCANCEL, {VK_UP, VK_UP}, 2},
        {MB_OK, {VK_RIGHT}, 1},
        {MB_OK | MB_HELP, {VK_RIGHT}, 2},
        {MB_OK | MB_HELP, {VK_RIGHT, VK_TAB}, 1},
        {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RIGHT}, 1},
    };
    for (const auto& c : cases) {
        auto s = Start(c.style);
        for (int k : c.keys) EXPECT_EQ(MsgKeyDown(s, k, false), TMsgKeyAction::Moved);
        EXPECT_EQ(s.Current, c.position);
        EXPECT_EQ(s.Result, 0);
    }
}

TEST(MsgKeys, EnterAndSpaceChooseTheCurrentPosition) {
    // Enter and Space close with the result of the current position. On the Help position they
    // only record IDHELP and keep the window open. MB_RIGHT mirrors the buttons but not the
    // keyboard order, so position 1 is still Yes. In AbortRetryIgnore, Left wraps to 3, which is
    // Ignore.
    const struct { unsigned style; std::vector<int> moves; int key, result; TMsgKeyAction action; } cases[] = {
        {MB_OK, {}, VK_RETURN, IDOK, TMsgKeyAction::Close},
        {MB_OK, {}, VK_SPACE, IDOK, TMsgKeyAction::Close},
        {MB_YESNO, {VK_RIGHT}, VK_RETURN, IDNO, TMsgKeyAction::Close},
        {MB_YESNOCANCEL | MB_RIGHT, {}, VK_RETURN, IDYES, TMsgKeyAction::Close},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {}, VK_SPACE, IDCANCEL, TMsgKeyAction::Close},
        {MB_ABORTRETRYIGNORE, {VK_LEFT}, VK_RETURN, IDIGNORE, TMsgKeyAction::Close},
        {MB_RETRYCANCEL, {}, VK_RETURN, IDRETRY, TMsgKeyAction::Close},
        {MB_OK | MB_HELP, {VK_RIGHT}, VK_RETURN, IDHELP, TMsgKeyAction::Recorded},
        // A default position past every button keeps the result (none yet) and closes.
        {MB_OK | MB_DEFBUTTON4, {}, VK_RETURN, 0, TMsgKeyAction::Close},
    };
    for (const auto& c : cases) {
        auto s = Start(c.style);
        for (int k : c.moves) MsgKeyDown(s, k, false);
        EXPECT_EQ(MsgKeyDown(s, c.key, false), c.action) << c.style;
        EXPECT_EQ(s.Result, c.result) << c.style;
    }
}

// Alt+H and Alt+J both record IDHELP without closing. A later Escape overwrites the recorded
// IDHELP with IDCANCEL.
TEST(MsgKeys, HelpThenAnotherChoiceReplacesIt) {
    auto s = Start(MB_OKCANCEL | MB_HELP);
    EXPECT_EQ(MsgKeyDown(s, 'H', true), TMsgKeyAction::Recorded);
    EXPECT_EQ(s.Result, IDHELP);
    EXPECT_EQ(MsgKeyDown(s, 'J', true), TMsgKeyAction::Recorded);
    EXPECT_EQ(MsgKeyDown(s, VK_ESCAPE, false), TMsgKeyAction::Close);
    EXPECT_EQ(s.Result, IDCANCEL);
}

TEST(MsgKeys, AltLettersWorkOnlyForShownButtons) {
    // Result of each Alt letter per layout; 0 means the key does nothing there.
    const char letters[] = {'A', 'S', 'R', 'U', 'I', 'O', 'Y', 'K', 'N', 'G', 'H', 'J', 'C'};
    // Each shown button answers to two letters: A/S for Abort, R/U for Retry, I/O for Ignore, Y/K
    // for Yes, N/G for No, and H/J for Help. The numbers are the Win32 result codes, with 9 being
    // IDHELP. Ok and Cancel get no Alt letter here, and a letter whose button is absent, such as R
    // in YesNo, does nothing.
    const struct { unsigned style; int results[13]; } cases[] = {
        {MB_OK, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {MB_OK | MB_HELP, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0}},
        {MB_OKCANCEL, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {MB_ABORTRETRYIGNORE, {3, 3, 4, 4, 5, 5, 0, 0, 0, 0, 0, 0, 0}},
        {MB_YESNOCANCEL | MB_RIGHT, {0, 0, 0, 0, 0, 0, 6, 6, 7, 7, 0, 0, 0}},
        {MB_YESNO, {0, 0, 0, 0, 0, 0, 6, 6, 7, 7, 0, 0, 0}},
        {MB_RETRYCANCEL, {0, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < sizeof letters; ++i) {
            // A fresh state for every letter keeps a recorded Help result from one letter out of
            // the next letter's check.
            auto s = Start(c.style);
            const auto action = MsgKeyDown(s, letters[i], true);
            SCOPED_TRACE(std::string(1, letters[i]) + " style " + std::to_string(c.style));
            EXPECT_EQ(s.Result, c.results[i]);
            const auto expected = c.results[i] == 0   ? TMsgKeyAction::None
                                  : c.results[i] == 9 ? TMsgKeyAction::Recorded
                                                      : TMsgKeyAction::Close;
            EXPECT_EQ(action, expected);
            // Without Alt a letter does nothing.
            auto plain = Start(c.style);
            EXPECT_EQ(MsgKeyDown(plain, letters[i], false), TMsgKeyAction::None);
        }
}

TEST(MsgKeys, ArabicLettersMapToTheKeysThatTypeThem) {
    // LatinKeyOf maps each Arabic letter to the Latin key that types it, so Alt with an Arabic
    // letter reaches the same entry of the key table. A Latin letter or a punctuation mark has no
    // mapping and gives 0.
    const std::pair<char16_t, int> cases[] = {
        {u'س', 'S'}, {u'ع', 'U'}, {u'خ', 'O'}, {u'ن', 'K'}, {u'ل', 'G'}, {u'ت', 'J'},
        {u'ش', 'A'}, {u'ق', 'R'}, {u'ه', 'I'}, {u'غ', 'Y'}, {u'ى', 'N'}, {u'ا', 'H'},
        {u'x', 0}, {u'؟', 0},
    };
    for (const auto& [ch, key] : cases) EXPECT_EQ(LatinKeyOf(ch), key) << int(ch);
}

}  // namespace
