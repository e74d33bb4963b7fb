/*
 * Pure text, number and layout helpers for the edit, label and panel controls. Typed text goes
 * through ApplyInputFilters, which picks FilterNumber for numeric fields or one of the
 * trim-and-collapse variants built on CollapseTrimmed. FilterNumber in turn round-trips through
 * TryParseLocaleNumber and FormatLocaleNumber to keep values under MaxNumber. PictureRectFor
 * chooses between stretching, centring and FitRect for a panel picture, and the colour helpers
 * compute per-channel blends that the Qt layer paints. No state is shared between calls: every
 * function works only on its arguments.
 */
#include "controls/OrvGeneral.h"
#include "util/MirelUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr char16_t kKashida = kTatweel;

// Signs that do not decide the reading direction of a text.
bool IsNeutralChar(char16_t c) {
    // Only these fourteen ASCII signs are skipped; letters, digits, spaces and every other
    // character decide the direction.
    switch (c) {
    case u'!': case u'#': case u'$': case u'%': case u'(': case u')': case u'*':
    case u'+': case u'-': case u'=': case u'@': case u'[': case u']': case u'^':
        return true;
    default:
        return false;
    }
}

// Characters that QuoteSQLText never writes literally: quotes, wildcards, comment and statement
// separators and comparison signs all become CHAR(n) terms.
bool IsSQLSpecialChar(char16_t c) {
    switch (c) {
    case u'"': case u'%': case u'\'': case u'*': case u',': case u'-': case u';':
    case u'<': case u'=': case u'>':
        return true;
    default:
        return false;
    }
}

// Copies the trimmed text, dropping tatweels and/or repeated spaces on the way.
std::u16string CollapseTrimmed(std::u16string_view text, bool dropKashida, bool collapseSpaces) {
    // Trimming comes first, so leading and trailing whitespace never reaches the loop below.
    const std::u16string trimmed = TrimText(text);
    std::u16string out;
    out.reserve(trimmed.size());
    for (char16_t c : trimmed) {
        if (dropKashida && c == kKashida) continue;
        // The check looks at the output rather than the input, so a tatweel removed between two
        // spaces still lets them merge: a, space, tatweel, space, b becomes "a b".
        if (collapseSpaces && c == u' ' && !out.empty() && out.back() == u' ') continue;
        out.push_back(c);
    }
    // A removed tatweel may have stood before the first space.
    if (collapseSpaces) {
        // npos means only spaces remain, and then the whole string is erased.
        const auto first = out.find_first_not_of(u' ');
        out.erase(0, first == std::u16string::npos ? out.size() : first);
    }
    return out;
}

}  // namespace

bool IsRightToLeftChar(char16_t c) { return c >= 0x05D0 && c <= 0x070D; }

// Empty text, or text made only of neutral signs, counts as left-to-right.
bool TextStartsRightToLeft(std::u16string_view text) {
    for (char16_t c : text) {
        if (!IsNeutralChar(c)) return IsRightToLeftChar(c);
    }
    return false;
}

// Every code unit at or below U+0020 counts as whitespace, including tabs, line breaks and other
// control characters; text made only of those yields an empty string.
std::u16string TrimText(std::u16string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] <= u' ') ++begin;
    while (end > begin && text[end - 1] <= u' ') --end;
    return std::u16string(text.substr(begin, end - begin));
}

std::u16string RemoveDoubleSpaces(std::u16string_view text) {
    return CollapseTrimmed(text, false, true);
}

std::u16string RemoveKashida(std::u16string_view text) {
    return CollapseTrimmed(text, true, false);
}

std::u16string RemoveKashidaAndDoubleSpaces(std::u16string_view text) {
    return CollapseTrimmed(text, true, true);
}

