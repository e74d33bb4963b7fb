/*
 * Integer colour shading and the row-height rule, every fraction rounded by RoundHalfEven so that
 * an exact half goes to the even neighbour.
 */
#include "grid/GridShades.h"

namespace {
int Clamp255(long long v) { return v < 0 ? 0 : (v > 255 ? 255 : int(v)); }
}

int RoundHalfEven(long long num, long long den) {
    long long q = num / den, r = num % den;
    // Turns truncation into floor so r lies in 0..den-1: -5/2 gives q -3, r 1, then rounds to -2.
    if (r < 0) { r += den; --q; }  // floor division
    long long twice = 2 * r;
    if (twice > den || (twice == den && (q & 1))) ++q;
    return int(q);
}

TColor LightenRGB(TColor rgb, int percent) {
    if (percent > 100) percent = 100;
    // Example: channel 200 at 50 percent adds 27.5, rounded to 28, giving 228.
    auto ch = [percent](int c) { return Clamp255(c + RoundHalfEven((255LL - c) * percent, 100)); };
    return RGB(ch(GetRValue(rgb)), ch(GetGValue(rgb)), ch(GetBValue(rgb)));
}

TColor DarkenRGB(TColor rgb, int amount) {
    return RGB(Clamp255(GetRValue(rgb) - amount), Clamp255(GetGValue(rgb) - amount + 2),
               Clamp255(GetBValue(rgb) - amount));
}

int RequiredRowHeight(int defaultHeight, int measuredHeight, int fontPoints) {
    if (measuredHeight <= defaultHeight) return defaultHeight;
    return measuredHeight + RoundHalfEven(3LL * fontPoints, 2);
}
