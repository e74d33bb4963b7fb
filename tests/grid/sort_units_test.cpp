// Cell comparison, number and date recognition, and the row sort against a plain
// rendering of the same merge sort.
#include "grid/uGridSort.h"
#include "tests/support/plain_row_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Day-month-year with slashes and a current year of 2020, which sets where two-digit and missing
// years land; SetUp installs it globally, and the DateValue test passes it directly.
TDateFormat DayMonthYear() {
    TDateFormat f;
    f.ShortDateFormat = u"dd/MM/yyyy";
    f.DateSeparator = u'/';
    f.CurrentYear = 2020;
    return f;
}

// Converts each UTF-16 unit to char by plain truncation, so only ASCII texts print faithfully in
// failure messages.
std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// Expected is matched exactly, so CompareCellTexts must return -1, 0 or 1 rather than just any
// negative or positive value.
struct CompareCase {
    std::u16string A, B;
    int Expected;
};

class CompareCellTextsTest : public ::testing::TestWithParam<CompareCase> {
protected:
    // CompareCellTexts takes no date format argument and reads the one set by SetDateFormat, so
    // each case installs it before comparing.
    void SetUp() override { SetDateFormat(DayMonthYear()); }
};

TEST_P(CompareCellTextsTest, GivesTheExpectedSign) {
    const auto& c = GetParam();
    EXPECT_EQ(CompareCellTexts(c.A, c.B), c.Expected) << Narrow(c.A) << " vs " << Narrow(c.B);
}

// A 100-character prefix. One more differing character lies past the part that text comparison
// reads, while changing the 100th character still counts.
const std::u16string Long100(100, u'x');

// Texts that compare equal without being identical give -1 in either order, and identical texts
// give 0; so "1000" vs "1,000" and "abc" vs "ABC" are -1 both ways. "x10" reads as the number 16,
// which is why "5" sorts below it.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareCellTextsTest,
    ::testing::Values(
        // Numbers, the comma ignored.
        CompareCase{u"10", u"9", 1}, CompareCase{u"9", u"10", -1},
        CompareCase{u"1,000", u"999", 1}, CompareCase{u"999", u"1,000", -1},
        CompareCase{u".5", u"0.25", 1}, CompareCase{u"5", u"x10", -1},
        // Equal values written differently: -1 in both orders.
        CompareCase{u"1000", u"1,000", -1}, CompareCase{u"1,000", u"1000", -1},
        CompareCase{u"5.0", u"5", -1}, CompareCase{u"5", u"5.0", -1},
        // Zero is no number: compared as text.
        CompareCase{u"0", u"5", -1}, CompareCase{u"5", u"0", 1},
        CompareCase{u"5", u"abc", -1},
        // A minus sign makes it text.
        CompareCase{u"-3", u"-5", -1}, CompareCase{u"-5", u"-3", 1},
        // Empty texts.
        CompareCase{u"", u"a", -1}, CompareCase{u"a", u"", 1}, CompareCase{u"", u"", 0},
        CompareCase{u"", u" ", -1}, CompareCase{u"", u"!", -1},
        // Letter case.
        CompareCase{u"abc", u"ABC", -1}, CompareCase{u"ABC", u"abc", -1},
        CompareCase{u"abc", u"abc", 0}, CompareCase{u"b", u"A", 1}, CompareCase{u"a", u"B", -1},
        CompareCase{u"\u00e9", u"\u00c9", 1},  // only a..z are upper-cased
        // Only the first 100 characters count for text.
        CompareCase{Long100 + u"b", Long100 + u"a", -1}, CompareCase{Long100 + u"a", Long100 + u"b", -1},
        CompareCase{Long100.substr(0, 99) + u"y", Long100, 1},
        // Dates by date, not by characters.
        CompareCase{u"02/01/2020", u"01/02/2020", -1}, CompareCase{u"01/02/2020", u"02/01/2020", 1},
        CompareCase{u"31/12/2019", u"1/1/2020", -1},
        // A leading digit without number or date: ordinal, case-sensitive.
        CompareCase{u"0a", u"0B", 1}, CompareCase{u"0B", u"0a", -1},
        // A line break sorts before any letter or blank: the first line decides first.
        CompareCase{u"one\ntwo", u"one two", -1}, CompareCase{u"one two", u"one\ntwo", 1},
        CompareCase{u"one\nzzz", u"one a", -1}, CompareCase{u"one", u"one\ntwo", -1},
        CompareCase{u"ONE\nTWO", u"one\ntwo", -1}, CompareCase{u"one\ntwo", u"ONE\nTWO", -1}));

