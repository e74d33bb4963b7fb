#pragma once
// Text and geometry helpers of the in-house controls. Standard library only, so the
// filters and the layout arithmetic are unit-testable without a GUI.
#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

// Which input filters an edit control runs after every change.
struct TInputFilterOptions {
    bool NoKashida = false;
    bool NoSpace = false;
    bool NumbersOnly = false;
    double MaxNumber = 0;  // 0 or less: no upper limit
    double MinNumber = 0;  // kept for the application; no filter reads it
};

// True for Hebrew letters, Arabic and Syriac punctuation (U+05D0..U+070D).
bool IsRightToLeftChar(char16_t c);
// Whether the first character that is not a neutral sign is right-to-left.
bool TextStartsRightToLeft(std::u16string_view text);

// Removes characters up to U+0020 at both ends.
std::u16string TrimText(std::u16string_view text);
// Trims and reduces every run of spaces to one space.
std::u16string RemoveDoubleSpaces(std::u16string_view text);
// Trims and deletes every Arabic tatweel (U+0640).
std::u16string RemoveKashida(std::u16string_view text);
// Trims, deletes tatweels and reduces runs of spaces to one, in one pass.
std::u16string RemoveKashidaAndDoubleSpaces(std::u16string_view text);

// Reads a number written with digits, an optional leading '-' and one decimal separator;
// false when the text is not such a number.
bool TryParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator, double& value);
// The shortest general decimal form of a number (15 significant digits at most).
std::u16string FormatLocaleNumber(double value, char16_t decimalSeparator);
// Rounds to the nearest integer with halves to even, clamped to the 32-bit range.
std::int32_t RoundHalfEven32(double value);

// Keeps a leading '-', the first '.', and digits; then enforces MaxNumber.
std::u16string FilterNumber(std::u16string_view text, const TInputFilterOptions& options,
                            char16_t decimalSeparator = u'.');
// The filters an edit control runs after a change; keeps one typed trailing space.
std::u16string ApplyInputFilters(std::u16string_view text, const TInputFilterOptions& options,
                                 char16_t decimalSeparator = u'.');
// The text as a quoted SQL string literal; special characters become CHAR(n) terms.
// A pure text function: nothing in the program runs SQL.
std::u16string QuoteSQLText(std::u16string_view text);

// Scale that brings extent to target (an extent below 1 counts as 1), single precision.
float FitScale(int extent, int target);
// The largest rectangle with picture's proportions that fits bounds, centred in it.
TRect FitRect(const TRect& bounds, const TRect& picture);

// How a picture is placed on a panel of the given size.
struct TPicturePlacement {
    bool Stretch = false;
    bool Centered = false;
    bool Adjusted = false;
};
TRect PictureRectFor(int width, int height, int pictureWidth, int pictureHeight,
                     const TPicturePlacement& placement);

// Moves each channel of an RGB colour percent % of the way to 255 (system colours
// must be resolved by the caller first).
TColor LightenColorRGB(TColor rgb, int percent);
// Colour of row y of a vertical gradient of the given height from top to bottom.
TColor GradientRowColor(TColor topRgb, TColor bottomRgb, int height, int y);
