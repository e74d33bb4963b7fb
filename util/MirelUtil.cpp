/*
 * Implements the shared string and number helpers: 1-based substring search, strict 32-bit integer
 * parsing, locale-free upper-casing, removal of Arabic marks, number and date formatting, and line
 * wrapping. Upper-casing goes through one 64K-entry table that is built on first use and then
 * shared by UpperChar and UpperText. Wrapping is layered: WrapParagraphs splits on the text's own
 * breaks, WrapText joins the lines of each piece with CR, and WrapLines chooses the cut points
 * with IsWrapBreak.
 */
#include "util/MirelUtil.h"
#include <algorithm>
#include <array>
#include <charconv>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int PosFrom(std::u16string_view Text, std::u16string_view SubText, int Offset) {
    if (Text.empty() || SubText.empty() || Offset < 1) return 0;
    // Offsets from which SubText could not fit before Text's end give 0 at once. For Text "abc",
    // SubText "bc" and Offset 2 the test is 4 < 4, which is false, so find starts at index 1,
    // finds index 1 and returns 2.
    if (Text.size() + 1 < static_cast<size_t>(Offset) + SubText.size()) return 0;
    size_t at = Text.find(SubText, static_cast<size_t>(Offset) - 1);
    return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::optional<int32_t> ParseInt32(std::u16string_view Text) {
    size_t i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == u'+' || Text[i] == u'-')) negative = Text[i++] == u'-';
    bool hex = false;
    if (i < Text.size() && (Text[i] == u'$' || Text[i] == u'x' || Text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == u'0' && (Text[i + 1] == u'x' || Text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the sign and prefix is no number, so "", "-", "$" and "0x" all fail.
    if (i == Text.size()) return std::nullopt;
    uint64_t v = 0;
    for (; i < Text.size(); ++i) {
        const int d = hex ? HexDigit(Text[i]) : (IsAsciiDigit(Text[i]) ? Text[i] - u'0' : -1);
        if (d < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // The check runs after every digit, so V never reaches 2^36 and the multiply cannot
        // overflow 64 bits. More than 32 bits of value fails in either base.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    if (hex) {
        const auto bits = static_cast<uint32_t>(v);
        // Hex keeps its bit pattern, and a sign negates it modulo 2^32: "-$1" is 0xFFFFFFFF, that
        // is -1, and "$80000000" is INT32_MIN.
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    // Decimal must fit the signed range: up to 2147483647, or 2147483648 with a minus sign.
    if (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
}

namespace {
struct TUpperRun {
    char16_t First, Last;
    int Delta, Stride;
};
constexpr TUpperRun kUpperRuns[] = {
#include "util/UpperTable.inc"
};

// One table lookup per code unit; built once from the runs above.
const std::array<char16_t, 0x10000>& UpperMap() {
    // A function-local static, built on the first call and only once even when threads race. It
    // lives for the rest of the program and takes 128 KiB.
    static const auto map = [] {
        std::array<char16_t, 0x10000> m{};
        for (unsigned c = 0; c < 0x10000; ++c) m[c] = static_cast<char16_t>(c);
        for (unsigned c = 'a'; c <= 'z'; ++c) m[c] = AsciiUpper(static_cast<char16_t>(c));
        // Each run maps First, First+Stride and so on up to Last by adding Delta. Runs are applied
        // after the ASCII letters, and a later run overwrites an earlier one for the same code
        // unit.
        for (const auto& r : kUpperRuns)
            for (unsigned c = r.First; c <= r.Last; c += r.Stride)
                m[c] = static_cast<char16_t>(static_cast<int>(c) + r.Delta);
        return m;
    }();
    return map;
}
} // namespace

char16_t UpperChar(char16_t c) {
    // ASCII skips the table, so the table is built only when UpperText runs or a non-ASCII code
    // unit arrives.
    if (c < 0x80) return AsciiUpper(c);
    return UpperMap()[c];
}

std::u16string_view WithoutArabicMarks(std::u16string_view Text, std::u16string& Scratch) {
    const auto first = std::find_if(Text.begin(), Text.end(), IsArabicMarkOrTatweel);
    if (first == Text.end()) return Text;
    // Only the part before the first mark is copied in one step. The returned view points into
    // Scratch and holds only while Scratch stays alive and unchanged.
    Scratch.assign(Text.begin(), first);
    for (auto it = first; it != Text.end(); ++it)
        if (!IsArabicMarkOrTatweel(*it)) Scratch.push_back(*it);
    return Scratch;
}

std::u16string UpperText(std::u16string_view Text) {
    std::u16string r(Text);
    const auto& map = UpperMap();
    for (char16_t& c : r) c = map[c];
    return r;
}

std::u16string IntToText(int32_t Value) {
    // Sixteen bytes hold the longest value, "-2147483648", at 11 characters. Each ASCII byte
    // becomes one code unit.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, Value);
    return std::u16string(buf, res.ptr);
}

std::u16string FloatToText(double Value) {
    char buf[40];
    // General format picks fixed or scientific notation the way printf's %g does. Forty bytes
    // cover the longest output, such as "-1.23456789012345e-308".
    auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
    return std::u16string(buf, res.ptr);
}

namespace {

bool IsDigit16(char16_t c) { return c >= u'0' && c <= u'9'; }

// "YYYY-MM-DD" at the start, as the extended form of ISO 8601 writes a date.
template <class Ch>
bool StartsWithExtendedDate(std::basic_string_view<Ch> v) {
    if (v.size() < 10 || v[4] != Ch('-') || v[7] != Ch('-')) return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit16(v[i])) return false;
    return true;
}

}  // namespace

template <class Ch>
void TmxDateTextTo(std::basic_string<Ch>& Out, std::type_identity_t<std::basic_string_view<Ch>> Value) {
    // Input already in extended form keeps only its first ten characters, so
    // "2022-03-15T10:10:10Z" gives "2022-03-15".
    if (StartsWithExtendedDate(Value)) {
        Out.assign(Value.substr(0, 10));   // already year-month-day; the time is dropped
        return;
    }
    auto part = [&](size_t from, size_t len) {
        // Parts that start past the end are empty, and substr clamps short ones. So "2022031"
        // gives year "2022", month "03" and day "1", and padding makes it "2022-03-01".
        return from < Value.size() ? Value.substr(from, len) : std::basic_string_view<Ch>();
    };
    std::basic_string_view<Ch> year = part(0, 4), month = part(4, 2), day = part(6, 2);
    Out.clear();
    // A lone "0" year becomes "0000", while other short years stay as they are. Empty input gives
    // "--".
    if (year.size() == 1 && year[0] == Ch('0'))
        Out.append(4, Ch('0'));
    else
        Out += year;
    Out += Ch('-');
    if (month.size() == 1) Out += Ch('0');
    Out += month;
    Out += Ch('-');
    if (day.size() == 1) Out += Ch('0');
    Out += day;
}
// The template is defined only in this file, so these two character types are the only ones other
// files can use.
template void TmxDateTextTo<char16_t>(std::u16string&, std::u16string_view);
template void TmxDateTextTo<char8_t>(std::u8string&, std::u8string_view);

std::u16string TmxDateText(std::u16string_view Value) {
    std::u16string r;
    TmxDateTextTo(r, Value);
    return r;
}

bool IsWrapBreak(char16_t c) {
    // Tab, LF, CR, space, a fixed set of ASCII punctuation and 0xBF. Letters, digits and every
    // other code unit never end a line.
    switch (c) {
    case 0x09: case 0x0A: case 0x0D: case 0x20: case 0x3A: case 0x5E: case 0x5F: case 0xBF:
        return true;
    default:
        return (c >= 0x21 && c <= 0x25) || (c >= 0x27 && c <= 0x2F) || (c >= 0x3C && c <= 0x40) ||
               (c >= 0x7B && c <= 0x7E);
    }
}

void WrapLines(TStringArray& Lines, std::u16string_view Text, int Width) {
    static constexpr std::u16string_view kMarker = u"\\n";
    std::u16string_view rest = Text;
    // A negative width counts as 0. With width 0 neither the marker rule nor the space rule
    // applies, and every line ends at its first break character.
    const size_t width = Width < 0 ? 0 : static_cast<size_t>(Width);
    auto cutAfter = [&](size_t count) {
        Lines.emplace_back(rest.substr(0, count));
        rest.remove_prefix(count);
    };
    while (!rest.empty()) {
        size_t marker = rest.find(kMarker);
        if (rest.size() < width && marker == std::u16string_view::npos) {
            Lines.emplace_back(rest);
            return;
        }
        // A marker that starts before Width ends the line just after its two characters, so the
        // line can be one character longer than Width.
        if (marker != std::u16string_view::npos && marker + 1 <= width) {
            // A marker that directly follows a line holding only the marker is added to that line.
            // Consecutive markers therefore make one line instead of several.
            if (marker == 0 && !Lines.empty() && Lines.back() == kMarker) {
                Lines.back() += kMarker;
                rest.remove_prefix(2);
            } else {
                cutAfter(marker + 2);
            }
            continue;
        }
        // A space as the width-th character ends the line there, and the space stays on the line.
        if (width >= 1 && rest[width - 1] == u' ') {
            cutAfter(width);
            continue;
        }
        size_t found = 0;
        // Otherwise the line ends after the last break character within Width, keeping that
        // character: "ab cd ef" at width 4 gives "ab ", "cd " and "ef".
        for (size_t j = std::min(width, rest.size()); j >= 1; --j)
            if (IsWrapBreak(rest[j - 1])) { found = j; break; }
        // With no break within Width, the line runs on to the first break after it and is longer
        // than Width. With no break at all, the rest becomes one line.
        if (found == 0)
            for (size_t j = std::max<size_t>(width, 1); j <= rest.size(); ++j)
                if (IsWrapBreak(rest[j - 1])) { found = j; break; }
        if (found == 0) {
            Lines.emplace_back(rest);
            return;
        }
        cutAfter(found);
    }
}

std::u16string WrapText(std::u16string_view Text, int Width) {
    // Empty Text yields no lines, so the result is an empty string.
    TStringArray lines;
    WrapLines(lines, Text, Width);
    std::u16string r;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) r += u'\r';
        r += lines[i];
    }
    return r;
}

std::u16string WrapParagraphs(std::u16string_view Text, int Width) {
    std::u16string r;
    size_t pos = 0;
    while (pos < Text.size()) {
        const size_t found = Text.find_first_of(u"\r\n", pos);
        const size_t end = found == std::u16string_view::npos ? Text.size() : found;
        // Every line after the first is preceded by CR, even an empty one, so "a\n\nb" gives "a",
        // CR, CR, "b".
        if (pos > 0) r += u'\r';
        r += WrapText(Text.substr(pos, end - pos), Width);
        if (end == Text.size()) break;
        // CR LF counts as one break, and so does a lone CR or LF. A break at the very end moves
        // pos to Text's end, which stops the loop without adding a line.
        pos = end + ((Text[end] == u'\r' && end + 1 < Text.size() && Text[end + 1] == u'\n') ? 2 : 1);
    }
    return r;
}

std::u16string CutText(std::u16string_view Text, size_t Limit) {
    if (Text.size() <= Limit) return std::u16string(Text);
    size_t n = Limit;
    // If the last unit kept is a high surrogate it is dropped as well, so the result holds at most
    // Limit units plus the ellipsis. For "ab" followed by a supplementary character, Limit 3 gives
    // "ab…".
    if (n > 0 && Text[n - 1] >= 0xD800 && Text[n - 1] <= 0xDBFF) --n;
    std::u16string out(Text.substr(0, n));
    out += u'\u2026';
    return out;
}

void TrimWorkingSet() {
#if defined(__GLIBC__)
    // Pad 0 keeps no spare free space at the top of the heap. Other C libraries make no call at
    // all.
    malloc_trim(0);
#endif
}
