// The viewer's rules that need no window: search order, matching, placement, texts.
#include "app/AboutPlacement.h"
#include "app/Cli.h"
#include "app/FileNames.h"
#include "app/FindScan.h"
#include "app/UpperNeedle.h"
#include "app/ViewerText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct StartCase {
    int col, row, colCount, rowCount;
    TFindStart want;
};

TEST(FindStartCell, FollowsReadingOrderAndWrapsToTheTop) {
    const StartCase cases[] = {
        {1, 1, 6, 4, {2, 1, true}},    // in row 1: counts as a search from the top
        {3, 2, 6, 4, {4, 2, false}},   // next column of the same row
        {5, 2, 6, 4, {1, 3, false}},   // last column: first data column of the next row
        {4, 3, 6, 4, {5, 3, false}},   // last row, not last column: rest of that row
        {5, 3, 6, 4, {1, 1, true}},    // last cell of the table: from the top
        {5, 1, 6, 2, {1, 1, true}},    // one data row only
        {0, 0, 6, 4, {1, 1, true}},    // never starts in the fixed row or column
    };
    for (const auto& c : cases) {
        const TFindStart got = FindStartCell(c.col, c.row, c.colCount, c.rowCount);
        EXPECT_EQ(got.Col, c.want.Col) << c.col << "," << c.row;
        EXPECT_EQ(got.Row, c.want.Row) << c.col << "," << c.row;
        EXPECT_EQ(got.Wrapped, c.want.Wrapped) << c.col << "," << c.row;
    }
}

