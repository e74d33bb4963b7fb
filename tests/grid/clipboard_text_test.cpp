// Building the copy text of a block of cells and splitting pasted text.
#include "grid/GridClipboard.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using GridClipboard::BuildCopyText;

// Fake cell source keyed by (column, row). A key that is not in the map yields an empty view, so
// BuildCopyText reads unset cells as empty text.
struct Cells {
    std::map<std::pair<int, int>, std::u16string> Map;
    int StripCalls = 0;
    // The returned view points into the map's own string, so the map must stay unchanged while a
    // copy reads from it.
    std::u16string_view operator()(int c, int r) const {
        auto it = Map.find({c, r});
        return it == Map.end() ? std::u16string_view() : std::u16string_view(it->second);
    }
};

// Stand-in for the markup stripper: drops a "<b>" tag.
std::u16string DropBold(std::u16string_view t) {
    // Only the first "<b>" is erased, so "<b>bold" becomes "bold" and any later tag stays.
    std::u16string s(t);
    const auto p = s.find(u"<b>");
    if (p != std::u16string::npos) s.erase(p, 3);
    return s;
}

TEST(CopyText, JoinsCellsWithTabsAndRowsWithCrLfWithoutATrailingBreak) {
    Cells cells;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) cells.Map[{c, r}] = std::u16string(1, char16_t(u'a' + c)) + char16_t(u'0' + r);
    // This is the only cell holding a '<', which lets the stripper count below show which cells
    // were stripped.
    cells.Map[{1, 1}] = u"<b>bold";
    int strips = 0;
    // The counter runs across every case, so the check after the loop covers all five copies.
    auto strip = [&](std::u16string_view t) { ++strips; return DropBold(t); };
    struct Case {
        std::vector<int> Cols;
        int First, Last;
        std::u16string Expected;
    };
    // Each case lists the columns in copy order and an inclusive row range. With no columns, three
    // rows still give two "\r\n" breaks. When First is greater than Last the result is empty.
    const std::vector<Case> cases = {
        {{0, 1, 2}, 0, 2, u"a0\tb0\tc0\r\na1\tbold\tc1\r\na2\tb2\tc2"},
        {{0, 2}, 1, 2, u"a1\tc1\r\na2\tc2"},  // a skipped column leaves no empty field
        {{2}, 2, 2, u"c2"},
        {{}, 0, 2, u"\r\n\r\n"},
        {{0}, 2, 1, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildCopyText(c.Cols, c.First, c.Last, cells, strip), c.Expected);
    // Only the first case reads cell (1,1): case two skips column 1, and the other cases miss it
    // or read no columns. One call therefore means cells without a '<' are never stripped.
    EXPECT_EQ(strips, 1);  // only the cell with a '<' goes through the stripper
}

TEST(CopyText, ACellThatWouldBreakTheTableIsQuotedWhenMoreThanOneCellIsCopied) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::u16string Copied;  // beside another cell
    };
    // A cell is quoted when its stripped text holds a tab, CR or LF, or starts with a quote.
    // Inside the quotes each '"' is doubled, so a lone quote becomes four. A quote in the middle
    // with no break stays as it is. U+2028 is not treated as a break.
    const Case cases[] = {
        {"Plain", u"plain text", u"plain text"},
        {"Empty", u"", u""},
        {"Tab", u"a\tb", u"\"a\tb\""},
        {"LineFeed", u"line one\nline two", u"\"line one\nline two\""},
        {"CarriageReturn", u"a\rb", u"\"a\rb\""},
        {"CrLf", u"a\r\nb", u"\"a\r\nb\""},
        {"BreakAtTheEnd", u"a\n", u"\"a\n\""},
        {"LeadingQuote", u"\"Quoted\" title", u"\"\"\"Quoted\"\" title\""},
        {"QuoteAlone", u"\"", u"\"\"\"\""},
        {"QuoteInside", u"say \"hi\"", u"say \"hi\""},
        {"QuoteInsideWithBreak", u"say \"hi\"\nbye", u"\"say \"\"hi\"\"\nbye\""},
        {"TagBeforeALeadingQuote", u"<b>\"x\"", u"\"\"\"x\"\"\""},   // the plain text decides
        {"TagAndBreak", u"<b>bold\nnext", u"\"bold\nnext\""},
        {"NonAsciiUntouched", u"ذ\u2028\"", u"ذ\u2028\""},
    };
    auto strip = [](std::u16string_view t) { return DropBold(t); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets fresh cells. The case text sits at (0,0), with "x" to its right and "y"
        // below it, so some copies include a second cell.
        Cells cells;
        cells.Map[{0, 0}] = c.Text;
        cells.Map[{1, 0}] = u"x";
        cells.Map[{0, 1}] = u"y";
        // In a row, in a column, and in a block: the same quoting.
        EXPECT_EQ(BuildCopyText({0, 1}, 0, 0, cells, strip), c.Copied + u"\tx");
        EXPECT_EQ(BuildCopyText({0}, 0, 1, cells, strip), c.Copied + u"\r\ny");
        // Column order {1, 0} puts "x" first. Cell (1,1) is unset, so the second row is an empty
        // field, a tab, then "y".
        EXPECT_EQ(BuildCopyText({1, 0}, 0, 1, cells, strip), u"x\t" + c.Copied + u"\r\n\ty");
        // One cell alone copies as it is, tags stripped.
        EXPECT_EQ(BuildCopyText({0}, 0, 0, cells, strip), DropBold(c.Text));
        // The bound holds for the quoted text.
        EXPECT_LE(BuildCopyText({0, 1}, 0, 1, cells, strip).size(), GridClipboard::CopyTextBound({0, 1}, 0, 1, cells));
    }
}