struct NumberCase {
    std::u16string Text;
    double Expected;
};

class NumberValueTest : public ::testing::TestWithParam<NumberCase> {};

// NumberValue gives 0 for any text it cannot read, which is why a literal zero counts as no number
// in the comparison cases above.
TEST_P(NumberValueTest, ParsesOrGivesZero) {
    EXPECT_DOUBLE_EQ(NumberValue(GetParam().Text), GetParam().Expected) << Narrow(GetParam().Text);
}

// The cases set out the parser's rules. Commas are dropped anywhere ("1,2,3" is 123), and leading
// blanks pass but trailing ones do not. $, 0x and x prefix hexadecimal, and $FFFFFFFF gives -1.
// Integers beyond 2147483647 give 0. An exponent is read only after a decimal point ("1e3" is 0,
// "1.5e3" is 1500).
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberValueTest,
    ::testing::Values(NumberCase{u"9", 9}, NumberCase{u"10", 10}, NumberCase{u"1,000", 1000},
                      NumberCase{u"999", 999}, NumberCase{u"1,234.5", 1234.5}, NumberCase{u"", 0},
                      NumberCase{u",", 0}, NumberCase{u"abc", 0}, NumberCase{u"0", 0},
                      NumberCase{u"-5", -5}, NumberCase{u"+3", 3}, NumberCase{u"  7", 7},
                      NumberCase{u"7 ", 0}, NumberCase{u"12a", 0}, NumberCase{u"$10", 16},
                      NumberCase{u"0x1F", 31}, NumberCase{u"x10", 16}, NumberCase{u"$FFFFFFFF", -1},
                      NumberCase{u"2147483647", 2147483647.0}, NumberCase{u"2147483648", 0},
                      NumberCase{u"-2147483648", -2147483648.0}, NumberCase{u"1.5e3", 1500},
                      NumberCase{u"1e3", 0}, NumberCase{u".5", 0.5}, NumberCase{u"5.", 5},
                      NumberCase{u"-0.25", -0.25}, NumberCase{u"1.2.3", 0}, NumberCase{u"1.5e400", 0},
                      NumberCase{u"nan.", 0}, NumberCase{u"--1.5", 0}, NumberCase{u"1,2,3", 123}));

struct DateCase {
    std::u16string Format;
    char16_t Separator;
    std::u16string Text;
    bool Valid;
};

class IsDateTextTest : public ::testing::TestWithParam<DateCase> {};

// Only the format and separator change per case; CurrentYear is left as DayMonthYear set it.
TEST_P(IsDateTextTest, AcceptsWholeDatesInTheUserFormat) {
    TDateFormat f = DayMonthYear();
    f.ShortDateFormat = GetParam().Format;
    f.DateSeparator = GetParam().Separator;
    SetDateFormat(f);
    EXPECT_EQ(IsDateText(GetParam().Text), GetParam().Valid) << Narrow(GetParam().Text);
}

