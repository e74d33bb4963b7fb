#include "grid/RowSortKeys.h"

namespace rowsort {
namespace {

// The first code units of S in 8 bytes that order as they do, most significant first: a
// unit below 0x7F in one byte (its value + 1), any other in three beginning at 0x80, cut
// after the eighth byte; a zero byte is the end. Gives how many units are held whole.
std::size_t PackOrdinal(std::u16string_view S, std::uint64_t& Prefix) {
    std::uint64_t p = 0;
    int bytes = 0;
    auto put = [&](unsigned b) {
        if (bytes < 8) p |= std::uint64_t(b) << (56 - 8 * bytes);
        ++bytes;
    };
    std::size_t held = 0;
    for (std::size_t i = 0; i < S.size() && bytes < 8; ++i) {
        const char16_t c = S[i];
        if (c < 0x7F) {
            put(c + 1u);
        } else {
            put(0x80u | c >> 12);
            put(0x80u | (c >> 6 & 0x3Fu));
            put(0x80u | (c & 0x3Fu));
        }
        if (bytes <= 8) ++held;
    }
    Prefix = p;
    return held;
}

// A double other than 0 (and no NaN) as an unsigned number of the same order.
std::uint64_t OrderedBits(double v) {
    const std::uint64_t b = std::bit_cast<std::uint64_t>(v);
    return b >> 63 ? ~b : b | std::uint64_t(1) << 63;
}

// False when S holds a character no number can hold, as a date does its separator.
bool MayBeNumber(std::u16string_view S) {
    for (char16_t c : S)
        if (!(IsAsciiDigit(c) || c == u',' || c == u'.' || c == u' ' || c == u'+' || c == u'-' || c == u'$' ||
              HexDigit(c) >= 0 || c == u'x' || c == u'X'))
            return false;
    return true;
}

// Decimal digits without a leading zero: the one way to write its value.
bool IsPlainNumber(std::u16string_view S) {
    if (S.empty() || S.size() > 9 || S[0] == u'0') return false;
    for (char16_t c : S)
        if (!IsAsciiDigit(c)) return false;
    return true;
}

// The key of a text with a number lead that is no number: a date, or compared code unit by code unit.
TSortKey<1> MakeDateOrOtherKey(std::u16string_view S, std::uint32_t Row) {
    TSortKey<1> k{{0}, Row, 0};
    std::int32_t days = 0;
    std::uint32_t shape = 0;
    if (TryDateValue(S, DateFormat(), days, shape)) {
        k.P[0] = std::uint64_t(std::uint32_t(days) ^ 0x80000000u) << 32 | shape;
        k.Info = Date << KindShift | (shape ? Exact : 0);
        return k;
    }
    const std::size_t held = PackOrdinal(S, k.P[0]);
    k.Info = Other << KindShift | std::uint32_t(held) | (held == S.size() ? Exact : 0);
    return k;
}

}  // namespace

TSortKey<1> MakeKey(std::u16string_view S, std::uint32_t Row, TKeyMemo& Memo) {
    TSortKey<1> k{{0}, Row, 0};
    if (S.empty()) return k;
    if (!IsNumberLead(S[0])) {
        k.Info = Text << KindShift;
        return k;
    }
    const double number = MayBeNumber(S) ? NumberValue(S) : 0;
    if (number != 0) {
        k.P[0] = OrderedBits(number);
        k.Info = Number << KindShift | (IsPlainNumber(S) ? Exact : 0);
        return k;
    }
    return Memo.Get(S, Row, [&] { return MakeDateOrOtherKey(S, Row); });
}

}  // namespace rowsort