TEST(CopyText, ReservesOnceForALargeBlock) {
    const std::u16string cell = u"text";
    const std::vector<int> cols = {1, 2, 3};
    auto cellFn = [&](int, int) { return std::u16string_view(cell); };
    // This copies 10000 rows of three cells, each cell four characters long.
    const auto text = BuildCopyText(cols, 0, 9999, cellFn, DropBold);
    // Each row is 3×4 characters plus 2 tabs, which is 14. Adding 9999 two-character breaks gives
    // 140000 + 19998 = 159998.
    EXPECT_EQ(text.size(), 10000u * (3 * 4 + 2) + 9999u * 2);
    // A capacity no more than 16 above CopyTextBound shows the buffer was sized from the bound up
    // front. Growth by repeated appends could overshoot it.
    EXPECT_LE(text.capacity(), GridClipboard::CopyTextBound(cols, 0, 9999, cellFn) + 16);
}

// One pasted text and the lines it must split into.
struct SplitCase {
    std::u16string Text;
    std::vector<std::u16string> Lines;
};

class PasteLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PasteLinesTest, SplitsAtEveryKindOfLineBreak) {
    // The limit of 1000 is far above every case, so only the breaks decide the result.
    const auto lines = GridClipboard::SplitPasteLines(GetParam().Text, 1000);
    // The result is copied into owned strings so it can be compared with the expected vector.
    std::vector<std::u16string> got(lines.begin(), lines.end());
    EXPECT_EQ(got, GetParam().Lines);
}

// A trailing break adds no empty line. "\r\n" counts as one break, but "\n\r" is two breaks with
// an empty line between them. A lone "\r\n" gives one empty line. The 9-character text stops at
// its embedded NUL, leaving only "a" and "b".
INSTANTIATE_TEST_SUITE_P(
    Texts, PasteLinesTest,
    ::testing::Values(SplitCase{u"", {}}, SplitCase{u"a", {u"a"}}, SplitCase{u"a\r\n", {u"a"}},
                      SplitCase{u"a\tb\r\nc", {u"a\tb", u"c"}}, SplitCase{u"a\rb\nc", {u"a", u"b", u"c"}},
                      SplitCase{u"a\r\n\r\nb", {u"a", u"", u"b"}}, SplitCase{u"a\n\rb", {u"a", u"", u"b"}},
                      SplitCase{u"\r\n", {u""}}, SplitCase{std::u16string(u"a\r\nb\0c\r\nd", 9), {u"a", u"b"}}));

TEST(PasteLines, StopsAtTheLineLimit) {
    // Four lines with a limit of 2 keep only two.
    EXPECT_EQ(GridClipboard::SplitPasteLines(u"1\n2\n3\n4", 2).size(), 2u);
}

TEST(PasteFields, SplitsAtTabsWithAnEmptyLastFieldAfterATrailingTab) {
    const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> cases = {
        {u"", {u""}}, {u"a", {u"a"}}, {u"a\tb", {u"a", u"b"}}, {u"a\t", {u"a", u""}}, {u"\t\t", {u"", u"", u""}}};
    for (const auto& [line, fields] : cases) {
        const auto got = GridClipboard::SplitPasteFields(line);
        EXPECT_EQ(std::vector<std::u16string>(got.begin(), got.end()), fields);
    }
}

}  // namespace
