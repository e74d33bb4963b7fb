// Layout arithmetic of the message window: layouts, icons, captions, text splitting, the
// width and height rules and the button row.
#include "msgbox/MsgLayout.h"

#include <gtest/gtest.h>

using namespace msgbox;
using B = TMsgButton;

namespace {

// One row of the button-type table. It holds the layout kind, the visual order of the buttons both
// plain and with MB_RIGHT, the result of each keyboard position, and the result of the close
// image.
struct LayoutCase {
    unsigned type;
    TMsgLayoutKind kind;
    std::vector<B> plain, mirrored;
    std::vector<int> results;  // of keyboard positions 1..n
    int close;                 // result of the close image
};

TEST(MsgLayout, ButtonTypesGiveTheirLayoutsOrdersAndResults) {
    // The close image answers IDCANCEL everywhere except the Yes/No layouts, which have no Cancel
    // and answer IDNO.
    const LayoutCase cases[] = {
        {MB_OK, TMsgLayoutKind::Ok, {B::Ok}, {B::Ok}, {IDOK}, IDCANCEL},
        {MB_OKCANCEL, TMsgLayoutKind::OkCancel, {B::Ok, B::Cancel}, {B::Cancel, B::Ok}, {IDOK, IDCANCEL},
         IDCANCEL},
        {MB_ABORTRETRYIGNORE, TMsgLayoutKind::AbortRetryIgnore, {B::Abort, B::Retry, B::Ignore},
         {B::Ignore, B::Retry, B::Abort}, {IDABORT, IDRETRY, IDIGNORE}, IDCANCEL},
        {MB_YESNOCANCEL, TMsgLayoutKind::YesNoCancel, {B::Yes, B::No, B::Cancel}, {B::Cancel, B::No, B::Yes},
         {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO, TMsgLayoutKind::YesNo, {B::Yes, B::No}, {B::No, B::Yes}, {IDYES, IDNO}, IDNO},
        {MB_RETRYCANCEL, TMsgLayoutKind::RetryCancel, {B::Retry, B::Cancel}, {B::Cancel, B::Retry},
         {IDRETRY, IDCANCEL}, IDCANCEL},
        // The two type values past the named ones.
        {MB_RETRYCANCEL + 1, TMsgLayoutKind::YesNo, {B::Yes, B::No}, {B::No, B::Yes}, {IDYES, IDNO}, IDNO},
        {MB_TYPEMASK, TMsgLayoutKind::RetryCancel, {B::Retry, B::Cancel}, {B::Cancel, B::Retry},
         {IDRETRY, IDCANCEL}, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Icon and other bits must not change the layout.
        const unsigned style = c.type | MB_ICONQUESTION | MB_DEFBUTTON2;
        EXPECT_EQ(LayoutKind(style), c.kind);
        EXPECT_EQ(VisualButtons(style), c.plain);
        EXPECT_EQ(VisualButtons(style | MB_RIGHT), c.mirrored);
        for (size_t i = 0; i < c.results.size(); ++i) {
            // PositionResult takes the style, a 1-based position and the current result. It
            // returns the current result for any position that holds no button.
            EXPECT_EQ(PositionResult(style, int(i) + 1, 0), c.results[i]);
            // Mirroring moves the buttons, not the keyboard order.
            EXPECT_EQ(PositionResult(style | MB_RIGHT, int(i) + 1, 0), c.results[i]);
        }
        // CloseResult and ClickResult on btClose must agree, since both describe ending the window
        // through the close image.
        EXPECT_EQ(CloseResult(c.type), c.close);
        EXPECT_EQ(ClickResult(u"btClose", c.type), c.close);
        // MB_HELP adds one keyboard position for the Help image; YesNoCancel|Help, for example,
        // has 4 positions.
        EXPECT_EQ(KeyboardCount(c.type), int(c.plain.size()));
        EXPECT_EQ(KeyboardCount(c.type | MB_HELP), int(c.plain.size()) + 1);
        EXPECT_EQ(EscapeCancels(c.type), (c.type & 1) != 0);
    }
}

// Position n+1 is Help only when MB_HELP is set. Past that position, without Help, or at position
// 0, the passed result comes back unchanged, so a choice already recorded is kept.
TEST(MsgLayout, PositionsPastTheButtonsGiveHelpOrKeepTheResult) {
    EXPECT_EQ(PositionResult(MB_OK | MB_HELP, 2, 0), IDHELP);
    EXPECT_EQ(PositionResult(MB_OK, 2, 0), 0);
    EXPECT_EQ(PositionResult(MB_OK | MB_HELP, 3, 9), 9);
    EXPECT_EQ(PositionResult(MB_YESNO, 0, 5), 5);
}

// ClickResult maps the clicked control's object name to a result. A control that is not a choice,
// such as imgIcon, gives 0.
TEST(MsgLayout, ClickResultFollowsTheControlName) {
    const std::pair<std::u16string, int> names[] = {
        {u"btOk", IDOK}, {u"btCancel", IDCANCEL}, {u"btAbort", IDABORT}, {u"btRetry", IDRETRY},
        {u"btIgnore", IDIGNORE}, {u"btYes", IDYES}, {u"btNo", IDNO}, {u"imgHelp", IDHELP}, {u"imgIcon", 0}};
    for (const auto& [name, result] : names) EXPECT_EQ(ClickResult(name, MB_OK), result);
}

// The icon bits are tested in the order Information, Warning, Question, Stop, and the first bit
// that is set wins, so Information plus Warning shows Information. Type, MB_RIGHT and MB_HELP bits
// alone give no icon.
TEST(MsgLayout, IconBitsAreTestedInOrder) {
    const std::pair<unsigned, TMsgIcon> cases[] = {
        {MB_OK, TMsgIcon::None},
        {MB_ICONINFORMATION, TMsgIcon::Information},
        {MB_ICONINFORMATION | MB_ICONWARNING, TMsgIcon::Information},
        {MB_ICONWARNING, TMsgIcon::Warning},
        {MB_ICONQUESTION, TMsgIcon::Question},
        {MB_ICONSTOP, TMsgIcon::Stop},
        {MB_YESNOCANCEL | MB_RIGHT | MB_HELP, TMsgIcon::None},
    };
    for (const auto& [style, icon] : cases) EXPECT_EQ(IconKind(style), icon) << style;
}

// The default-button bits give positions 1 to 4 whatever the button count. DEFBUTTON4 on a
// three-button layout starts on position 4, which is past the buttons.
TEST(MsgLayout, DefaultButtonBitsChooseTheStartingPosition) {
    EXPECT_EQ(StartPosition(MB_YESNOCANCEL), 1);
    EXPECT_EQ(StartPosition(MB_YESNOCANCEL | MB_DEFBUTTON2), 2);
    EXPECT_EQ(StartPosition(MB_YESNOCANCEL | MB_DEFBUTTON3), 3);
    EXPECT_EQ(StartPosition(MB_YESNOCANCEL | MB_DEFBUTTON4), 4);
}

// Captions keep the & markers of their accelerator letters. Ok and Cancel carry none in either
// language.
TEST(MsgLayout, CaptionsFollowTheLanguage) {
    EXPECT_EQ(ButtonCaption(B::Ok, false), u"Ok");
    EXPECT_EQ(ButtonCaption(B::Ok, true), u"موافق");
    EXPECT_EQ(ButtonCaption(B::Cancel, true), u"إلغاء الأمر");
    EXPECT_EQ(ButtonCaption(B::Abort, true), u"ان&سحاب");
    EXPECT_EQ(ButtonCaption(B::Retry, true), u"إ&عادة");
    EXPECT_EQ(ButtonCaption(B::Ignore, true), u"ت&خطّي");
    EXPECT_EQ(ButtonCaption(B::Yes, false), u"&Yes");
    EXPECT_EQ(ButtonCaption(B::Yes, true), u"&نعم");
    EXPECT_EQ(ButtonCaption(B::No, true), u"&لا");
}

// Only the first bar splits. Later bars stay in the body, text without a bar is all title, and
// spaces next to the bar are kept.
TEST(MsgLayout, MessageSplitsAtTheFirstBar) {
    const struct { std::u16string text, title, body; } cases[] = {
        {u"plain", u"plain", u""},
        {u"Cannot find text: 'x'| Start from the beginning?", u"Cannot find text: 'x'",
         u" Start from the beginning?"},
        {u"|body only", u"", u"body only"},
        {u"a|b|c", u"a", u"b|c"},
        {u"", u"", u""},
        {u"title|", u"title", u""},
    };
    for (const auto& c : cases) {
        const auto parts = SplitMessage(c.text);
        EXPECT_EQ(parts.Title, c.title);
        EXPECT_EQ(parts.Body, c.body);
    }
}

// CR, LF and the CRLF pair each end one line. A trailing break adds no empty line, but an empty
// line between two breaks is kept, and a lone "\n" yields one empty line.
TEST(MsgLayout, LinesBreakAtCrLfAndCrLf) {
    using L = std::vector<std::u16string>;
    EXPECT_EQ(SplitLines(u""), L{});
    EXPECT_EQ(SplitLines(u"one"), L{u"one"});
    EXPECT_EQ(SplitLines(u"a\rb\nc\r\nd"), (L{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(SplitLines(u"a\n\nb"), (L{u"a", u"", u"b"}));
    EXPECT_EQ(SplitLines(u"a\r\n"), L{u"a"});
    EXPECT_EQ(SplitLines(u"\n"), L{u""});
}

// Captions split at the ASCII comma and at the Arabic comma, with spaces trimmed. A trailing empty
// item is dropped, while empty items before it are kept, as ",x" and "x, ," show.
TEST(MsgLayout, ButtonCaptionListSplitsAtBothCommas) {
    using L = std::vector<std::u16string>;
    EXPECT_EQ(SplitButtonCaptions(u""), L{});
    EXPECT_EQ(SplitButtonCaptions(u" Go , Stop ،Later "), (L{u"Go", u"Stop", u"Later"}));
    EXPECT_EQ(SplitButtonCaptions(u",x"), (L{u"", u"x"}));
    EXPECT_EQ(SplitButtonCaptions(u"x,"), L{u"x"});
    EXPECT_EQ(SplitButtonCaptions(u"x, ,"), (L{u"x", u""}));
}

// At 10 pixels per character, the width is the widest line of title and body plus 160: "abc" gives
// 30 + 160 = 190, and the 23-character body line gives 230 + 160. An empty text or a bare "|" has
// no lines and gets 10, while "\n" has one empty line and gets 0 + 160.
TEST(MsgLayout, WidthIsTheWidestLinePlus160) {
    const auto tenPerChar = [](std::u16string_view s) { return int(s.size()) * 10; };
    const struct { std::u16string text; int width; } cases[] = {
        {u"", 10},
        {u"|", 10},
        {u"abc", 190},
        {u"short|a much longer body line\nx", 160 + 230},
        {u"a longer title|x\ny", 160 + 140},
        {u"\n", 160},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageWidth(SplitMessage(c.text), tenPerChar), c.width);
}

// Text drawn from x = 55 with a 20-pixel right margin needs 55 + w + 20 pixels. The width is
// raised to that only when it exceeds the current width, so 226 needs 301 and 500 needs 575.
TEST(MsgLayout, WidthGrowsOnlyWhenTheDrawnTextWouldNotFit) {
    EXPECT_EQ(WidenForDrawnText(300, 0), 300);
    EXPECT_EQ(WidenForDrawnText(300, 225), 300);  // 55 + 225 + 20 fits exactly
    EXPECT_EQ(WidenForDrawnText(300, 226), 301);
    EXPECT_EQ(WidenForDrawnText(10, 500), 575);
}

// The title starts at 38. The body starts at 35 when there is no title, otherwise 12 below the
// title's end. For title 60 and body 51 without an icon, the title runs from 38 to 98, the body
// from 110 to 161, and Bottom is 166; a lone 20-pixel title gives 75. Bottom is never below 90
// with an icon or 70 without.
TEST(MsgLayout, TextBlockPlacesPartsAndEndsAtTheLeastHeight) {
    const struct {
        bool title; int titleH; bool body; int bodyH; bool icon;
        int titleTop, bodyTop, bottom;
    } cases[] = {
        {true, 20, false, 0, true, 38, 0, 90},     // one short line with an icon
        {false, 0, false, 0, true, 0, 0, 90},      // empty text with an icon
        {false, 0, false, 0, false, 0, 0, 70},     // empty text without an icon
        {true, 20, false, 0, false, 38, 0, 75},
        {true, 20, true, 17, true, 38, 70, 92},
        {false, 0, true, 17, true, 0, 35, 90},     // "|body" starts the body at 35
        {false, 0, true, 85, false, 0, 35, 125},
        {true, 60, true, 51, false, 38, 110, 166},
    };
    for (const auto& c : cases) {
        const auto b = LayoutTextBlock(400, 151, c.title, c.titleH, c.body, c.bodyH, c.icon);
        EXPECT_EQ(b.Bottom, c.bottom);
        if (c.title) {
            EXPECT_EQ(b.Title, Rect(55, c.titleTop, 380, 151));
        }
        if (c.body) {
            EXPECT_EQ(b.Body, Rect(55, c.bodyTop, 380, 151));
        }
        if (c.title && c.body) {
            EXPECT_EQ(b.Body.Top - (b.Title.Top + c.titleH), 12);
        }
    }
    // WindowHeight adds 50 to the bottom of the text block, so 90 gives 140.
    EXPECT_EQ(WindowHeight(90), 140);
    EXPECT_EQ(WindowHeight(70), 120);
}

// Buttons step 80 pixels apart and the row is centred; two buttons in 301 start at 73 and 153. A
// window too narrow for its buttons widens to 95, 195 or 295 for one, two or three buttons. The
// row's top is 15 below the text block.
TEST(MsgLayout, ButtonRowIsCentredWithGapsAndWidensTheWindow) {
    const struct { int width, count, bottom, newWidth; std::vector<int> lefts; } cases[] = {
        {10, 1, 90, 95, {10}},
        {300, 1, 90, 300, {112}},
        {10, 2, 90, 195, {20, 100}},
        {301, 2, 90, 301, {73, 153}},
        {10, 3, 70, 295, {30, 110, 190}},
        {500, 3, 70, 500, {132, 212, 292}},
    };
    for (const auto& c : cases) {
        const auto row = ArrangeButtonRow(c.width, c.count, c.bottom);
        EXPECT_EQ(row.Width, c.newWidth);
        EXPECT_EQ(row.Lefts, c.lefts);
        EXPECT_EQ(row.Top, c.bottom + 15);
        // Buttons end 10 pixels above the window's lower edge.
        EXPECT_EQ(WindowHeight(c.bottom) - (row.Top + kButtonHeight), 10);
    }
}

// CapToScreen limits a size to the screen size, and a screen size of 0 leaves it uncapped.
// ButtonRowTop keeps the usual top while it fits; otherwise it lifts the row so that it still ends
// 35 above the capped height, which gives 565 for 600.
TEST(MsgLayout, AWindowTooLargeForTheScreenIsCutWithItsButtonsInside) {
    EXPECT_EQ(CapToScreen(500, 800), 500);
    EXPECT_EQ(CapToScreen(5000, 800), 800);
    EXPECT_EQ(CapToScreen(5000, 0), 5000);
    EXPECT_EQ(ButtonRowTop(105, 140), 105);   // the usual 10 pixels below the buttons
    EXPECT_EQ(ButtonRowTop(9000, 600), 565);
}

// A position that fits is kept, including 600 + 200 ending exactly at 800. A window past the far
// edge is moved to end 5 pixels inside (700 gives 595). One larger than the screen, or starting
// before the near edge, starts at 5.
TEST(MsgLayout, PlacementKeepsTheWindowOnTheScreen) {
    const struct { int pos, size, screen, expected; } cases[] = {
        {100, 200, 800, 100},
        {700, 200, 800, 595},
        {600, 200, 800, 600},
        {50, 900, 800, 5},
        {-20, 100, 800, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(ClampToScreen(c.pos, c.size, c.screen), c.expected);
}

}  // namespace