bool TryParseLocaleNumber(std::u16string_view text, char16_t decimalSeparator, double& value) {
    // Rewritten in ASCII with '.' so that the conversion ignores the C locale.
    std::string ascii;
    ascii.reserve(text.size());
    std::size_t i = 0;
    // A leading '+' is accepted and dropped, and only '-' is carried into the ASCII copy, because
    // std::from_chars rejects a leading '+'.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-') ascii.push_back('-');
        ++i;
    }
    bool digits = false, separator = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Only ASCII digits are copied, and the first separator becomes '.'. A second separator or
        // any other character ends the scan, so "1,2,3" with ',' stops at the second ',' and is
        // rejected by the end check below.
        if (IsAsciiDigit(c)) {
            ascii.push_back(char(c));
            digits = true;
        } else if (c == decimalSeparator && !separator) {
            ascii.push_back('.');
            separator = true;
        } else {
            break;
        }
    }
    // A lone sign or separator, such as "-" or ",", has no digit and is not a number.
    if (!digits) return false;
    // An optional exponent may follow the mantissa: 'e' or 'E', an optional sign and at least one
    // digit. "1e" or "1e+" fails here rather than being read as 1.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) exponent.push_back(char(text[j++]));
        const std::size_t firstDigit = j;
        while (j < text.size() && IsAsciiDigit(text[j])) exponent.push_back(char(text[j++]));
        if (j == firstDigit) return false;
        ascii += exponent;
        i = j;
    }
    // Anything left over, such as a trailing space or letter, rejects the whole text.
    if (i != text.size()) return false;
    double parsed = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    // from_chars reports values such as "1e999" as out of range through ec, and the finiteness
    // check keeps infinities out. On every failure value is left untouched.
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// %.15G gives at most 15 significant digits and drops trailing zeros, switching to exponent form
// only for very large or small values. With ',' as separator, 0.5 becomes "0,5", and 1e20 becomes
// "1E20" after the exponent rewrite below.
std::u16string FormatLocaleNumber(double value, char16_t decimalSeparator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::u16string out;
    for (const char* p = buffer; *p; ++p) {
        if (*p == '.') {
            out.push_back(decimalSeparator);
        } else if (*p == 'E') {
            // Exponent without '+' and leading zeros: 1E20, 1E-5.
            out.push_back(u'E');
            ++p;
            if (*p == '-') out.push_back(u'-');
            // Skips the sign character and then leading zeros, always keeping at least one digit:
            // "1E-05" becomes "1E-5" and "1E+20" becomes "1E20".
            if (*p == '-' || *p == '+') ++p;
            while (*p == '0' && p[1]) ++p;
            for (; *p; ++p) out.push_back(char16_t(*p));
            // The exponent is the last part of %G output, so nothing is left to copy after it.
            break;
        } else {
            out.push_back(char16_t(*p));
        }
    }
    return out;
}

// nearbyint follows the current floating-point rounding mode, round-to-nearest-even by default:
// 2.5 gives 2 and 3.5 gives 4. NaN maps to 0. Clamping happens on the double before the cast, so
// 3e9 gives 2147483647 and infinities take the nearer bound.
std::int32_t RoundHalfEven32(double value) {
    if (std::isnan(value)) return 0;
    const double lo = std::numeric_limits<std::int32_t>::min();
    const double hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(std::nearbyint(value), lo, hi));
}

namespace {

// Any text TryParseLocaleNumber rejects, including an empty string, reads as 0, so FilterNumber
// treats it as within every positive limit.
double ReadOrZero(std::u16string_view text, char16_t decimalSeparator) {
    double value = 0;
    return TryParseLocaleNumber(text, decimalSeparator, value) ? value : 0.0;
}

}  // namespace

std::u16string FilterNumber(std::u16string_view text, const TInputFilterOptions& options,
                            char16_t decimalSeparator) {
    std::u16string out;
    out.reserve(text.size());
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A '-' survives only as the very first input character. Later minus signs are dropped, as
        // is every character other than digits and the first '.'.
        if (c == u'-') {
            if (i == 0) out.push_back(c);
        } else if (c == u'.') {
            // Once one '.' has been kept, later ones are dropped: "1.2.3" becomes "1.23".
            if (!point) out.push_back(c);
            point = true;
        } else if (IsAsciiDigit(c)) {
            out.push_back(c);
        }
    }
    const double max = options.MaxNumber;
    // A limit of 0 or less turns the check off.
    if (max > 0 && ReadOrZero(out, decimalSeparator) > max) {
        // The first cut leaves one character fewer than the limit has when written out. With
        // MaxNumber 100 and the default '.', "12345" becomes "12", which already fits.
        const std::size_t keep = FormatLocaleNumber(max, decimalSeparator).size() - 1;
        if (out.size() > keep) out.resize(keep);
        // One cut is not always enough (a limit of 1.5 against 9): cut until within it.
        while (!out.empty() && ReadOrZero(out, decimalSeparator) > max) out.pop_back();
    }
    return out;
}

std::u16string ApplyInputFilters(std::u16string_view text, const TInputFilterOptions& options,
                                 char16_t decimalSeparator) {
    // Empty input stays empty whichever filters are on.
    if (text.empty()) return {};
    std::u16string out;
    // NumbersOnly takes precedence: the kashida and space flags are ignored for numeric fields.
    if (options.NumbersOnly) {
        out = FilterNumber(text, options, decimalSeparator);
    } else if (options.NoKashida && options.NoSpace) {
        out = RemoveKashidaAndDoubleSpaces(text);
    } else if (options.NoKashida) {
        out = RemoveKashida(text);
    } else if (options.NoSpace) {
        out = RemoveDoubleSpaces(text);
    } else {
        return std::u16string(text);  // no filter on: nothing to rewrite
    }
    // Keeps the space just typed after a word.
    if (text.back() == u' ') out.push_back(u' ');
    return out;
}

