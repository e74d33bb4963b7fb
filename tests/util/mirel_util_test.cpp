/*
 * Checks the string helpers one function at a time against tables of inputs and expected outputs:
 * one-based substring search, per-unit upper-casing, number and TMX date formatting, wrapping at
 * break characters and literal backslash-n markers, cutting with an ellipsis, strict 32-bit
 * integer parsing, ASCII character tests and dropping Arabic marks. S and U convert between UTF-8
 * literals and the UTF-16 the helpers use, so cases read plainly and failures print their input.
 * Most tests loop over a case array, so each failing row names itself in the message.
 */
#include "util/MirelUtil.h"
#include "util/Utf8.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {
std::string S(std::u16string_view t) { return Utf16ToUtf8(t); }
std::u16string U(std::string_view t) { return Utf8ToUtf16(t); }

// Offsets and results count from one, and 0 means not found. In "abcabc" from offset 3 the next
// "bc" starts at the fifth unit, so the result is 5. An offset below one or past the end gives 0,
// and so do an empty pattern and an empty text. The match is case-sensitive, and overlaps count:
// "aa" in "aaa" from 2 gives 2.
TEST(PosFrom, FindsFirstOccurrenceAtOrAfterOffset) {
    struct Case { const char16_t* text; const char16_t* sub; int offset; int expected; };
    const Case cases[] = {
        {u"abcabc", u"bc", 1, 2}, {u"abcabc", u"bc", 3, 5}, {u"abcabc", u"bc", 5, 5},
        {u"abcabc", u"bc", 6, 0}, {u"abc", u"abc", 1, 1},   {u"abc", u"abcd", 1, 0},
        {u"abc", u"abc", 2, 0},   {u"abc", u"a", 0, 0},     {u"abc", u"a", -5, 0},
        {u"abc", u"", 1, 0},      {u"", u"a", 1, 0},        {u"ABC", u"b", 1, 0},
        {u"abc", u"c", 99, 0},    {u"aaa", u"aa", 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosFrom(c.text, c.sub, c.offset), c.expected) << S(c.text) << " / " << S(c.sub) << " @" << c.offset;
}

// Each UTF-16 unit is mapped on its own, so the result always keeps the input's length. A mapping
// that would need more units (ß) leaves its unit as it is, and so does any surrogate.
TEST(UpperText, MapsEachCodeUnitAndKeepsLength) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"abc xyz 019 _-", "ABC XYZ 019 _-"},
        {"àéîõüýÿ æøþ", "ÀÉÎÕÜÝŸ ÆØÞ"},      // Latin-1, ÿ maps outside Latin-1
        {"ß", "ß"},                            // would grow to "SS": stays
        {"āčęğıłńőřšžſ", "ĀČĘĞIŁŃŐŘŠŽS"},    // Latin Extended-A; dotless i and long s
        {"ǆǉƀɓ", "ǄǇɃƁ"},                      // Latin Extended-B
        {"ἀṡẁ", "ἈṠẀ"},                         // Greek Extended, Latin Extended Additional
        {"αβγ ως ά", "ΑΒΓ ΩΣ Ά"},             // Greek with final sigma
        {"привет ёж ї", "ПРИВЕТ ЁЖ Ї"},        // Cyrillic
        {"աբգ", "ԱԲԳ"},                         // Armenian
        {"ａｂｃ", "ＡＢＣ"},                   // fullwidth
        {"مرحبا 中文 𝐀", "مرحبا 中文 𝐀"},        // no case, surrogate pairs untouched
    };
    for (const auto& c : cases) {
        std::u16string in = U(c.in);
        std::u16string up = UpperText(in);
        EXPECT_EQ(S(up), c.out) << c.in;
        EXPECT_EQ(up.size(), in.size()) << c.in;
    }
    // A lone surrogate stays a lone surrogate.
    EXPECT_EQ(UpperText(std::u16string(1, char16_t(0xD800))), std::u16string(1, char16_t(0xD800)));
}