TEST(FindScan, VisitsCellsInReadingOrderSkippingHeadersAndRowNumbers) {
    std::vector<std::pair<int, int>> visited;
    int fc = -1, fr = -1;
    const bool found = FindScan(
        3, 1, 4, 3,
        [&](int c, int r) {
            visited.emplace_back(c, r);
            return false;
        },
        fc, fr);
    EXPECT_FALSE(found);
    const std::vector<std::pair<int, int>> want = {{3, 1}, {1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(visited, want);
    EXPECT_EQ(fc, -1);
}

TEST(FindScan, StopsAtTheFirstMatch) {
    int fc = -1, fr = -1;
    int calls = 0;
    EXPECT_TRUE(FindScan(
        1, 1, 6, 100, [&](int c, int r) { ++calls; return c == 2 && r >= 5; }, fc, fr));
    EXPECT_EQ(fc, 2);
    EXPECT_EQ(fr, 5);
    EXPECT_EQ(calls, 4 * 5 + 2);
}

TEST(TUpperNeedle, MatchesIgnoringCaseAnywhereInTheText) {
    struct Case {
        std::u16string needle, hay;
        bool want;
    };
    const Case cases[] = {
        {u"tmx", u"A TMX file", true},
        {u"TMX", u"tmx", true},
        {u"mem", u"Translation Memory", true},       // part of a word
        {u"x", u"x", true},
        {u"ab", u"a", false},                         // longer than the text
        {u"été", u"L’ÉTÉ", true},                       // Latin-1 letters fold too
        {u"straße", u"STRASSE", false},               // no change of length
        {u"привет", u"ПРИВЕТ мир", true},             // Cyrillic
        {u"<b>", u"a <B>bold</b> word", true},        // markup is searched as stored
        {u"aab", u"aaab", true},                      // overlapping prefix
        {u"abc", u"abxabc", true},
        {u"abc", u"ab", false},
        {u"zz", u"", false},
        // A line break is a character like any other: each line is found, and a text that
        // runs across the break only when it holds the break itself.
        {u"TWO", u"one\ntwo", true},
        {u"one\ntwo", u"ONE\nTWO", true},
        {u"e\nt", u"one\ntwo", true},
        {u"one two", u"one\ntwo", false},
        {u"onetwo", u"one\ntwo", false},
        {u"one\ntwo", u"one\r\ntwo", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TUpperNeedle(c.needle).FoundIn(c.hay), c.want)
            << std::string(c.needle.begin(), c.needle.end());
    }
    EXPECT_TRUE(TUpperNeedle(u"").Empty());
    EXPECT_FALSE(TUpperNeedle(u"").FoundIn(u"anything"));
}

struct PlaceCase {
    int ml, mt, mw, mh;
    TBoxPlace want;
};

TEST(PlaceAboutBox, CentresOnTheMainWindowAndKeepsOffTheScreenEdges) {
    // Box 322 x 251 on a 1920 x 1080 screen.
    const PlaceCase cases[] = {
        {0, 0, 1920, 1040, {799, 394}},      // maximised: the middle of it
        {100, 100, 748, 580, {313, 264}},
        {-600, 100, 748, 580, {20, 264}},     // partly off the left edge
        {1700, 100, 748, 580, {1578, 264}},   // would pass the right edge
        {100, -500, 748, 580, {313, 20}},     // above the top
        {100, 800, 748, 580, {313, 769}},     // bottom raised 60 pixels above the screen's
        {0, 0, 323, 252, {0, 0}},             // odd differences: halves truncated
        {5, 5, 321, 250, {5, 5}},             // -1 / 2 is 0, not -1
        {-10, -10, 321, 250, {20, 20}},
    };
    for (const auto& c : cases) {
        const TBoxPlace got = PlaceAboutBox(c.ml, c.mt, c.mw, c.mh, 322, 251, 1920, 1080);
        EXPECT_EQ(got.Left, c.want.Left) << c.ml << "," << c.mt;
        EXPECT_EQ(got.Top, c.want.Top) << c.ml << "," << c.mt;
    }
}

TEST(ViewerText, CaptionsCountsAndMessages) {
    EXPECT_EQ(MainCaption(), u"Quenlo V1.0.1");
    EXPECT_EQ(CaptionForFile(u"/tmp/a b.tmx"), u"Quenlo V1.0.1 : /tmp/a b.tmx");
    EXPECT_EQ(CountText(0), u"Count: 0");
    EXPECT_EQ(CountText(1000000), u"Count: 1000000");
    EXPECT_EQ(OpenFailureText(u"x.tmx", u"No such file or directory"),
              u"Cannot open file: 'x.tmx'|No such file or directory");
    EXPECT_EQ(NotFoundText(u"Tmx"), u"Cannot find text: 'Tmx'");
    EXPECT_EQ(WrapQuestionText(u"Tmx"), u"Cannot find text: 'Tmx'| Start from the beginning?");
    EXPECT_EQ(CanceledText(), u"Process Canceled.");
    EXPECT_EQ(NoUnitsText(u"a.gz"), u"No translation units found in 'a.gz'");
    EXPECT_EQ(ReadFailureText(u"x.tmx", u"Input/output error", 4834),
              u"Cannot read file to the end: 'x.tmx'|Input/output error. The table shows the 4834 units read.");
    EXPECT_EQ(ReadFailureText(u"x.tmx", u"the file changed while it was read", 1),
              u"Cannot read file to the end: 'x.tmx'|the file changed while it was read. The table shows the 1 unit read.");
    // The filter's counts group thousands; "Count: N" above does not.
    EXPECT_EQ(FilterCountText(1234567, 10000000), u"1,234,567 of 10,000,000 units");
    EXPECT_EQ(FilterCountText(0, 1), u"0 of 1 unit");
    EXPECT_EQ(FilterProgressText(25000), u"Filtering\u2026 25,000 so far");
    EXPECT_EQ(EndingText(TTmxEnding::InsideUnit, u"a.tmx", 90059),
              u"The file ends before its last translation unit is complete: 90059 units read.");
    EXPECT_EQ(EndingText(TTmxEnding::WithoutTmxEnd, u"a.tmx", 3), u"The file ends without </tmx>: 3 units read.");
    EXPECT_EQ(EndingText(TTmxEnding::NotTmx, u"/maps/level 1.tmx", 0), u"'/maps/level 1.tmx' is not a TMX file.");
    EXPECT_EQ(EndingText(TTmxEnding::Complete, u"a.tmx", 3), u"");
}

TEST(ViewerText, TwoDashesEndQtsOptionsAndTheNameAfterThemIsAFile) {
    struct Case {
        std::vector<const char*> Args;
        int QtCount, File;
        bool Cli;
    };
    const Case cases[] = {
        {{"quenlo"}, 1, 0, false},
        {{"quenlo", "a.tmx"}, 2, 0, false},
        {{"quenlo", "-reverse", "a.tmx"}, 3, 0, false},      // Qt's own option, as before
        {{"quenlo", "--", "-reverse"}, 1, 2, false},         // a file named like an option
        {{"quenlo", "-style", "fusion", "--", "--export"}, 3, 4, false},
        {{"quenlo", "--"}, 1, 0, false},
        {{"quenlo", "--export", "csv", "--", "a.tmx"}, 3, 4, true}, // the export reads its own
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.Args) argv.push_back(const_cast<char*>(a));
        const int argc = static_cast<int>(argv.size());
        const TViewerArguments split = SplitViewerArguments(argc, argv.data());
        EXPECT_EQ(split.QtCount, c.QtCount) << c.Args.back();
        EXPECT_EQ(split.FileAfterDashes, c.File) << c.Args.back();
        EXPECT_EQ(IsCliInvocation(argc, argv.data()), c.Cli) << c.Args.back();
    }
}

TEST(FileNames, EveryByteSequenceComesBackAndReadsAsLatin1WhereNotUtf8) {
    struct Case { std::string bytes; std::u16string shown; };
    const Case cases[] = {
        {"plain.tmx", u"plain.tmx"},
        {"caf\xC3\xA9.tmx", u"caf\u00E9.tmx"},               // valid UTF-8 stays as it is
        {"caf\xE9.tmx", u"caf\u00E9.tmx"},                    // Latin-1
        {"\x81\x9F\xA0\xFF", u"\\x81\\x9F\u00A0\u00FF"}, // C1 bytes have no visible letter
        {"\xF0\x9F\x98\x80\xE9", u"\U0001F600\u00E9"},       // a pair, then a kept byte
        {"\xC0\xAF", u"\u00C0\u00AF"},                       // overlong "/"
        {"\xED\xA0\x80", u"\u00ED\u00A0\\x80"},               // an encoded surrogate
        {"\xE2\x82", u"\u00E2\\x82"},                       // cut sequence
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        const std::u16string text = FileNameText(c.bytes);
        EXPECT_EQ(FileNameBytes(text), c.bytes) << c.bytes;
        EXPECT_EQ(FileNameForDisplay(text), c.shown) << c.bytes;
    }
    // Kept bytes never collide with a decoded name.
    EXPECT_NE(FileNameText("caf\xE9"), FileNameText("caf\xC3\xA9"));
}

TEST(ViewerText, BlankArgumentsAreThoseOfControlCharactersAndSpacesOnly) {
    EXPECT_TRUE(IsBlankArgument(u""));
    EXPECT_TRUE(IsBlankArgument(u"   "));
    EXPECT_TRUE(IsBlankArgument(u" \t\r\n\x01"));
    EXPECT_FALSE(IsBlankArgument(u"  a.tmx "));
    EXPECT_FALSE(IsBlankArgument(u"\u00a0"));   // no-break space is above U+0020
}

} // namespace
