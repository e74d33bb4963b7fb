/*
 * Parses cell texts as numbers and dates and compares them for the row sort. One process-wide
 * TDateFormat, set through SetDateFormat, drives TryDateValue. TryDateValue scans two or three
 * digit groups split by the format's separator, reads them in the order given by the format's
 * first d, M or y, and turns them into a day count. CompareCellTexts uses these helpers. Texts
 * starting with a digit, comma or full stop are compared as numbers, then as dates, then code unit
 * by code unit. All other texts compare as upper-cased ASCII text.
 */
#include "grid/uGridSort.h"
#include "util/MirelUtil.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Holds TDateFormat's defaults until SetDateFormat runs; GFormatSet lets the grid set it only
// once.
TDateFormat GFormat;
bool GFormatSet = false;

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int32_t DaysFromCivil(int y, int m, int d) {
    // Counting from March puts the leap day last in the year. Trace for 1970-01-01: y=1969, era=4,
    // yoe=369, doy=306, doe=135080; 4*146097+135080-719468=0.
    y -= m <= 2;
    // Rounds the era down for negative years, where plain division would round toward zero.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every fourth year is a leap year, except centuries, unless they divide by 400: 2000 is a
    // leap year, 1900 is not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

enum class TDateOrder { DMY, MDY, YMD };

// The first Y, M or D letter decides: "dd/MM/yyyy" gives DMY, "yyyy-MM-dd" gives YMD, and a format
// with none of these letters gives MDY.
TDateOrder OrderOf(const std::u16string& fmt) {
    for (char16_t c : fmt) {
        const char16_t u = AsciiUpper(c);
        if (u == u'Y') return TDateOrder::YMD;
        if (u == u'M') return TDateOrder::MDY;
        if (u == u'D') return TDateOrder::DMY;
    }
    return TDateOrder::MDY;
}

// Reads a run of decimal digits (at most 4) at S[i]; false when there is none or it is too long.
bool ScanDatePart(std::u16string_view S, std::size_t& i, int& value, int& digits) {
    // Stops at the first non-digit and leaves i there; "12345" fails at its fifth digit.
    value = 0;
    digits = 0;
    while (i < S.size() && IsAsciiDigit(S[i])) {
        if (++digits > 4) return false;
        value = value * 10 + (S[i] - u'0');
        ++i;
    }
    return digits > 0;
}

// Only leading blanks are skipped; a trailing blank fails the parse. The sign is taken off here
// and applied after from_chars, so "-1.5e3" gives -1500.
bool ParseDouble(std::u16string_view S, double& out) {
    std::size_t i = 0;
    while (i < S.size() && S[i] == u' ') ++i;
    bool negative = false;
    if (i < S.size() && (S[i] == u'+' || S[i] == u'-')) negative = S[i++] == u'-';
    // After the sign there must be a digit or a full stop, so "-" alone and "--1" both fail.
    if (i == S.size() || !(IsAsciiDigit(S[i]) || S[i] == u'.')) return false;
    std::string ascii;
    ascii.reserve(S.size() - i);
    for (; i < S.size(); ++i) {
        const char16_t c = S[i];
        if (!(IsAsciiDigit(c) || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-')) return false;
        ascii.push_back(char(c));
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // from_chars must use up every character; "1.2.3" stops early and fails.
    if (ec != std::errc() || end != ascii.data() + ascii.size()) return false;
    out = negative ? -v : v;
    return true;
}

// A number needs one of these first, once commas and leading blanks are passed.
bool MayStartNumber(std::u16string_view S) {
    for (char16_t c : S) {
        if (c == u',' || c == u' ') continue;
        return IsAsciiDigit(c) || c == u'.' || c == u'+' || c == u'-' || c == u'$' || c == u'x' || c == u'X';
    }
    return false;
}

}  // namespace

// Everything that reads the date format sees the new value from here on.
void SetDateFormat(const TDateFormat& Format) {
    GFormat = Format;
    GFormatSet = true;
}

const TDateFormat& DateFormat() { return GFormat; }
bool DateFormatWasSet() { return GFormatSet; }

bool TryDateValue(std::u16string_view S, const TDateFormat& Format, std::int32_t& Days) {
    std::uint32_t shape = 0;
    return TryDateValue(S, Format, Days, shape);
}

// A separator is consumed only when a digit follows it and fewer than three parts are read. So
// "3/4/" stops before its last '/', and the end check then rejects it.
bool TryDateValue(std::u16string_view S, const TDateFormat& Format, std::int32_t& Days, std::uint32_t& Shape) {
    std::size_t i = 0;
    while (i < S.size() && S[i] == u' ') ++i;
    const std::size_t leading = i;
    int part[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    int n = 0;
    while (n < 3) {
        if (!ScanDatePart(S, i, part[n], digits[n])) return false;
        ++n;
        if (i < S.size() && S[i] == Format.DateSeparator && n < 3 && i + 1 < S.size() && IsAsciiDigit(S[i + 1]))
            ++i;
        else
            break;
    }
    const std::size_t end = i;
    while (i < S.size() && S[i] == u' ') ++i;
    // A single number such as "12" is never a date.
    if (i != S.size() || n < 2) return false;

    int y = Format.CurrentYear, m = 0, d = 0, yearDigits = 4;
    const TDateOrder order = OrderOf(Format.ShortDateFormat);
    if (n == 3) {
        switch (order) {
        case TDateOrder::YMD: y = part[0]; m = part[1]; d = part[2]; yearDigits = digits[0]; break;
        case TDateOrder::MDY: m = part[0]; d = part[1]; y = part[2]; yearDigits = digits[2]; break;
        case TDateOrder::DMY: d = part[0]; m = part[1]; y = part[2]; yearDigits = digits[2]; break;
        }
    } else if (order == TDateOrder::DMY) {
        d = part[0]; m = part[1];
    } else {
        m = part[0]; d = part[1];
    }
    // Example with CurrentYear 2024 and window 50: base is 1974; "21" becomes 1921, and because
    // that is below base it becomes 2021.
    if (yearDigits <= 2) {
        const int base = Format.CurrentYear - Format.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (Format.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
    // The year must be 1..9999, so year 0 and a 30 February are rejected.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    Days = DaysFromCivil(y, m, d);
    // Digit counts (1..4, 0 for a missing year) and the blanks on either side, up to 15 each.
    const std::size_t trailing = S.size() - end;
    // Bit 0 is always set, so a readable shape is never 0. The three digit counts take 3 bits each
    // from bit 1, leading blanks take 4 bits from bit 10, and trailing blanks take 4 bits from bit
    // 14.
    Shape = leading < 16 && trailing < 16
                ? std::uint32_t(1 | digits[0] << 1 | digits[1] << 4 | digits[2] << 7 | leading << 10 | trailing << 14)
                : 0;
    return true;
}

bool IsDateText(std::u16string_view S) {
    std::int32_t days = 0;
    return TryDateValue(S, GFormat, days);
}

double NumberValue(std::u16string_view S) {
    if (!MayStartNumber(S)) return 0;
    std::u16string buf;
    if (S.find(u',') != std::u16string_view::npos) {
        buf.reserve(S.size());
        for (char16_t c : S)
            if (c != u',') buf.push_back(c);
        // buf lives until the function returns, so S may view it.
        S = buf;
    }
    // A text made only of commas is empty here.
    if (S.empty()) return 0;
    if (S.find(u'.') != std::u16string_view::npos) {
        double v = 0;
        return ParseDouble(S, v) ? v : 0;
    }
    const std::size_t first = S.find_first_not_of(u' ');  // blanks may lead the number
    const std::optional<std::int32_t> v = ParseInt32(S.substr(first == S.npos ? S.size() : first));
    return v ? double(*v) : 0;
}

// Only the first TextCompareCut characters count, and lengths are compared after the cut. Two
// texts of 150 and 120 characters with the same first 100 give 0.
int CompareAsText(std::u16string_view A, std::u16string_view B, std::size_t From) {
    const std::size_t na = std::min(A.size(), TextCompareCut), nb = std::min(B.size(), TextCompareCut);
    const std::size_t n = std::min(na, nb);
    for (std::size_t i = From; i < n; ++i) {
        const char16_t a = AsciiUpper(A[i]), b = AsciiUpper(B[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int CompareOrdinal(std::u16string_view A, std::u16string_view B, std::size_t From) {
    // From is clamped to each length, so a From past the end compares empty tails.
    const int c = A.substr(std::min(From, A.size())).compare(B.substr(std::min(From, B.size())));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Only identical texts give 0; any other pair gets 1 or -1 from the first test that applies.
int CompareCellTexts(std::u16string_view A, std::u16string_view B) {
    if (A == B) return 0;
    // An empty A becomes a blank, which is not a number lead, so it compares as text.
    if (A.empty()) A = u" ";
    if (IsNumberLead(A[0])) {
        const double na = NumberValue(A), nb = NumberValue(B);
        // Both values must be nonzero. A zero or unparsable side, such as "0" against "5", goes on
        // to the date test.
        if (na != 0 && nb != 0) return na > nb ? 1 : -1;
        std::int32_t da = 0, db = 0;
        if (TryDateValue(A, GFormat, da) && TryDateValue(B, GFormat, db)) return da > db ? 1 : -1;
        // Neither side is a nonzero number pair or a date pair: the texts compare case-sensitively
        // and in full.
        return CompareOrdinal(A, B) > 0 ? 1 : -1;
    }
    return CompareAsText(A, B) > 0 ? 1 : -1;
}
