#pragma once
// Layout arithmetic of the message window: which buttons and icon a style asks for, their
// captions, how the text splits, and where everything goes. No GUI here, so it is unit-tested.
#include "msgbox/MsgConsts.h"
#include "platform/Types.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace msgbox {

enum class TMsgButton { Ok, Cancel, Abort, Retry, Ignore, Yes, No };
enum class TMsgLayoutKind { RetryCancel, YesNoCancel, YesNo, AbortRetryIgnore, OkCancel, Ok };
enum class TMsgIcon { None, Information, Warning, Question, Stop };

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 5;
constexpr int kTextLeft = 55;
constexpr int kTextRightMargin = 20;
constexpr int kIconLeft = 8, kIconTop = 35, kIconBox = 40;
constexpr int kHelpLeft = 4;
constexpr TColor kTitleColor = RGB(10, 89, 177);
constexpr TColor kCaptionColor = RGB(128, 128, 128);
constexpr TColor kFrameColor = RGB(192, 192, 192);
constexpr TColor kCloseHoverColor = RGB(216, 5, 5);

TMsgLayoutKind LayoutKind(unsigned style);
// Buttons in keyboard order (the unmirrored left-to-right order).
std::vector<TMsgButton> LogicalButtons(TMsgLayoutKind kind);
// Buttons as shown left to right; mirrored with MB_RIGHT.
std::vector<TMsgButton> VisualButtons(unsigned style);
bool LayoutShows(unsigned style, TMsgButton button);
int ButtonResult(TMsgButton button);
// The form's control name of a button ("btOk", ...).
std::u16string ButtonName(TMsgButton button);
// Caption with its "&" accelerator; Arabic when `arabic`.
std::u16string ButtonCaption(TMsgButton button, bool arabic);
TMsgIcon IconKind(unsigned style);

// Keyboard positions: the buttons, then Help with MB_HELP.
int KeyboardCount(unsigned style);
// Starting keyboard position from the default-button bits (1 to 4).
int StartPosition(unsigned style);
// Result of choosing a keyboard position; `current` when the position holds nothing.
int PositionResult(unsigned style, int position, int current);
// Result of clicking the close image: No in the Yes/No layout, Cancel elsewhere.
int CloseResult(unsigned style);
// Result of clicking the control named `name`; 0 for a name that is no choice.
int ClickResult(std::u16string_view name, unsigned style);
// Whether Escape chooses Cancel (the layout has a Cancel button).
bool EscapeCancels(unsigned style);

struct TMessageParts {
    std::u16string Title, Body;
};
// Splits at the first "|": title before, body after; no "|" puts everything in the title.
TMessageParts SplitMessage(std::u16string_view text);
// Lines at CR, LF or CR LF.
std::vector<std::u16string> SplitLines(std::u16string_view text);
// Pieces of a comma (or Arabic comma) separated list, trimmed; a trailing empty piece dropped.
std::vector<std::u16string> SplitButtonCaptions(std::u16string_view text);

// Window width from the widest line of title and body in the measuring font: widest + 160,
// or 10 when both are empty.
int MessageWidth(const TMessageParts& parts,
                 const std::function<int(std::u16string_view)>& lineWidth);

// The width grown, when needed, so the widest line in the fonts the text is drawn in fits
// between the text's left edge and its right margin (the measuring font can be narrower).
int WidenForDrawnText(int width, int widestDrawnLine);

// Geometry of the text block, given the measured heights of the title and body parts
// (a part that is empty is not drawn; pass its height as 0).
struct TTextBlock {
    TRect Title;  // where the title is drawn (empty rect when there is none)
    TRect Body;
    int Bottom = 0;  // bottom of the block; the buttons go 15 below it
};
TTextBlock LayoutTextBlock(int width, int height, bool hasTitle, int titleHeight, bool hasBody,
                           int bodyHeight, bool hasIcon);

struct TButtonRow {
    int Width = 0;            // window width, widened to hold the row
    int Top = 0;              // top of every button
    std::vector<int> Lefts;   // left of each shown button, left to right
};
// Centres `count` buttons with 5-pixel gaps below the text block ending at `bottom`.
TButtonRow ArrangeButtonRow(int width, int count, int bottom, int buttonWidth = kButtonWidth);
// Window height for a text block ending at `bottom`.
constexpr int WindowHeight(int bottom) { return bottom + 50; }

// A window size kept within the screen's (a message too large for it is cut, not the
// screen); a screen size of 0 or less sets no limit.
int CapToScreen(int size, int screenSize);
// The button row's top, raised when the window was cut so the buttons stay inside it.
int ButtonRowTop(int rowTop, int windowHeight);
// Lines longer than this are measured by their start only: they are wider than any screen.
constexpr size_t kMeasuredLineChars = 4096;

// One coordinate of a placed window kept on a screen of `screenSize` with a 5-pixel margin.
int ClampToScreen(int pos, int size, int screenSize);

}  // namespace msgbox
