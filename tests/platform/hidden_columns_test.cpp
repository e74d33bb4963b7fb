// Hiding grid columns: which stay in the visual map, and where hidden ones come back.
#include "platform/HiddenColumns.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using Ids = std::vector<int>;

// A grid of n columns, the first one fixed, column i being i * 10 + 50 wide.
struct TColumns {
    explicit TColumns(int n) : Map(std::size_t(n)), Widths(std::size_t(n)) {
        std::iota(Map.begin(), Map.end(), 0);
        for (int i = 0; i < n; ++i) Widths[std::size_t(i)] = i * 10 + 50;
    }
    void Hide(const Ids& ids) { Hidden.Apply(Map, Widths, 1, ids); }
    // What a grid does when the user drags visual column from to to.
    void Move(int from, int to) {
        Hidden.Moving(Map, from, to);
        for (auto* v : {&Map, &Widths}) {
            const int x = (*v)[std::size_t(from)];
            v->erase(v->begin() + from);
            v->insert(v->begin() + to, x);
        }
    }
    THiddenColumns Hidden;
    Ids Map, Widths;
};

TEST(HiddenColumns, HiddenOnesLeaveTheMapAndReturnInPlaceAtTheirWidth) {
    TColumns g(6);
    g.Widths[3] = 7;  // resized by the user before it was hidden
    g.Hide({3, 5});
    EXPECT_EQ(g.Map, (Ids{0, 1, 2, 4}));
    EXPECT_EQ(g.Widths, (Ids{50, 60, 70, 90}));
    EXPECT_TRUE(g.Hidden.Any());
    EXPECT_TRUE(g.Hidden.Hidden(3));
    EXPECT_FALSE(g.Hidden.Hidden(4));
    EXPECT_EQ(g.Hidden.List(), (Ids{3, 5}));

    g.Widths[1] = 11;  // a shown column resized while others are hidden
    g.Hide({5});       // 3 back, 5 stays away
    EXPECT_EQ(g.Map, (Ids{0, 1, 2, 3, 4}));
    EXPECT_EQ(g.Widths, (Ids{50, 11, 70, 7, 90}));

    g.Hide({});
    EXPECT_EQ(g.Map, (Ids{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(g.Widths, (Ids{50, 11, 70, 7, 90, 100}));
    EXPECT_FALSE(g.Hidden.Any());
    EXPECT_FALSE(g.Hidden.Hidden(5));
}

// A grid has a column beyond its fixed ones: hiding every other keeps the first in order.
TEST(HiddenColumns, FixedColumnsOneMoreAndUnknownIdsStayShown) {
    TColumns g(4);
    g.Move(3, 1);  // 0 3 1 2
    g.Hide({0, 1, 2, 3, 99, -1});
    EXPECT_EQ(g.Map, (Ids{0, 3}));
    EXPECT_EQ(g.Widths, (Ids{50, 80}));
    EXPECT_EQ(g.Hidden.List(), (Ids{1, 2}));
    g.Hide({1});
    EXPECT_EQ(g.Map, (Ids{0, 3, 2}));
}

// A column moved by the user while others are hidden: the hidden ones keep the neighbours
// they had; the moved one lands beside the column it was dropped on.
TEST(HiddenColumns, ColumnsMovedWhileOthersAreHidden) {
    struct TCase {
        const char* name;
        Ids hide;
        int from, to;
        Ids shownAfterMove, allShown;
    };
    const TCase cases[] = {
        {"moved right over a hidden one", {3}, 1, 3, {0, 2, 4, 1, 5}, {0, 2, 3, 4, 1, 5}},
        {"moved left over a hidden one", {3}, 4, 1, {0, 5, 1, 2, 4}, {0, 5, 1, 2, 3, 4}},
        {"moved to the far right", {2, 3}, 1, 3, {0, 4, 5, 1}, {0, 2, 3, 4, 5, 1}},
        {"moved within the shown ones left of it", {4}, 2, 1, {0, 2, 1, 3, 5}, {0, 2, 1, 3, 4, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TColumns g(6);
        g.Hide(c.hide);
        g.Move(c.from, c.to);
        EXPECT_EQ(g.Map, c.shownAfterMove);
        g.Hide({});
        EXPECT_EQ(g.Map, c.allShown);
        // Each width travelled with its column.
        for (std::size_t i = 0; i < g.Map.size(); ++i) EXPECT_EQ(g.Widths[i], g.Map[i] * 10 + 50);
    }
}

TEST(HiddenColumns, MovesWithNothingHiddenCostNothing) {
    TColumns g(4);
    g.Move(1, 3);
    EXPECT_FALSE(g.Hidden.Any());
    g.Hide({2});
    EXPECT_EQ(g.Map, (Ids{0, 3, 1}));
    g.Hide({});
    EXPECT_EQ(g.Map, (Ids{0, 2, 3, 1}));
}

TEST(HiddenColumns, VisualPlaceOfAColumnOrOfItsNearestShownNeighbour) {
    TColumns g(6);
    g.Hide({2, 3, 5});  // map 0 1 4
    struct TCase {
        int logical, visual;
    };
    for (const TCase c : {TCase{0, 0}, TCase{1, 1}, TCase{4, 2}, TCase{2, 2}, TCase{3, 2}, TCase{5, 2}}) {
        SCOPED_TRACE(c.logical);
        EXPECT_EQ(g.Hidden.VisualOf(c.logical, g.Map), c.visual);
    }
    g.Hide({2, 3, 4, 5});  // the fixed column and 1
    EXPECT_EQ(g.Hidden.VisualOf(3, g.Map), 1);
    EXPECT_EQ(g.Hidden.VisualOf(3, Ids{}), -1);
}

}  // namespace
