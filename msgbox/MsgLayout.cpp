/*
 * Window calculations worked from the style bits and measured text sizes, without widgets.
 * LayoutKind decodes the button set, and LogicalButtons, VisualButtons, KeyboardCount,
 * PositionResult and ClickResult all derive from it, so keyboard order, drawn order and result
 * codes agree. The text helpers split the message and the caption list. MessageWidth,
 * LayoutTextBlock, ArrangeButtonRow and the screen helpers then turn measured sizes into window
 * and control geometry, in that order.
 */
#include "msgbox/MsgLayout.h"

#include <algorithm>

namespace msgbox {

TMsgLayoutKind LayoutKind(unsigned style) {
    // The order of the tests decides the unnamed types 6 and 7.
    const unsigned type = style & MB_TYPEMASK;
    // Tests run from more bits to fewer, so type 7 matches RetryCancel first, while type 6 fails
    // the 5 and 3 tests and lands on YesNo.
    if ((type & 5) == 5) return TMsgLayoutKind::RetryCancel;
    if ((type & 3) == 3) return TMsgLayoutKind::YesNoCancel;
    if (type & 4) return TMsgLayoutKind::YesNo;
    if (type & 2) return TMsgLayoutKind::AbortRetryIgnore;
    if (type & 1) return TMsgLayoutKind::OkCancel;
    return TMsgLayoutKind::Ok;
}

std::vector<TMsgButton> LogicalButtons(TMsgLayoutKind kind) {
    using B = TMsgButton;
    switch (kind) {
    case TMsgLayoutKind::RetryCancel: return {B::Retry, B::Cancel};
    case TMsgLayoutKind::YesNoCancel: return {B::Yes, B::No, B::Cancel};
    case TMsgLayoutKind::YesNo: return {B::Yes, B::No};
    case TMsgLayoutKind::AbortRetryIgnore: return {B::Abort, B::Retry, B::Ignore};
    case TMsgLayoutKind::OkCancel: return {B::Ok, B::Cancel};
    case TMsgLayoutKind::Ok: break;
    }
    return {B::Ok};
}

std::vector<TMsgButton> VisualButtons(unsigned style) {
    auto buttons = LogicalButtons(LayoutKind(style));
    // Only the drawn order changes; keyboard position 1 stays the first logical button even when
    // it is drawn on the right.
    if (style & MB_RIGHT) std::reverse(buttons.begin(), buttons.end());
    return buttons;
}

// Rebuilds the list on each call; LogicalButtons never gives more than three buttons.
bool LayoutShows(unsigned style, TMsgButton button) {
    const auto buttons = LogicalButtons(LayoutKind(style));
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

int ButtonResult(TMsgButton button) {
    switch (button) {
    case TMsgButton::Ok: return IDOK;
    case TMsgButton::Cancel: return IDCANCEL;
    case TMsgButton::Abort: return IDABORT;
    case TMsgButton::Retry: return IDRETRY;
    case TMsgButton::Ignore: return IDIGNORE;
    case TMsgButton::Yes: return IDYES;
    case TMsgButton::No: return IDNO;
    }
    return 0;
}

std::u16string ButtonName(TMsgButton button) {
    switch (button) {
    case TMsgButton::Ok: return u"btOk";
    case TMsgButton::Cancel: return u"btCancel";
    case TMsgButton::Abort: return u"btAbort";
    case TMsgButton::Retry: return u"btRetry";
    case TMsgButton::Ignore: return u"btIgnore";
    case TMsgButton::Yes: return u"btYes";
    case TMsgButton::No: return u"btNo";
    }
    return {};
}

std::u16string ButtonCaption(TMsgButton button, bool arabic) {
    switch (button) {
    case TMsgButton::Ok: return arabic ? u"موافق" : u"Ok";
    case TMsgButton::Cancel: return arabic ? u"إلغاء الأمر" : u"Cancel";
    case TMsgButton::Abort: return arabic ? u"ان&سحاب" : u"&Abort";
    case TMsgButton::Retry: return arabic ? u"إ&عادة" : u"&Retry";
    case TMsgButton::Ignore: return arabic ? u"ت&خطّي" : u"&Ignore";
    case TMsgButton::Yes: return arabic ? u"&نعم" : u"&Yes";
    case TMsgButton::No: return arabic ? u"&لا" : u"&No";
    }
    return {};
}

TMsgIcon IconKind(unsigned style) {
    // Warning needs every bit of its mask, the others any one bit; the first test that passes
    // wins.
    if (style & MB_ICONINFORMATION) return TMsgIcon::Information;
    if ((style & MB_ICONWARNING) == MB_ICONWARNING) return TMsgIcon::Warning;
    if (style & MB_ICONQUESTION) return TMsgIcon::Question;
    if (style & MB_ICONSTOP) return TMsgIcon::Stop;
    return TMsgIcon::None;
}

int KeyboardCount(unsigned style) {
    // Example: YesNoCancel with MB_HELP gives 3 + 1 = 4 positions, Help being the last.
    return int(LogicalButtons(LayoutKind(style)).size()) + ((style & MB_HELP) ? 1 : 0);
}

int StartPosition(unsigned style) {
    // Both default bits set give 1 + 1 + 2 = 4, the position after three buttons, which holds Help
    // only with MB_HELP.
    return 1 + ((style & MB_DEFBUTTON2) ? 1 : 0) + ((style & MB_DEFBUTTON3) ? 2 : 0);
}

int PositionResult(unsigned style, int position, int current) {
    const auto buttons = LogicalButtons(LayoutKind(style));
    const int n = int(buttons.size());
    // Example: YesNoCancel, position 2 gives IDNO; with MB_HELP position 4 gives IDHELP; without
    // it position 4 returns current unchanged.
    if (position >= 1 && position <= n) return ButtonResult(buttons[size_t(position - 1)]);
    if (position == n + 1 && (style & MB_HELP)) return IDHELP;
    return current;
}

int CloseResult(unsigned style) {
    // YesNo has no Cancel button, so closing the window answers No there.
    return LayoutKind(style) == TMsgLayoutKind::YesNo ? IDNO : IDCANCEL;
}

int ClickResult(std::u16string_view name, unsigned style) {
    for (auto b : {TMsgButton::Ok, TMsgButton::Cancel, TMsgButton::Abort, TMsgButton::Retry,
                   TMsgButton::Ignore, TMsgButton::Yes, TMsgButton::No})
        if (name == ButtonName(b)) return ButtonResult(b);
    // The Help and close images are checked after the buttons; any other name gives 0.
    if (name == u"imgHelp") return IDHELP;
    if (name == u"btClose") return CloseResult(style);
    return 0;
}

// Tests the style's lowest bit directly rather than going through LayoutKind.
bool EscapeCancels(unsigned style) { return (style & 1) != 0; }

TMessageParts SplitMessage(std::u16string_view text) {
    const auto bar = text.find(u'|');
    // Only the first bar splits, so later bars stay in the body.
    if (bar == std::u16string_view::npos) return {std::u16string(text), {}};
    return {std::u16string(text.substr(0, bar)), std::u16string(text.substr(bar + 1))};
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one break: "a\r\nb" gives "a" and "b", with no empty line between them.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A final line break does not open another, empty line.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

namespace {
std::u16string Trimmed(std::u16string_view s) {
    // Every code unit up to the space, control characters included, counts as blank.
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return std::u16string(s.substr(b, e - b));
}
}  // namespace

std::vector<std::u16string> SplitButtonCaptions(std::u16string_view text) {
    std::vector<std::u16string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u',' && text[i] != u'\u060C') continue;
        // Empty pieces between commas are kept: "a,,b" gives a, an empty piece and b.
        pieces.push_back(Trimmed(text.substr(start, i - start)));
        start = i + 1;
    }
    auto last = Trimmed(text.substr(std::min(start, text.size())));
    // Only a final empty piece is dropped: "Yes, No," gives two pieces.
    if (!last.empty()) pieces.push_back(std::move(last));
    return pieces;
}

int MessageWidth(const TMessageParts& parts,
                 const std::function<int(std::u16string_view)>& lineWidth) {
    int width = 10;
    for (const auto* part : {&parts.Title, &parts.Body})
        for (const auto& line : SplitLines(*part)) {
            const int w = lineWidth(line);
            if (w > width - 160) width = w + 160;
        }
    return width;
}

int WidenForDrawnText(int width, int widestDrawnLine) {
    if (widestDrawnLine <= 0) return width;
    return std::max(width, widestDrawnLine + kTextLeft + kTextRightMargin);
}

TTextBlock LayoutTextBlock(int width, int height, bool hasTitle, int titleHeight, bool hasBody,
                           int bodyHeight, bool hasIcon) {
    TTextBlock block;
    // Example: a title 20 high and a body 40 high put the title top at 38 and the body top at 55 +
    // 15 = 70, with Bottom 95 + 20 = 115.
    int y = 20;
    if (hasTitle) {
        // The rectangles reach down to the full height passed in, not to the text's own height.
        block.Title = Rect(kTextLeft, y + 18, width - kTextRightMargin, height);
        y += titleHeight + 15;
    }
    if (hasBody) {
        block.Body = Rect(kTextLeft, y + 15, width - kTextRightMargin, height);
        y += bodyHeight;
    }
    y += 20;
    // Short text still gives a block bottom of at least 90 with an icon and 70 without.
    const int least = hasIcon ? 90 : 70;
    block.Bottom = std::max(y, least);
    return block;
}

TButtonRow ArrangeButtonRow(int width, int count, int bottom, int buttonWidth) {
    TButtonRow row;
    row.Top = bottom + 15;
    row.Width = width;
    if (count <= 0) return row;
    // Example: 3 buttons 75 wide need 3 × 100 − 5 = 295; a 200-wide window widens to 295, and the
    // lefts come out (295 − 225 − 10) / 2 = 30, then 110 and 190.
    const int least = count * (buttonWidth + 25) - 5;
    if (row.Width < least) row.Width = least;
    int left = (row.Width - count * buttonWidth - kButtonGap * (count - 1)) / 2;
    for (int i = 0; i < count; ++i, left += buttonWidth + kButtonGap) row.Lefts.push_back(left);
    return row;
}

int CapToScreen(int size, int screenSize) {
    return screenSize > 0 ? std::min(size, screenSize) : size;
}

int ButtonRowTop(int rowTop, int windowHeight) {
    // Uncut, WindowHeight(bottom) − 35 equals bottom + 15, the row's own top, so the row moves up
    // only when the height was capped.
    return std::min(rowTop, windowHeight - kButtonHeight - 10);
}

int ClampToScreen(int pos, int size, int screenSize) {
    // Example: pos 1900 and size 300 on a 1920 screen move to 1615; a window larger than the
    // screen goes to 5.
    if (pos + size > screenSize) pos = screenSize - size - 5;
    if (pos < 0) pos = 5;
    return pos;
}

}  // namespace msgbox
