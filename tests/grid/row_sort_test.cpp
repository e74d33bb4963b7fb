// The row sort answers most comparisons from keys made once per row; its order must be the
// plain merge sort's to the row, for every kind of text the comparison tells apart, in
// tables small and large, in both directions.
#include "grid/uGridSort.h"
#include "tests/support/plain_row_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// CurrentYear is pinned to 2020, so every run uses the same year for cases that shorten or leave
// out the year, such as "1/2/20" and "01/02".
TDateFormat Format(std::u16string ShortDate, char16_t Separator) {
    TDateFormat f;
    f.ShortDateFormat = std::move(ShortDate);
    f.DateSeparator = Separator;
    f.CurrentYear = 2020;
    return f;
}

// Passes only the rows below fixedRows to SortRowOrder, as views into col, so col must outlive the
// call. The threads argument is passed through as given.
std::vector<int> Keyed(const std::vector<std::u16string>& col, int fixedRows, bool ascending, unsigned threads = 0) {
    std::vector<std::u16string_view> texts;
    for (std::size_t i = std::size_t(fixedRows); i < col.size(); ++i) texts.push_back(col[i]);
    return SortRowOrder(fixedRows, texts, ascending, nullptr, threads);
}

std::u16string Repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }

// std::to_string yields only ASCII digits and '-', so widening each char gives the same text in
// UTF-16.
std::u16string IntText(int v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

struct TableCase {
    const char* Name;
    std::vector<std::u16string> Texts;
    // Cases that give no format read dates as day/month/year with '/'.
    TDateFormat Dates = Format(u"dd/MM/yyyy", u'/');
};

std::vector<TableCase> Cases() {
    const std::u16string x28 = Repeat(u'x', 28), x48 = Repeat(u'x', 48), x100 = Repeat(u'x', 100);
    std::vector<TableCase> cases = {
        {"EqualButNotIdentical", {u"a", u"A", u"a", u"aB", u"Ab", u"AB", u"ab", u"Ab", u"b", u"B"}},
        {"NumbersWrittenDifferently",
         {u"1000", u"1,000", u"1000.0", u"1.5e3", u"1500", u"1e3", u"0x10", u"$10", u"16", u"016", u" 16", u"+16",
          u"-16", u"16", u"2147483647", u"2147483648", u"10,00", u"100,0", u"1000", u"999999999", u"1000000000"}},
        {"ZerosAreNoNumbers", {u"0", u"00", u"0.0", u",0", u".0", u"5", u"05", u"0", u"0a", u"0A", u",", u"."}},
        {"DatesOfOneDay",
         {u"01/02/2020", u"1/2/2020", u"01/02/20", u"1/2/20", u"01/02", u"1/2", u" 01/02/2020", u"01/02/2020 ",
          u"01/02/2020", u"0001/02/2020", u"31/12/2019", u"02/01/2020", u"1/2/20", u"29/02/2020", u"30/02/2020"}},
        {"DatesWithManyBlanks",
         {u"01/02/2020" + Repeat(u' ', 20), u"01/02/2020" + Repeat(u' ', 20), u"01/02/2020" + Repeat(u' ', 15),
          u"01/02/2020", u"01/02/2020" + Repeat(u' ', 16), u"02/02/2020" + Repeat(u' ', 30)}},
        {"DatesMonthFirst", {u"12/31/2020", u"1/1/21", u"01/01/2021", u"12/31/20", u"2/29/2020", u"31/12/2020"},
         Format(u"M/d/yy", u'/')},
        {"IsoDatesUnderSlashes",
         {u"2022-03-15", u"2022-03-15", u"2022-03-1", u"2021-12-31", u"2022-03-15T10", u"2022-03-150",
          u"2022-03-15 ", u"2022-3-15", u"2022-03-14"}},
        {"IsoDatesAsDates", {u"2022-03-15", u"2022-3-15", u"2022-03-15", u"2021-12-31", u"22-03-15", u"2022-03-16"},
         Format(u"yyyy-MM-dd", u'-')},
        {"DottedDatesAreNumbersToo", {u"24.12", u"24.12.2021", u"24.12", u"1.1", u"01.01", u"24.12.21"},
         Format(u"dd.MM.yyyy", u'.')},
        {"EmptyCells", {u"", u"", u" ", u"  ", u"!", u"a", u"0", u"", u"5", u" a", u"\t", u""}},
        {"Surrogates",
         {u"a\U0001F600", u"a\U0001F601", u"a\uFFFD", u"a\uE000", u"a\xD800", u"A\U0001F600", u"\U0001F600",
          u"\U0001F600b", u"\U0001F600B", u"\uFFFF", u"\u007F", u"\u007E", u"\u0080", u"a\U0001F600"}},
        {"CaseAndAccents",
         {u"\u00e9clair", u"\u00c9clair", u"eclair", u"ECLAIR", u"Eclair", u"zebra", u"Zebra", u"\u00df", u"SS",
          u"ss", u"\u00e9CLAIR", u"[", u"`", u"{", u"^", u"_"}},
        {"LongTexts",
         {x28, x28 + u"a", x28 + u"A", u"X" + x28.substr(1), x48, x48 + u"b", x48.substr(1) + u"B", x100,
          x100 + u"a", x100 + u"b", x100.substr(0, 99) + u"y", x100 + u"b", Repeat(u'x', 29) + u"a",
          Repeat(u'x', 29) + u"A", x28.substr(0, 8), x28.substr(0, 9), Repeat(u'x', 30) + u"\u00e9",
          Repeat(u'X', 30) + u"\u00e9"}},
        {"MixedKinds",
         {u"abc", u"5", u"0a", u"1/2/2020", u"", u" 7", u"-5", u"$10", u"x10", u",5", u".5", u"1,2,3", u"7", u"ABC",
          u"0x", u"1/2/2020", u" 1/2/2020", u"9 lives"}},
        {"LinesAndControls", {u"one\ntwo", u"one two", u"one\r\ntwo", u"One\nzero", u"one",
                              std::u16string(u"\0a", 2), std::u16string(u"\0A", 2), std::u16string(1, u'\0')}},
    };
    // Mostly numbers with a few texts: those texts get the short prefix.
    TableCase few{"FewTexts", {}};
    // Forty numbers, "100" to "900", as i % 9 cycles the first digit through 1 to 9. The five
    // texts follow them.
    for (int i = 0; i < 40; ++i) few.Texts.push_back(std::u16string(1, char16_t(u'1' + i % 9)) + u"00");
    for (const char16_t* t : {u"memory unit a", u"memory unit A", u"memory unit a", u"Memory", u"memory unit"})
        few.Texts.push_back(t);
    cases.push_back(few);
    // Dates only, one day in several shapes: the keys of such a column are the shortest.
    cases.push_back({"OnlyDates",
                     {u"01/02/2020", u"1/2/2020", u"01/02/2020 ", u"1/2/20", u"01/02", u"0001/02/2020", u"31/12/2019",
                      u"1/2/2020", u"2/1/2020", u"29/02/2020", u"1/2/20  ", u"31/12/9999", u"1/1/0001"}});
    // Dates written one way each day: a day is one text.
    TableCase oneShape{"DatesOneShapeADay", {}};
    // Days 1, 4, … 28 (ten of them) times four months make 40 texts. The day is zero-padded and
    // the month is not, for example "01/1/2020" and "28/12/2020".
    for (int d = 1; d <= 28; d += 3)
        for (int m : {1, 2, 11, 12})
            oneShape.Texts.push_back(std::u16string(d < 10 ? u"0" : u"") + IntText(d) + u"/" + IntText(m) + u"/2020");
    cases.push_back(oneShape);
    // Dates in more shapes than those keys tell apart.
    TableCase shapes{"DatesInManyShapes", {}};
    // Sixteen blank counts times five shapes make 80 texts, each date repeated with 0 to 15
    // trailing blanks.
    for (int blanks = 0; blanks < 16; ++blanks)
        for (const char16_t* d : {u"1/2/2020", u"01/02/2020", u"1/02/20", u"01/2/0020", u"001/2/2020"})
            shapes.Texts.push_back(d + Repeat(u' ', std::size_t(blanks)));
    cases.push_back(shapes);
    // A thousand different characters: a prefix holds few of them.
    TableCase wide{"ManyCharacters", {}};
    // Because 7 and 1000 share no factor, (i * 7) % 1000 gives each i its own second character.
    // The third character cycles through 13 values, and the case of the final letter changes with
    // i % 3. For example, i = 1 gives U+4E00, U+4E07, U+4E01, "a".
    for (int i = 0; i < 1000; ++i)
        wide.Texts.push_back(std::u16string(u"\u4e00") + char16_t(0x4e00 + i * 7 % 1000) + char16_t(0x4e00 + i % 13) +
                             (i % 3 ? u"a" : u"A"));
    cases.push_back(wide);
    return cases;
}

// The fixed seed 11 makes the random tables the same on every run. Each table is sorted with 0 and
// 1 fixed rows in both directions, and the keyed order must equal the plain merge sort's order
// exactly.
TEST(KeyedRowSort, GivesThePlainSortsOrderOnTablesOfCases) {
    std::mt19937 rng(11);
    for (const TableCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        SetDateFormat(c.Dates);
        // The texts as given, then shuffled copies: large enough for deep merges and ties
        // between far rows.
        std::vector<std::vector<std::u16string>> tables = {c.Texts};
        for (std::size_t rows : {std::size_t(37), std::size_t(700)}) {
            std::vector<std::u16string> t;
            // Draws are with replacement, so texts repeat and ties fall between rows far apart.
            for (std::size_t i = 0; i < rows; ++i) t.push_back(c.Texts[rng() % c.Texts.size()]);
            tables.push_back(t);
        }
        for (const auto& table : tables)
            for (int fixed : {0, 1})
                for (bool ascending : {true, false})
                    ASSERT_EQ(Keyed(table, fixed, ascending), PlainSortRowOrder(table, fixed, ascending))
                        << table.size() << " rows, fixed " << fixed << ", ascending " << ascending;
    }
}

// Texts the comparison holds equal come out in reverse row order ascending and in row order
// descending, so each expected descending order is the ascending one reversed.
TEST(KeyedRowSort, EqualTextsThatDifferComeRightRunFirst) {
    SetDateFormat(Format(u"dd/MM/yyyy", u'/'));
    // Rows a, A, a: a(3), A, a(1) ascending; a(1), A, a(3) descending.
    const std::vector<std::u16string> col = {u"a", u"A", u"a"};
    EXPECT_EQ(Keyed(col, 0, true), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Keyed(col, 0, false), (std::vector<int>{0, 1, 2}));
    // The same with dates of one day written two ways, and numbers of one value.
    const std::vector<std::u16string> dates = {u"1/2/2020", u"01/02/2020", u"1/2/2020"};
    EXPECT_EQ(Keyed(dates, 0, true), (std::vector<int>{2, 1, 0}));
    const std::vector<std::u16string> numbers = {u"1000", u"1,000", u"1000"};
    EXPECT_EQ(Keyed(numbers, 0, true), (std::vector<int>{2, 1, 0}));
}

// Six rounds of 20000 texts with one fixed row, so col[0] stays where it is. Rounds 0 and 3 sort
// descending and the others ascending.
TEST(KeyedRowSort, GivesThePlainSortsOrderOnLargeRandomTables) {
    SetDateFormat(Format(u"d/M/yyyy", u'/'));
    std::mt19937 rng(5);
    const std::u16string pieces[] = {u"a",  u"A", u"b", u"1", u"0", u"/", u",", u".", u" ", u"\u00e9",
                                     u"\U0001F600", u"12/3/2020", u"3/12/2020", u"memory ", u"Memory ", u"-"};
    for (int round = 0; round < 6; ++round) {
        std::vector<std::u16string> col(20000);
        for (auto& t : col) {
            // Odd rounds join 0 to 2 pieces and even rounds 0 to 7, so odd rounds hold many empty
            // and very short texts that tie.
            const int n = int(rng() % (round % 2 ? 3 : 8));
            for (int i = 0; i < n; ++i) t += pieces[rng() % std::size(pieces)];
        }
        const bool ascending = round % 3 != 0;
        ASSERT_EQ(Keyed(col, 1, ascending), PlainSortRowOrder(col, 1, ascending)) << "round " << round;
    }
}

// The orders from 1, 2 and 8 threads must be identical. They are also compared with the plain sort
// only for days and for ascending dates.
TEST(KeyedRowSort, GivesOneOrderWithAnyNumberOfThreads) {
    // Large enough for the halves to be sorted on threads of their own, three levels deep;
    // texts, dates of one day written two ways, and dates written one way each day.
    SetDateFormat(Format(u"d/M/yyyy", u'/'));
    std::mt19937 rng(9);
    std::vector<std::u16string> texts(70000), dates(70000), days(70000);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = std::u16string(u"memory unit ") + char16_t(u'a' + rng() % 3) + char16_t(u'A' + rng() % 3);
        // About half are "1/2/2020", a quarter "01/02/2020", and a quarter "<d>/3/2021" with d
        // from 1 to 9.
        dates[i] = rng() % 2 ? u"1/2/2020" : (rng() % 2 ? u"01/02/2020" : std::u16string(1, char16_t(u'1' + rng() % 9)) + u"/3/2021");
        // Unpadded day/month/year with years 2000 to 2029, so most days are written one way only.
        days[i] = IntText(1 + int(rng() % 28)) + u"/" + IntText(1 + int(rng() % 12)) + u"/" + IntText(2000 + int(rng() % 30));
    }
    for (const auto* col : {&texts, &dates, &days})
        for (bool ascending : {true, false}) {
            const std::vector<int> one = Keyed(*col, 0, ascending, 1);
            EXPECT_EQ(Keyed(*col, 0, ascending, 2), one);
            EXPECT_EQ(Keyed(*col, 0, ascending, 8), one);
            if (col == &days || (col == &dates && ascending)) {
                EXPECT_EQ(PlainSortRowOrder(*col, 0, ascending), one);
            }
        }
}

}  // namespace
