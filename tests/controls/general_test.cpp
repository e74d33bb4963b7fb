// Text filters, direction detection, SQL quoting and picture geometry of the controls.
#include "controls/OrvGeneral.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c < 0x80) out.push_back(char(c));
        else out += "\\u" + std::to_string(int(c));
    }
    return out;
}

struct DirectionCase {
    const char16_t* text;
    bool rightToLeft;
};

// Scanning skips the listed neutral signs and the first other character decides; empty text, and
// text made only of neutral signs, count as left-to-right.
TEST(TextStartsRightToLeft, FirstNonNeutralCharacterDecides) {
    const DirectionCase cases[] = {
        {u"", false},
        {u"abc", false},
        {u"سلام", true},
        {u"שלום", true},                 // Hebrew
        {u"(سلام", true},                // neutral signs are skipped
        {u"-سلام", true},
        {u"!#$%()*+-=@[]^سلام", true},
        {u"!#$%()*+-=@[]^", false},      // only neutral signs
        {u" سلام", false},               // space is not neutral
        {u"1سلام", false},               // nor digits
        {u"\"سلام", false},              // nor quotation marks
        {u".سلام", false},
        {u",سلام", false},
        {u"aسلام", false},
        {u"سa", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextStartsRightToLeft(c.text), c.rightToLeft) << Utf8(c.text);
}

// The range runs from 0x05D0 through 0x070D inclusive; the checks sit on both edges.
TEST(IsRightToLeftChar, RangeIsHebrewLettersToSyriacPunctuation) {
    EXPECT_FALSE(IsRightToLeftChar(0x05CF));
    EXPECT_TRUE(IsRightToLeftChar(0x05D0));
    EXPECT_TRUE(IsRightToLeftChar(0x0627));
    EXPECT_TRUE(IsRightToLeftChar(0x070D));
    EXPECT_FALSE(IsRightToLeftChar(0x070E));
    EXPECT_FALSE(IsRightToLeftChar(u'a'));
}

struct FilterCase {
    const char16_t* input;
    bool noKashida, noSpace, numbersOnly;
    double maxNumber;
    const char16_t* expected;
};

TEST(ApplyInputFilters, RewritesTextAndStaysStableWhenRunAgain) {
    // Worked MaxNumber example: "150" exceeds 100 and is cut to the length of "100" less one, two
    // characters, leaving "15"; "123456" gives "12" the same way, while "100" equals the limit and
    // stays, and "-500" lies below it.
    const FilterCase cases[] = {
        {u"", true, true, true, 0, u""},
        // NoSpace: runs of spaces become one, leading spaces go, one trailing space stays.
        {u"a  b", false, true, false, 0, u"a b"},
        {u"   a b", false, true, false, 0, u"a b"},
        {u"a b ", false, true, false, 0, u"a b "},
        {u"a    ", false, true, false, 0, u"a "},
        {u"a\tb", false, true, false, 0, u"a\tb"},
        // NoKashida: tatweels go, leading white space goes, one trailing space stays.
        {u"ســـلام", true, false, false, 0, u"سلام"},
        {u"  \tسـلام", true, false, false, 0, u"سلام"},
        {u"سلام   ", true, false, false, 0, u"سلام "},
        {u"سلام\t", true, false, false, 0, u"سلام"},
        {u"a  b", true, false, false, 0, u"a  b"},
        // Both at once.
        {u" اـ  ب ", true, true, false, 0, u"ا ب "},
        {u"a ـ b", true, true, false, 0, u"a b"},
        // NumbersOnly wins over the other two.
        {u"12a.3.4", false, false, true, 0, u"12.34"},
        {u"5-3", false, false, true, 0, u"53"},
        {u"-7", false, false, true, 0, u"-7"},
        {u"--7", false, false, true, 0, u"-7"},
        {u"x-7", false, false, true, 0, u"7"},
        {u"abc", false, false, true, 0, u""},
        {u"1  2", true, true, true, 0, u"12"},
        {u"12 ", false, false, true, 0, u"12 "},
        // MaxNumber: too large a number is cut to the limit's length less one.
        {u"150", false, false, true, 100, u"15"},
        {u"999", false, false, true, 100, u"99"},
        {u"100", false, false, true, 100, u"100"},
        {u"-500", false, false, true, 100, u"-500"},
        {u"123456", false, false, true, 100, u"12"},
        {u"1.9", false, false, true, 1.5, u"1."},
        {u"9", false, false, true, 1.5, u""},   // one cut is not enough: the limit still holds
        // No filter on: the text is left alone.
        {u"a  b ", false, false, false, 0, u"a  b "},
    };
    for (const auto& c : cases) {
        TInputFilterOptions options;
        options.NoKashida = c.noKashida;
        options.NoSpace = c.noSpace;
        // Under NumbersOnly only digits, the first '.' and a '-' as the first input character
        // survive: "5-3" gives "53", and "x-7" gives "7" because the minus was not first.
        options.NumbersOnly = c.numbersOnly;
        options.MaxNumber = c.maxNumber;
        const std::u16string out = ApplyInputFilters(c.input, options);
        EXPECT_EQ(Utf8(out), Utf8(c.expected)) << "input " << Utf8(c.input);
        // The edit reruns the filters on its own rewrite; that must change nothing.
        EXPECT_EQ(Utf8(ApplyInputFilters(out, options)), Utf8(out)) << "input " << Utf8(c.input);
    }
}

// FilterNumber on its own drops the trailing space that ApplyInputFilters keeps for "12 ", and it
// reads the value using the separator it is given.
TEST(FilterNumber, HasNoTrailingSpaceRuleAndReadsWithTheGivenSeparator) {
    TInputFilterOptions options;
    options.NumbersOnly = true;
    EXPECT_EQ(Utf8(FilterNumber(u"12 ", options)), "12");
    options.MaxNumber = 100;
    // "150" has no separator, so it reads as 150 with ',' as well and is cut as usual.
    EXPECT_EQ(Utf8(FilterNumber(u"150", options, u',')), "15");
    // With a comma separator the kept '.' makes the number unreadable, counted as 0.
    EXPECT_EQ(Utf8(FilterNumber(u"150.5", options, u',')), "150.5");
    options.MaxNumber = 2.5;  // written "2,5": three characters
    // "75" exceeds 2.5, and cutting it to two characters leaves "75" unchanged, so the result is
    // empty; "2" fits under the limit and stays.
    EXPECT_EQ(Utf8(FilterNumber(u"75", options, u',')), "");
    EXPECT_EQ(Utf8(FilterNumber(u"2", options, u',')), "2");
}

// Only spaces collapse: "  \t " inside becomes " \t " and the tab is kept, while this helper drops
// trailing spaces entirely, unlike ApplyInputFilters, which keeps one.
TEST(RemoveDoubleSpaces, OnlySpacesCollapse) {
    EXPECT_EQ(Utf8(RemoveDoubleSpaces(u"  a   b  \t c  ")), "a b \t c");
    EXPECT_EQ(Utf8(RemoveKashida(u" ـaـ ")), "a");
    EXPECT_EQ(Utf8(RemoveKashidaAndDoubleSpaces(u"ـ  a")), "a");
}

// Each special character closes the quoted piece, adds a CHAR term with its code and reopens the
// quotes, so neighbouring specials leave empty '' pieces between them; empty input gives ''.
TEST(QuoteSQLText, SpecialCharactersBecomeCharTerms) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"O'Brien", u"'O' + CHAR(39) + 'Brien'"},
        {u"a'b", u"'a' + CHAR(39) + 'b'"},
        {u"plain text", u"'plain text'"},
        {u"", u"''"},
        {u"\"%'*,-;<=>",
         u"'' + CHAR(34) + '' + CHAR(37) + '' + CHAR(39) + '' + CHAR(42) + '' + CHAR(44) + ''"
         u" + CHAR(45) + '' + CHAR(59) + '' + CHAR(60) + '' + CHAR(61) + '' + CHAR(62) + ''"},
        {u"سلام", u"'سلام'"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8(QuoteSQLText(in)), Utf8(out)) << Utf8(in);
}

