// A row of controls in lines: what fits stays on a line, the stretching control takes
// what its line leaves, and nothing is ever wider than the line.
#include "controls/WrapRow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Label, box (stretching, at least 120), list, two check boxes, count: a filter bar.
const std::vector<TWrapItem> kBar = {{40, 20, false}, {120, 22, true}, {90, 24, false},
                                     {130, 18, false}, {230, 18, false}, {170, 16, false}};

struct WrapCase {
    const char* name;
    int width;
    std::vector<int> lines;   // each item's line
    std::vector<int> xs;      // each item's left
    std::vector<int> widths;  // each item's width
};

TEST(WrapRow, ItemsKeepTheirOrderAndTheLineWidth) {
    const int one = OneLineWidth(kBar, 6);
    ASSERT_EQ(one, 40 + 120 + 90 + 130 + 230 + 170 + 5 * 6);
    const WrapCase cases[] = {
        // Room for all: the box takes the rest of the line, the others move right.
        {"OneLine", one + 100, {0, 0, 0, 0, 0, 0}, {0, 46, 272, 368, 504, 740}, {40, 220, 90, 130, 230, 170}},
        {"ExactlyOneLine", one, {0, 0, 0, 0, 0, 0}, {0, 46, 172, 268, 404, 640}, {40, 120, 90, 130, 230, 170}},
        // One pixel less: the count starts a second line.
        {"CountWraps", one - 1, {0, 0, 0, 0, 0, 1}, {0, 46, 347, 443, 579, 0}, {40, 295, 90, 130, 230, 170}},
        // The window's smallest width: label, box, list and one check box; the rest below.
        {"Narrow", 480, {0, 0, 0, 0, 1, 1}, {0, 46, 254, 350, 0, 236}, {40, 202, 90, 130, 230, 170}},
        // Narrower than one item: that item has the line to itself, cut to it.
        {"NarrowerThanAnItem", 200, {0, 0, 1, 2, 3, 4}, {0, 46, 0, 0, 0, 0}, {40, 154, 90, 130, 200, 170}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TWrapLines got = WrapItems(kBar, c.width, 6);
        ASSERT_EQ(got.Places.size(), kBar.size());
        for (size_t i = 0; i < kBar.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got.Places[i].Line, c.lines[i]);
            EXPECT_EQ(got.Places[i].X, c.xs[i]);
            EXPECT_EQ(got.Places[i].Width, c.widths[i]);
            EXPECT_LE(got.Places[i].X + got.Places[i].Width, c.width);
        }
    }
}

TEST(WrapRow, LinesAreAsHighAsTheirTallestItem) {
    const TWrapLines got = WrapItems(kBar, 480, 6);
    ASSERT_EQ(got.LineHeights, (std::vector<int>{24, 18}));
    EXPECT_EQ(got.Places[0].Y, 0);
    EXPECT_EQ(got.Places[4].Y, 30);
    EXPECT_EQ(got.Height(6), 24 + 6 + 18);
    EXPECT_EQ(WrapItems({}, 480, 6).Height(6), 0);
}

}  // namespace