// Floats print in general form with no trailing ".0"; one third shows fifteen significant digits.
TEST(NumberText, IntegersAndGeneralFloats) {
    EXPECT_EQ(IntToText(0), u"0");
    EXPECT_EQ(IntToText(-42), u"-42");
    EXPECT_EQ(IntToText(2147483647), u"2147483647");
    EXPECT_EQ(IntToText(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(FloatToText(3), u"3");
    EXPECT_EQ(FloatToText(1000000), u"1000000");
    EXPECT_EQ(FloatToText(0.5), u"0.5");
    EXPECT_EQ(FloatToText(1.0 / 3), u"0.333333333333333");
}

// The input is cut by position into four, two and two units with '-' between them. "2019-0" gives
// year "2019", month "-0" and an empty day, hence "2019--0-". "2019-05-4" takes "-0" and "5-" the
// same way and drops the final "4".
TEST(TmxDateText, TakesYearMonthDayAndPadsShortParts) {
    struct Case { const char16_t* in; const char16_t* out; };
    const Case cases[] = {
        {u"20220315T101010Z", u"2022-03-15"}, {u"2022031", u"2022-03-01"}, {u"202203", u"2022-03-"},
        {u"20223", u"2022-03-"},              {u"0", u"0000--"},            {u"", u"--"},
        {u"202", u"202--"},                    {u"2019-0", u"2019--0-"},
        // The extended form keeps its own separators; its time is dropped like the basic form's.
        {u"2019-05-04T12:57:33", u"2019-05-04"},  {u"2019-05-04T12:57:33Z", u"2019-05-04"},
        {u"2019-05-04", u"2019-05-04"},            {u"2019-05-04 12:57:33+02:00", u"2019-05-04"},
        // Only the complete extended date is recognised; anything else is cut by position.
        {u"2019-5-4T10", u"2019--5--4"},           {u"2019-05-4", u"2019--0-5-"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(TmxDateText(c.in)), S(c.out)) << S(c.in);
}

// A line ends after the last break character at or before the width, and that break stays on the
// line. With none in reach, as in seventy letters, the line runs on to the next break. The
// two-character marker backslash-n also ends a line.
TEST(WrapLines, CutsAtBreakCharactersAndMarkers) {
    const std::u16string seventy(70, u'a');
    const std::u16string sixty(60, u'a');
    struct Case { std::u16string text; int width; std::vector<std::u16string> lines; };
    const Case cases[] = {
        {std::u16string(59, u'x'), 60, {std::u16string(59, u'x')}},
        {sixty, 60, {sixty}},
        {u"The quick brown fox jumps over the lazy dog and keeps running far away from here", 60,
         {u"The quick brown fox jumps over the lazy dog and keeps ", u"running far away from here"}},
        {u"word-word-word", 5, {u"word-", u"word-", u"word"}},
        {seventy + u" b", 60, {seventy + u" ", u"b"}},
        {u"abc\\ndef", 60, {u"abc\\n", u"def"}},
        {u"\\n\\n\\nx", 60, {u"\\n\\n", u"\\n", u"x"}},
        {u"a\nb", 60, {u"a\nb"}},                         // a real line feed is no marker
        {u"abcd efgh", 5, {u"abcd ", u"efgh"}},           // the character at Width is a space
        {u"", 10, {}},
    };
    for (const auto& c : cases) {
        TStringArray lines;
        WrapLines(lines, c.text, c.width);
        EXPECT_EQ(lines, c.lines) << S(c.text);
    }
}

// A width of zero or below must still finish and give at least one line, and entries already in
// the list are kept.
TEST(WrapLines, AppendsToTheGivenListAndAlwaysEnds) {
    TStringArray lines{u"keep"};
    WrapLines(lines, u"aaaa bbbb", 0);
    WrapLines(lines, u"aaaa bbbb", -3);
    EXPECT_EQ(lines.front(), u"keep");
    EXPECT_GT(lines.size(), 1u);
}

TEST(WrapText, JoinsLinesWithCarriageReturns) {
    EXPECT_EQ(WrapText(u"", 60), u"");
    EXPECT_EQ(WrapText(u"short", 60), u"short");
    EXPECT_EQ(WrapText(u"word-word-word", 5), u"word-\rword-\rword");
}

TEST(WrapParagraphs, EndsALineAtEachBreakOfTheTextAndWrapsEachLineOnItsOwn) {
    const std::u16string words = u"The quick brown fox jumps over the lazy dog and keeps running far away from here";
    const std::u16string wrapped = u"The quick brown fox jumps over the lazy dog and keeps \rrunning far away from here";
    struct Case { std::u16string text, out; };
    const Case cases[] = {
        {u"", u""},
        {u"short", u"short"},
        {u"one\ntwo", u"one\rtwo"},
        {u"one\r\ntwo\rthree", u"one\rtwo\rthree"},   // CR LF is one break, CR alone is one
        {u"one\n\nthree", u"one\r\rthree"},           // an empty line stays
        {u"one\n", u"one"},                             // a final break adds no line
        {u"\none", u"\rone"},
        {u"a\n" + words, u"a\r" + wrapped},             // the second line wraps from its own start
        {words + u"\nb", wrapped + u"\rb"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(WrapParagraphs(c.text, 60)), S(c.out)) << S(c.text);
}

// The limit counts UTF-16 units, and the ellipsis U+2026 comes on top of it. With limit 3 on "ab"
// and a pair, the third unit would be a high surrogate, so only "ab" is kept.
TEST(CutText, WholeUpToTheLimitThenCutWithAnEllipsisNeverInAPair) {
    EXPECT_EQ(CutText(u"", 0), u"");
    EXPECT_EQ(CutText(u"abc", 3), u"abc");
    EXPECT_EQ(CutText(u"abcd", 3), u"abc\u2026");
    EXPECT_EQ(CutText(u"abcd", 0), u"\u2026");
    // U+1F600 is two code units: cut between them, the pair goes whole.
    EXPECT_EQ(CutText(u"ab\U0001F600cd", 3), u"ab\u2026");
    EXPECT_EQ(CutText(u"ab\U0001F600cd", 4), u"ab\U0001F600\u2026");
}

// Every BMP unit is checked, so nothing outside the string counts as a break; the string holds 31
// units, which the count confirms.
TEST(IsWrapBreak, ExactlyTheListedCharacters) {
    const std::u16string breaks = u"\t\n\r !\"#$%'()*+,-./:<=>?@^_{|}~\u00BF";
    int count = 0;
    for (unsigned c = 0; c < 0x10000; ++c) {
        bool expected = breaks.find(static_cast<char16_t>(c)) != std::u16string::npos;
        EXPECT_EQ(IsWrapBreak(static_cast<char16_t>(c)), expected) << c;
        count += IsWrapBreak(static_cast<char16_t>(c));
    }
    EXPECT_EQ(count, 31);
}

// Hex takes a "$", "x", "X", "0x" or "0X" prefix after an optional sign, and its value wraps into
// 32 bits as two's complement, so "$FFFFFFFF" is -1. A hex value above 32 bits fails, as does a
// decimal beyond the int32 range. Blanks, a bare sign or prefix, fractions, trailing letters and
// non-ASCII digits give no value.
TEST(ParseInt32, RunTimeIntegerRules) {
    struct Case { std::u16string_view text; std::optional<int32_t> want; };
    const Case cases[] = {
        {u"0", 0}, {u"42", 42}, {u"+42", 42}, {u"-42", -42}, {u"007", 7},
        {u"2147483647", 2147483647}, {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt}, {u"-2147483649", std::nullopt},
        {u"$FF", 255}, {u"x1f", 31}, {u"X1F", 31}, {u"0x10", 16}, {u"0XaB", 171}, {u"-$10", -16},
        {u"$FFFFFFFF", -1}, {u"$80000000", INT32_MIN}, {u"$100000000", std::nullopt},
        {u"", std::nullopt}, {u"-", std::nullopt}, {u"$", std::nullopt}, {u"0x", std::nullopt},
        {u" 1", std::nullopt}, {u"1 ", std::nullopt}, {u"1.5", std::nullopt}, {u"12a", std::nullopt},
        {u"$G", std::nullopt}, {u"\uFF11", std::nullopt}, {u"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.want) << Utf16ToUtf8(c.text);
}

// Over every BMP unit only ASCII letters and digits are recognised; fullwidth digits get -1 from
// HexDigit and false from IsAsciiDigit.
TEST(CharHelpers, AsciiUpperHexDigitAndDigitTouchOnlyAscii) {
    for (unsigned c = 0; c < 0x10000; ++c) {
        const char16_t ch = static_cast<char16_t>(c);
        EXPECT_EQ(AsciiUpper(ch), c >= 'a' && c <= 'z' ? c - 32 : c) << c;
        EXPECT_EQ(IsAsciiDigit(ch), c >= '0' && c <= '9') << c;
        const int want = c >= '0' && c <= '9' ? int(c - '0')
                       : c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
                       : c >= 'A' && c <= 'F' ? int(c - 'A' + 10) : -1;
        EXPECT_EQ(HexDigit(ch), want) << c;
    }
}
} // namespace

// When nothing is dropped, the returned view points into the input itself; otherwise it points
// into scratch, which must outlive it. U+0610 and U+065F test the ends of the dropped ranges,
// while U+060F, U+0660, U+06DD and U+06EE just beside them stay.
TEST(WithoutArabicMarks, DropsTatweelAndMarksAndNothingElse) {
    struct Case {
        std::u16string_view in, out;
        bool same;  // no mark: the text itself comes back, uncopied
    };
    const Case cases[] = {
        {u"", u"", true},
        {u"plain text", u"plain text", true},
        {u"الملف", u"الملف", true},
        {u"المَلَفّ", u"الملف", false},                 // fatha, shadda
        {u"النافـــذة", u"النافذة", false},             // tatweel
        {u"\u0643\u0650\u062A\u064E\u0627\u0628\u064C", u"\u0643\u062A\u0627\u0628", false},  // kasra, fatha, dammatan
        {u"\u0647\u0670\u0630\u0627", u"\u0647\u0630\u0627", false},  // superscript alef
        {u"\u0642\u06D6\u0644", u"\u0642\u0644", false},              // a Quranic annotation mark
        {u"\u0610x\u065F", u"x", false},                              // both ends of the ranges
        {u"\u060F\u0660\u06DD\u06EE", u"\u060F\u0660\u06DD\u06EE", true},  // signs and digits next to them stay
        {u"a\u0301", u"a\u0301", true},                               // marks of other scripts stay
    };
    for (const Case& c : cases) {
        std::u16string scratch;
        const std::u16string_view got = WithoutArabicMarks(c.in, scratch);
        EXPECT_EQ(got, c.out);
        EXPECT_EQ(got.data() == c.in.data(), c.same);
    }
}