// A text is a date only when it fills the pattern as a whole. Blanks around it are allowed, but
// extra characters or a dangling separator are not, and the year may be left off. Day and month
// are checked against the calendar, the leap day included.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsDateTextTest,
    ::testing::Values(DateCase{u"dd/MM/yyyy", u'/', u"31/12/2020", true},
                      DateCase{u"dd/MM/yyyy", u'/', u"31/02/2020", false},
                      DateCase{u"dd/MM/yyyy", u'/', u"29/02/2020", true},
                      DateCase{u"dd/MM/yyyy", u'/', u"29/02/2019", false},
                      DateCase{u"dd/MM/yyyy", u'/', u"1/2", true},
                      DateCase{u"dd/MM/yyyy", u'/', u"1/2/20", true},
                      DateCase{u"dd/MM/yyyy", u'/', u" 01/02/2020 ", true},
                      DateCase{u"dd/MM/yyyy", u'/', u"01/02/2020x", false},
                      DateCase{u"dd/MM/yyyy", u'/', u"01/02/", false},
                      DateCase{u"dd/MM/yyyy", u'/', u"2020-01-01", false},
                      DateCase{u"dd/MM/yyyy", u'/', u"", false},
                      DateCase{u"dd/MM/yyyy", u'/', u"12", false},
                      DateCase{u"M/d/yyyy", u'/', u"12/31/2020", true},
                      DateCase{u"M/d/yyyy", u'/', u"31/12/2020", false},
                      DateCase{u"yyyy-MM-dd", u'-', u"2020-12-31", true},
                      DateCase{u"yyyy-MM-dd", u'-', u"31-12-2020", false},
                      DateCase{u"dd.MM.yyyy", u'.', u"24.12.2021", true}));

// TryDateValue takes the format directly and writes a day count. Two-digit 69 maps to 2069 and 70
// to 1970, and 1/1/1970 is day 0.
TEST(DateValue, TwoDigitYearsFallInTheCenturyWindow) {
    TDateFormat f = DayMonthYear();  // current year 2020, window 50: 1970..2069
    std::int32_t d69 = 0, d2069 = 0, d70 = 0, d1970 = 0;
    ASSERT_TRUE(TryDateValue(u"1/1/69", f, d69));
    ASSERT_TRUE(TryDateValue(u"1/1/2069", f, d2069));
    ASSERT_TRUE(TryDateValue(u"1/1/70", f, d70));
    ASSERT_TRUE(TryDateValue(u"1/1/1970", f, d1970));
    EXPECT_EQ(d69, d2069);
    EXPECT_EQ(d70, d1970);
    EXPECT_EQ(d1970, 0);
}

// Draws 7 rows in 10 from pool, whose repeats give exact ties, and 1 in 10 as a 101-character text
// that compares equal to the others of its kind. The remaining 2 in 10 are short random strings of
// 0 to 3 characters.
std::vector<std::u16string> RandomColumn(std::mt19937& rng, int rows) {
    static const std::vector<std::u16string> pool = {
        u"", u"", u" ", u"abc", u"ABC", u"Abc", u"abd", u"b", u"B", u"0", u"5", u"05", u"5.0", u"5",
        u"1,000", u"1000", u"1000.0", u"999", u"9", u"10", u"-3", u"-5", u".5", u"0.50", u",5",
        u"01/02/2020", u"1/2/2020", u"02/01/2020", u"31/12/2019", u"0a", u"0B", u"$10", u"x10",
        u"\u00e9t\u00e9", u"\u00c9T\u00c9", u"zz", u"zZ", u"<b>bold", u"1e3", u"1.5e3", u"1500"};
    const std::u16string longBase(100, u'q');
    std::vector<std::u16string> col;
    for (int r = 0; r < rows; ++r) {
        const unsigned pick = rng() % 10;
        if (pick < 7) {
            col.push_back(pool[rng() % pool.size()]);
        } else if (pick < 8) {
            // Only the character after the 100 q's varies, and text comparison stops before it, so
            // these rows tie while differing.
            col.push_back(longBase + char16_t(u'a' + rng() % 3));
        } else {
            std::u16string s;
            const int len = int(rng() % 4);
            for (int i = 0; i < len; ++i) s.push_back(u"aAbB019.,/"[rng() % 10]);
            col.push_back(s);
        }
    }
    return col;
}

