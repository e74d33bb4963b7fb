/*
 * Tests TSectionSizes against a plain vector of sizes. Random SetSize, Move, Erase, SetCount and
 * SetDefaultSize edits must keep Offset equal to prefix sums and IndexAt equal to the section
 * holding a position. Further tests check millions of default-size sections under Move and Erase,
 * and check that SetDefaultSize discards every stored size.
 */
#include "platform/GridGeometry.h"
#include <gtest/gtest.h>
#include <random>

namespace {

// Straightforward prefix sums to compare against.
std::int64_t NaiveOffset(const std::vector<int>& s, int i) {
    // Offset(i) is the sum of the sizes before i, so Offset(0) is 0.
    std::int64_t sum = 0;
    for (int k = 0; k < i; ++k) sum += s[size_t(k)];
    return sum;
}

TEST(SectionSizes, OffsetsAndHitTestsFollowRandomEdits) {
    TSectionSizes g;
    g.SetDefaultSize(17);
    g.SetCount(500);
    std::vector<int> ref(500, 17);
    // The fixed seed replays the same sequence of edits on every run.
    std::mt19937 rng(7);
    for (int step = 0; step < 2000; ++step) {
        int i = int(rng() % ref.size());
        switch (rng() % 5) {
        // Two of the five picks set a size, so size edits come most often.
        case 0: case 1: {
            int v = int(rng() % 40);  // zero-size sections included
            g.SetSize(i, v);
            ref[size_t(i)] = v;
            break;
        }
        case 2: {
            int j = int(rng() % ref.size());
            // Move is modelled as removing at i, then inserting at j in the shortened vector.
            g.Move(i, j);
            int v = ref[size_t(i)];
            ref.erase(ref.begin() + i);
            ref.insert(ref.begin() + j, v);
            break;
        }
        case 3:
            // Erasing stops at 10 sections. Below that, 5 default sections are added instead.
            if (ref.size() > 10) {
                g.Erase(i);
                ref.erase(ref.begin() + i);
            } else {
                g.SetCount(int(ref.size()) + 5);
                ref.resize(ref.size() + 5, 17);
            }
            break;
        case 4:
            // Back to one size for all: the sizes stored so far must not come back.
            if (rng() % 8 == 0) {
                g.SetDefaultSize(17);
                ref.assign(ref.size(), 17);
            }
            break;
        }
        // k runs from 0 to the count, so the offset at the very end is checked too.
        int k = int(rng() % (ref.size() + 1));
        ASSERT_EQ(g.Offset(k), NaiveOffset(ref, k));
        // Positions reach up to 4 past the total, so out-of-range hits are tested.
        std::int64_t pos = std::int64_t(rng() % (NaiveOffset(ref, int(ref.size())) + 5));
        int hit = g.IndexAt(pos);
        // Any position at or past the total maps to the count.
        if (pos >= NaiveOffset(ref, int(ref.size()))) {
            ASSERT_EQ(hit, int(ref.size()));
        } else {
            // Together with the next check, the hit must be the section holding pos. A zero-size
            // section never satisfies both, so it is never returned.
            ASSERT_LE(NaiveOffset(ref, hit), pos);
            ASSERT_GT(NaiveOffset(ref, hit + 1), pos);  // never a zero-size section
        }
    }
}

TEST(SectionSizes, MillionsOfDefaultSectionsMoveAndShrinkLikeStoredOnes) {
    TSectionSizes g;
    g.SetDefaultSize(24);
    g.SetCount(3'000'000);
    // Moving one default section and erasing another leaves 2,999,999 sections, all still 24.
    g.Move(10, 2'999'999);
    g.Erase(0);
    EXPECT_EQ(g.Count(), 2'999'999);
    EXPECT_EQ(g.Total(), 24LL * 2'999'999);
    // 24×2,999,998+23 is the last position of the last section. The total itself maps to the
    // count.
    EXPECT_EQ(g.IndexAt(24LL * 2'999'998 + 23), 2'999'998);
    EXPECT_EQ(g.IndexAt(24LL * 2'999'999), 2'999'999);
    g.SetSize(7, 24);   // the default size stores nothing
    g.SetSize(2'999'998, 30);
    EXPECT_EQ(g.Size(2'999'998), 30);
    EXPECT_EQ(g.Size(2'999'997), 24);
    // The 30-wide section adds 6 over the default.
    EXPECT_EQ(g.Total(), 24LL * 2'999'999 + 6);
    // 24×2,999,998+29 is the last position inside the 30-wide section.
    EXPECT_EQ(g.IndexAt(24LL * 2'999'998 + 29), 2'999'998);
}

TEST(SectionSizes, DefaultSizeResetsEverySection) {
    TSectionSizes g;
    g.SetCount(1'000'000);
    g.SetSize(5, 100);
    // The stored 100 is overwritten, making the total 20×1,000,000.
    g.SetDefaultSize(20);
    EXPECT_EQ(g.Size(5), 20);
    EXPECT_EQ(g.Total(), 20'000'000);
    EXPECT_EQ(g.IndexAt(20 * 999'000 + 3), 999'000);
    g.SetSize(0, 40);
    // 999,000×20 plus the 20 extra from section 0 being 40.
    EXPECT_EQ(g.Offset(999'000), 20LL * 999'000 + 20);
}

}  // namespace