// Each special character is written as the decimal value of its UTF-16 code unit: it's becomes
// 'it' + CHAR(39) + 's'. Empty text gives the literal ''.
std::u16string QuoteSQLText(std::u16string_view text) {
    std::u16string out = u"'";
    for (char16_t c : text) {
        if (IsSQLSpecialChar(c)) {
            out += u"' + CHAR(";
            const std::string code = std::to_string(int(c));
            out.append(code.begin(), code.end());
            out += u") + '";
        } else {
            out.push_back(c);
        }
    }
    out.push_back(u'\'');
    return out;
}

float FitScale(int extent, int target) {
    // Clamping the divisor to 1 keeps an empty or negative extent from dividing by zero; the scale
    // is then simply target.
    return float(target) / float(std::max(extent, 1));
}

TRect FitRect(const TRect& bounds, const TRect& picture) {
    const float sx = FitScale(picture.Width(), bounds.Width());
    const float sy = FitScale(picture.Height(), bounds.Height());
    // The smaller scale keeps the aspect ratio. Bounds 200x100 and a 400x100 picture give sx 0.5,
    // sy 1 and s 0.5, so the result is a 200x50 rect at left 0, top 25.
    const float s = std::min(sx, sy);
    const int w = int(std::nearbyint(float(picture.Width()) * s));
    const int h = int(std::nearbyint(float(picture.Height()) * s));
    // Integer halving puts an odd leftover pixel on the right or bottom: a spare 5 pixels gives 2
    // before and 3 after.
    const int left = bounds.Left + (bounds.Width() - w) / 2;
    const int top = bounds.Top + (bounds.Height() - h) / 2;
    return Rect(left, top, left + w, top + h);
}

TRect PictureRectFor(int width, int height, int pictureWidth, int pictureHeight,
                     const TPicturePlacement& placement) {
    TRect r = Rect(0, 0, pictureWidth, pictureHeight);
    // An empty or unknown picture size falls back to the panel's own size, so Adjusted and the
    // default case then cover the whole panel.
    if (pictureWidth <= 0 || pictureHeight <= 0) r = Rect(0, 0, width, height);
    // Stretch is checked first and wins over Centered and Adjusted. With no flag set, the picture
    // stays at its natural size in the top-left corner.
    if (placement.Stretch) return Rect(0, 0, width, height);
    if (placement.Centered) {
        // The offsets may be negative or positive. A 300x200 picture on a 100x100 panel gives dx
        // 100, dy 50 and the rect (-100,-50,200,150), which crops equally on both sides.
        const int dx = (pictureWidth - width) / 2;
        const int dy = (pictureHeight - height) / 2;
        return Rect(-dx, -dy, pictureWidth - dx, pictureHeight - dy);
    }
    if (placement.Adjusted) return FitRect(Rect(0, 0, width, height), r);
    return r;
}

TColor LightenColorRGB(TColor rgb, int percent) {
    // A negative percentage would wrap channels below 0 into bright garbage.
    const double p = std::clamp(percent, 0, 100) / 100.0;
    // Each channel moves p of the way to 255: at 80%, a channel of 100 becomes 100 + 155 * 0.8 =
    // 224. The mask keeps the result within one byte.
    auto channel = [p](int c) { return int(std::nearbyint(c + (255 - c) * p)) & 0xFF; };
    return RGB(channel(GetRValue(rgb)), channel(GetGValue(rgb)), channel(GetBValue(rgb)));
}

TColor GradientRowColor(TColor topRgb, TColor bottomRgb, int height, int y) {
    // A non-positive height returns the top colour unchanged and avoids dividing by zero.
    if (height <= 0) return topRgb;
    auto channel = [&](int top, int bottom) {
        const double step = double(bottom - top) / height;
        // Each step is rounded up. From 0 to 255 over 10 rows the step is 25.5, so row 1 gets
        // ceil(25.5) = 26. For a falling channel, 255 to 0, row 1 gets 255 + ceil(-25.5) = 230.
        return (top + int(std::ceil(step * y))) & 0xFF;
    };
    return RGB(channel(GetRValue(topRgb), GetRValue(bottomRgb)),
               channel(GetGValue(topRgb), GetGValue(bottomRgb)),
               channel(GetBValue(topRgb), GetBValue(bottomRgb)));
}