// Sixty random columns are each sorted both ways, with zero or one fixed leading row, and must
// give exactly the row order of PlainSortRowOrder; the fixed seed makes a failing round
// repeatable.
TEST(SortRowOrder, EqualsThePlainMergeSortOnRandomDataWithTies) {
    SetDateFormat(DayMonthYear());
    std::mt19937 rng(20240611);
    for (int round = 0; round < 60; ++round) {
        const int rows = 1 + int(rng() % 300);
        const int fixed = int(rng() % 2);
        // The column holds rows plus fixed texts. SortRowOrder gets that total as its count and
        // passes a zero-based data index i, so the accessor offsets by fixed.
        auto col = RandomColumn(rng, rows + fixed);
        for (bool ascending : {true, false}) {
            const auto got = SortRowOrder(
                fixed, int(col.size()), [&](int i) { return std::u16string_view(col[std::size_t(fixed + i)]); },
                ascending);
            ASSERT_EQ(got, PlainSortRowOrder(col, fixed, ascending)) << "round " << round << " asc " << ascending;
        }
    }
}

TEST(SortRowOrder, OrdersThePartsExamples) {
    SetDateFormat(DayMonthYear());
    struct Case {
        std::vector<std::u16string> Texts;
        bool Ascending;
        std::vector<std::u16string> Sorted;
    };
    // Ties keep their starting row order in both directions: "abc" and "ABC" stay in place
    // descending, as do the two "x" rows. Numbers order by value, so 999 comes before 1,000.
    const std::vector<Case> cases = {
        {{u"9", u"10", u"1,000", u"999"}, true, {u"9", u"10", u"999", u"1,000"}},
        {{u"9", u"10", u"1,000", u"999"}, false, {u"1,000", u"999", u"10", u"9"}},
        {{u"5", u"0"}, true, {u"0", u"5"}},
        {{u"-5", u"-3"}, true, {u"-3", u"-5"}},
        {{u"b", u"", u"a"}, true, {u"", u"a", u"b"}},
        {{u"abc", u"ABC"}, true, {u"ABC", u"abc"}},   // equal text: the lower row first
        {{u"abc", u"ABC"}, false, {u"abc", u"ABC"}},
        {{u"x", u"x", u"y"}, false, {u"y", u"x", u"x"}},
        // Texts of several lines: by their first line first, a break before any character.
        {{u"onetwo", u"one two", u"one\r\ntwo", u"one\ntwo", u"one", u"One\nzero"},
         true,
         {u"one", u"one\ntwo", u"One\nzero", u"one\r\ntwo", u"one two", u"onetwo"}},
    };
    for (const auto& c : cases) {
        const auto order = SortRowOrder(0, int(c.Texts.size()),
                                        [&](int i) { return std::u16string_view(c.Texts[std::size_t(i)]); },
                                        c.Ascending);
        std::vector<std::u16string> sorted;
        // SortRowOrder returns row numbers, so the texts are gathered back in that order to
        // compare with Sorted.
        for (int r : order) sorted.push_back(c.Texts[std::size_t(r)]);
        EXPECT_EQ(sorted, c.Sorted);
    }
}

TEST(SortRowOrder, IdenticalTextsKeepTheirRowOrderInBothDirections) {
    // With one fixed row, data index i maps to row i + 1. Ascending, the "a" rows 2 and 5 come
    // first, then the "k" rows 1, 3, 4; descending keeps each group's rows in the same order.
    const std::vector<std::u16string> texts = {u"k", u"a", u"k", u"k", u"a"};
    auto rows = [&](bool asc) {
        return SortRowOrder(1, 6, [&](int i) { return std::u16string_view(texts[std::size_t(i)]); }, asc);
    };
    EXPECT_EQ(rows(true), (std::vector<int>{2, 5, 1, 3, 4}));
    EXPECT_EQ(rows(false), (std::vector<int>{1, 3, 4, 2, 5}));
    // A grid whose only row is fixed has nothing to sort, so the result is empty.
    EXPECT_TRUE(SortRowOrder(1, 1, [&](int) { return std::u16string_view(); }, true).empty());
}

}  // namespace
