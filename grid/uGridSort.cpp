#include "grid/uGridSort.h"
#include "util/MirelUtil.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

TDateFormat GFormat;
bool GFormatSet = false;

constexpr std::size_t TextCut = 100;  // text comparison looks at this many characters

bool IsNumberLead(char16_t c) { return c == u',' || c == u'.' || IsAsciiDigit(c); }

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int32_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

enum class TDateOrder { DMY, MDY, YMD };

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
    value = 0;
    digits = 0;
    while (i < S.size() && IsAsciiDigit(S[i])) {
        if (++digits > 4) return false;
        value = value * 10 + (S[i] - u'0');
        ++i;
    }
    return digits > 0;
}

bool ParseDouble(std::u16string_view S, double& out) {
    std::size_t i = 0;
    while (i < S.size() && S[i] == u' ') ++i;
    bool negative = false;
    if (i < S.size() && (S[i] == u'+' || S[i] == u'-')) negative = S[i++] == u'-';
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
    if (ec != std::errc() || end != ascii.data() + ascii.size()) return false;
    out = negative ? -v : v;
    return true;
}

// Ordinal comparison of two texts with a..z upper-cased, over at most Limit characters.
int CompareUpper(std::u16string_view A, std::u16string_view B, std::size_t Limit) {
    const std::size_t na = std::min(A.size(), Limit), nb = std::min(B.size(), Limit);
    const std::size_t n = std::min(na, nb);
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t a = AsciiUpper(A[i]), b = AsciiUpper(B[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int CompareOrdinal(std::u16string_view A, std::u16string_view B) {
    const int c = A.compare(B);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A cell's parsed values, computed once before the sort.
struct TSortKey {
    const char16_t* P;
    std::uint32_t Len;
    std::int32_t Row;
    double Num;
    std::uint64_t Prefix;  // first four characters upper-cased, most significant first
    std::int32_t Date;
    bool IsDate;
    bool NumberLead;
    std::u16string_view Text() const { return {P, Len}; }
};

TSortKey MakeKey(std::u16string_view S, int Row) {
    TSortKey k{};
    k.P = S.data();
    k.Len = std::uint32_t(S.size());
    k.Row = Row;
    k.Num = NumberValue(S);
    k.IsDate = TryDateValue(S, GFormat, k.Date);
    k.NumberLead = !S.empty() && IsNumberLead(S[0]);
    for (std::size_t i = 0; i < 4; ++i)
        k.Prefix = (k.Prefix << 16) | (i < S.size() ? AsciiUpper(S[i]) : 0);
    return k;
}

bool Identical(const TSortKey& a, const TSortKey& b) {
    return a.Len == b.Len && (a.P == b.P || std::memcmp(a.P, b.P, a.Len * sizeof(char16_t)) == 0);
}

// Same result as CompareCellTexts(a.Text(), b.Text()), using the parsed values.
int CompareKeys(const TSortKey& a, const TSortKey& b) {
    if (a.Len == 0) {
        if (b.Len == 0) return 0;
        return CompareUpper(u" ", b.Text(), TextCut) > 0 ? 1 : -1;
    }
    if (a.NumberLead) {
        if (a.Num != 0 && b.Num != 0) {
            if (a.Num != b.Num) return a.Num > b.Num ? 1 : -1;
            return Identical(a, b) ? 0 : -1;
        }
        if (a.IsDate && b.IsDate) {
            if (a.Date != b.Date) return a.Date > b.Date ? 1 : -1;
            return Identical(a, b) ? 0 : -1;
        }
        const int c = CompareOrdinal(a.Text(), b.Text());
        return c == 0 ? 0 : (c > 0 ? 1 : -1);
    }
    if (b.Len == 0) return 1;
    if (a.Prefix != b.Prefix) return a.Prefix > b.Prefix ? 1 : -1;
    const int c = CompareUpper(a.Text(), b.Text(), TextCut);
    if (c != 0) return c > 0 ? 1 : -1;
    return Identical(a, b) ? 0 : -1;
}

void Merge(TSortKey* a, TSortKey* L, int lo, int mid, int hi, bool Ascending) {
    const int n1 = mid - lo + 1;
    std::memcpy(static_cast<void*>(L), a + lo, std::size_t(n1) * sizeof(TSortKey));
    int j = 0, k = mid + 1, out = lo;
    while (out < k && k <= hi) {
        const int c = CompareKeys(a[k], L[j]);  // the right run's element comes first
        if (Ascending ? c >= 0 : c <= 0)
            a[out] = L[j++];
        else
            a[out] = a[k++];
        ++out;
    }
    while (j < n1) a[out++] = L[j++];
}

void MergeSort(TSortKey* a, TSortKey* L, int lo, int hi, bool Ascending, const std::atomic<bool>* Stop) {
    if (lo >= hi) return;
    // Asked before each large merge: a stop ends the sort within milliseconds.
    if (Stop && hi - lo > 4096 && Stop->load(std::memory_order_relaxed)) throw TSortStopped();
    const int mid = (lo + hi) / 2;
    MergeSort(a, L, lo, mid, Ascending, Stop);
    MergeSort(a, L, mid + 1, hi, Ascending, Stop);
    Merge(a, L, lo, mid, hi, Ascending);
}

}  // namespace

void SetDateFormat(const TDateFormat& Format) {
    GFormat = Format;
    GFormatSet = true;
}

const TDateFormat& DateFormat() { return GFormat; }
bool DateFormatWasSet() { return GFormatSet; }

bool TryDateValue(std::u16string_view S, const TDateFormat& Format, std::int32_t& Days) {
    std::size_t i = 0;
    while (i < S.size() && S[i] == u' ') ++i;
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
    while (i < S.size() && S[i] == u' ') ++i;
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
    if (yearDigits <= 2) {
        const int base = Format.CurrentYear - Format.TwoDigitYearCenturyWindow;
        y += base / 100 * 100;
        if (Format.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    Days = DaysFromCivil(y, m, d);
    return true;
}

bool IsDateText(std::u16string_view S) {
    std::int32_t days = 0;
    return TryDateValue(S, GFormat, days);
}

double NumberValue(std::u16string_view S) {
    std::u16string buf;
    if (S.find(u',') != std::u16string_view::npos) {
        buf.reserve(S.size());
        for (char16_t c : S)
            if (c != u',') buf.push_back(c);
        S = buf;
    }
    if (S.empty()) return 0;
    if (S.find(u'.') != std::u16string_view::npos) {
        double v = 0;
        return ParseDouble(S, v) ? v : 0;
    }
    const std::size_t first = S.find_first_not_of(u' ');  // blanks may lead the number
    const std::optional<std::int32_t> v = ParseInt32(S.substr(first == S.npos ? S.size() : first));
    return v ? double(*v) : 0;
}

int CompareCellTexts(std::u16string_view A, std::u16string_view B) {
    if (A == B) return 0;
    if (A.empty()) A = u" ";
    if (IsNumberLead(A[0])) {
        const double na = NumberValue(A), nb = NumberValue(B);
        if (na != 0 && nb != 0) return na > nb ? 1 : -1;
        std::int32_t da = 0, db = 0;
        if (TryDateValue(A, GFormat, da) && TryDateValue(B, GFormat, db)) return da > db ? 1 : -1;
        return CompareOrdinal(A, B) > 0 ? 1 : -1;
    }
    return CompareUpper(A, B, TextCut) > 0 ? 1 : -1;
}

std::vector<int> SortRowOrder(int FixedRows, int RowCount, const TRowTextFn& RowText, bool Ascending,
                              const std::atomic<bool>* Stop) {
    const int n = RowCount - FixedRows;
    std::vector<int> order;
    if (n <= 0) return order;
    std::vector<TSortKey> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) keys[std::size_t(i)] = MakeKey(RowText(i), FixedRows + i);
    std::vector<TSortKey> scratch(static_cast<std::size_t>(n / 2 + 1));
    MergeSort(keys.data(), scratch.data(), 0, n - 1, Ascending, Stop);
    order.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) order[std::size_t(i)] = keys[std::size_t(i)].Row;
    return order;
}
