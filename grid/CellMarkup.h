#pragma once
// Inline cell tags ("<b>", "<f_color clRed>", ...): finding, removing and reading them.
// Standard library only; the grid's drawing code applies the result to its canvas.
#include "platform/Types.h"
#include <optional>
#include <string>
#include <string_view>

// The frame a cell's tags ask for.
struct CellFrame {
    bool Visible = false;
    TColor Color = 0;
    int Width = 0;
};

// Everything the tags of one cell ask for; the drawing applies it in one go.
struct TCellMarkup {
    bool Bold = false, Italic = false;
    std::optional<int> FontSize;            // points, already clamped to 4..120
    std::optional<TColor> FontColor;
    std::optional<std::u16string> FontName;  // never empty
    CellFrame Frame;
    std::optional<TColor> BackColor;        // fill of the whole cell before its text
    unsigned Flags = 0;                     // DT_ flags the tags add
};

// Removes the first occurrence of each tag from text and returns what they ask for.
// A colour that cannot be read is removed like any tag but has no effect.
TCellMarkup ParseCellMarkup(std::u16string& text);
// The same walk over a read-only text; only the first maxChars characters of the result are
// put together in shown (cut tells whether more followed), so huge cells are never copied.
TCellMarkup ParseCellMarkupPrefix(std::u16string_view text, size_t maxChars, std::u16string& shown,
                                  bool& cut);
// text without the tags ParseCellMarkup would remove; never fails.
std::u16string StripCellMarkup(std::u16string text);
// A colour name of the table or an integer ("$FF", "0x..", "-16777201"); empty when unreadable.
std::optional<TColor> MarkupColor(std::u16string_view argument);
// The first run of digits read as a decimal number; 0 when there is none or it is too long.
int MarkupNumber(std::u16string_view stretch);
