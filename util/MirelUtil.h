#pragma once
// Small text and number helpers shared by the reader, the table and the viewer.
// Strings are UTF-16; positions are 1-based code-unit indexes, 0 meaning "not found".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A dynamic, 0-based array of strings; callees that build one append to it.
using TStringArray = std::vector<std::u16string>;

// Position of the first SubText in Text at or after Offset; 0 when there is none.
int PosFrom(std::u16string_view Text, std::u16string_view SubText, int Offset);

// a..z to A..Z; every other code unit as it is.
constexpr char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; }
constexpr bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The value of a hexadecimal digit of either case; -1 for any other code unit.
constexpr int HexDigit(char16_t c) {
    if (IsAsciiDigit(c)) return c - u'0';
    const char16_t u = AsciiUpper(c);
    return u >= u'A' && u <= u'F' ? u - u'A' + 10 : -1;
}

// A 32-bit integer by the run time's string-to-integer rules: an optional sign, then
// decimal digits, or hexadecimal ones after "$", "x" or "0x" (these fill all 32 bits, so
// "$FFFFFFFF" is -1). Empty when anything else is in the text or the value does not fit.
std::optional<int32_t> ParseInt32(std::u16string_view Text);

// Upper-cases one code unit by a fixed, locale-independent simple mapping.
char16_t UpperChar(char16_t c);
// Upper-cases every code unit on its own, so the length never changes.
std::u16string UpperText(std::u16string_view Text);

// The Arabic tatweel (kashida): it only stretches a word, so it never changes what is written.
constexpr char16_t kTatweel = 0x0640;
// Tatweel and the nonspacing marks of the Arabic block (vowel signs, shadda, sukun, the
// superscript alef, Quranic annotation marks): what fully and partly vowelled Arabic
// texts of the same words differ by.
constexpr bool IsArabicMarkOrTatweel(char16_t c) {
    if (c < 0x0610 || c > 0x06ED) return false;
    return c <= 0x061A || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == kTatweel ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED);
}
// Text without tatweel and Arabic marks: Text itself when it holds none, else a view of Scratch.
std::u16string_view WithoutArabicMarks(std::u16string_view Text, std::u16string& Scratch);

// Decimal digits with a leading "-" for negative values.
std::u16string IntToText(int32_t Value);
// General format with at most 15 significant digits ("." as decimal separator).
std::u16string FloatToText(double Value);

// "20220315T101010Z" -> "2022-03-15"; shorter inputs give shorter parts.
std::u16string TmxDateText(std::u16string_view Value);
// The same into Out (replacing its content), without allocating once Out has room. As
// bytes only for ASCII, where a byte is a code unit.
template <class Ch>
void TmxDateTextTo(std::basic_string<Ch>& Out, std::type_identity_t<std::basic_string_view<Ch>> Value);

// True for the characters at which a wrapped line may end.
bool IsWrapBreak(char16_t c);
// Cuts Text into lines of about Width characters and appends them to Lines;
// a backslash followed by "n" in the text forces a line end after it.
void WrapLines(TStringArray& Lines, std::u16string_view Text, int Width);
// WrapLines joined with a single CR between lines.
std::u16string WrapText(std::u16string_view Text, int Width);
// WrapText of each line of Text on its own (a line ends at LF, CR or CR LF; a break at the
// very end adds no line), joined with a single CR: the text's own breaks end lines, and no
// line holds one.
std::u16string WrapParagraphs(std::u16string_view Text, int Width);
// Text whole when it has at most Limit characters, else its first Limit (never half a
// surrogate pair) and an ellipsis.
std::u16string CutText(std::u16string_view Text, size_t Limit);

// Asks the C library to give unused heap pages back to the system.
void TrimWorkingSet();