// Parsing accepts a sign, an exponent and a trailing separator, and it rejects the wrong
// separator, a bare sign or separator, two separators and an out-of-range exponent.
TEST(LocaleNumbers, ParseRoundAndFormat) {
    struct Case { const char16_t* text; char16_t sep; bool ok; int rounded; };
    const Case cases[] = {
        {u"2.5", u'.', true, 2},  {u"3.5", u'.', true, 4},   {u"-2.5", u'.', true, -2},
        {u"2,5", u',', true, 2},  {u"2,5", u'.', false, 0},  {u"", u'.', false, 0},
        {u"abc", u'.', false, 0}, {u"-", u'.', false, 0},    {u".", u'.', false, 0},
        {u"1e3", u'.', true, 1000}, {u"+7", u'.', true, 7},  {u"5.", u'.', true, 5},
        {u"1.2.3", u'.', false, 0}, {u"1e999", u'.', false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(TryParseLocaleNumber(c.text, c.sep, v), c.ok) << Utf8(c.text);
        if (c.ok) {
            // Rounding is half to even: 2.5 gives 2 and 3.5 gives 4.
            EXPECT_EQ(RoundHalfEven32(v), c.rounded) << Utf8(c.text);
        }
    }
    // Values outside the 32-bit range clamp to its ends instead of overflowing.
    EXPECT_EQ(RoundHalfEven32(1e12), 2147483647);
    EXPECT_EQ(RoundHalfEven32(-1e12), -2147483647 - 1);

    EXPECT_EQ(Utf8(FormatLocaleNumber(100, u'.')), "100");
    EXPECT_EQ(Utf8(FormatLocaleNumber(2.5, u',')), "2,5");
    // Very large and very small magnitudes use exponent form with a capital E; 0.0001 stays plain
    // while 0.00001 does not.
    EXPECT_EQ(Utf8(FormatLocaleNumber(1e20, u'.')), "1E20");
    EXPECT_EQ(Utf8(FormatLocaleNumber(0.00001, u'.')), "1E-5");
    EXPECT_EQ(Utf8(FormatLocaleNumber(0.0001, u'.')), "0.0001");
}

TEST(FitRect, LargestProportionalRectangleCentred) {
    EXPECT_FLOAT_EQ(FitScale(0, 10), 10.0f);
    // The scale is target over source, 100 / 200 = 0.5; the line above shows a zero source giving
    // 10, the target itself.
    EXPECT_FLOAT_EQ(FitScale(200, 100), 0.5f);
    // Rect takes left, top, right and bottom: 100x50 in 300x300 scales by 3 to 300x150, centred
    // vertically at 75 to 225.
    EXPECT_EQ(FitRect(Rect(0, 0, 300, 300), Rect(0, 0, 100, 50)), Rect(0, 75, 300, 225));
    // A 200x200 picture in a 100x50 area scales by 0.25 to 50x50, centred horizontally from 10 +
    // 25 = 35 to 85.
    EXPECT_EQ(FitRect(Rect(10, 20, 110, 70), Rect(0, 0, 200, 200)), Rect(35, 20, 85, 70));
    EXPECT_EQ(FitRect(Rect(0, 0, 100, 100), Rect(0, 0, 0, 0)), Rect(50, 50, 50, 50));  // nothing to scale
}

TEST(PictureRectFor, PlacementOrderStretchCentreFit) {
    struct Case { int w, h, pw, ph; TPicturePlacement placement; TRect expected; };
    // The first flag overrides the second (full stretch), and the second overrides the third
    // (centred at natural size, not fitted); with no flag set the picture sits top-left at natural
    // size, and a 0x0 picture fills the area.
    const Case cases[] = {
        {300, 300, 100, 50, {false, false, true}, Rect(0, 75, 300, 225)},
        {300, 300, 100, 50, {false, true, false}, Rect(100, 125, 200, 175)},
        {300, 300, 100, 50, {true, true, false}, Rect(0, 0, 300, 300)},
        {300, 300, 100, 50, {false, true, true}, Rect(100, 125, 200, 175)},
        {300, 300, 100, 50, {}, Rect(0, 0, 100, 50)},
        {300, 300, 0, 0, {}, Rect(0, 0, 300, 300)},
        {300, 300, 400, 400, {false, true, false}, Rect(-50, -50, 350, 350)},
        {300, 300, 99, 99, {false, true, false}, Rect(100, 100, 199, 199)},
    };
    // A 400x400 picture centred in 300x300 overhangs by 50 on each side; 99x99 leaves 201 pixels
    // free, split as 100 before and 101 after.
    for (const auto& c : cases)
        EXPECT_EQ(PictureRectFor(c.w, c.h, c.pw, c.ph, c.placement), c.expected)
            << c.pw << "x" << c.ph << " in " << c.w << "x" << c.h;
}

TEST(LightenColorRGB, MovesChannelsTowardsWhite) {
    // Each channel moves toward 255 by the given percent of the gap: 200 + 55 * 80 / 100 = 244,
    // and 0 + 255 * 80 / 100 = 204.
    EXPECT_EQ(LightenColorRGB(RGB(0, 0, 200), 80), RGB(204, 204, 244));
    // Half values round to even: 127.5 gives 128, 128.5 gives 128 and 129.5 gives 130.
    EXPECT_EQ(LightenColorRGB(RGB(0, 2, 4), 50), RGB(128, 128, 130));  // halves to even
    // A percent above 100 clamps at white; zero or a negative percent leaves the colour unchanged.
    EXPECT_EQ(LightenColorRGB(RGB(10, 20, 30), 150), RGB(255, 255, 255));
    EXPECT_EQ(LightenColorRGB(RGB(10, 20, 30), 0), RGB(10, 20, 30));
    EXPECT_EQ(LightenColorRGB(RGB(10, 20, 30), -50), RGB(10, 20, 30));
}

TEST(GradientRowColor, TopIsFirstColourBottomOneStepShort) {
    const TColor top = RGB(204, 204, 244), bottom = RGB(0, 0, 200);
    EXPECT_EQ(GradientRowColor(top, bottom, 100, 0), top);
    EXPECT_EQ(GradientRowColor(top, bottom, 100, 1), RGB(202, 202, 244));
    // The last row of 100 is (3,3,201), short of the bottom colour (0,0,200).
    EXPECT_EQ(GradientRowColor(top, bottom, 100, 99), RGB(3, 3, 201));
    // Red and blue must never rise from one row to the next, so the gradient runs one way from top
    // to bottom.
    for (int y = 1; y < 100; ++y) {
        const TColor a = GradientRowColor(top, bottom, 100, y - 1);
        const TColor b = GradientRowColor(top, bottom, 100, y);
        EXPECT_LE(GetRValue(b), GetRValue(a));
        EXPECT_LE(GetBValue(b), GetBValue(a));
    }
    // With height 2, row 1 lies half way from 0 to 255, 127.5, which is expected as 128.
    EXPECT_EQ(GradientRowColor(RGB(0, 0, 0), RGB(255, 255, 255), 2, 1), RGB(128, 128, 128));
}

}  // namespace
