#pragma once
// Colour arithmetic of the grid's header shades and the row-height rule; RGB input only
// (system colours are resolved by the caller first). Standard library only.
#include "platform/Types.h"

// Each channel moves Percent (at most 100) of the way to 255, halves to even.
TColor LightenRGB(TColor rgb, int percent);
// Red and blue lose Amount, green Amount - 2; clamped to 0..255.
TColor DarkenRGB(TColor rgb, int amount);
// Integer nearest to num / den (den > 0), an exact half going to the even neighbour.
int RoundHalfEven(long long num, long long den);
// Row height a cell asks for: the default when the measured text fits, else the text
// height plus 1.5 times the font size in points.
int RequiredRowHeight(int defaultHeight, int measuredHeight, int fontPoints);
