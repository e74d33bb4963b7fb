/*
 * Checks the colour helpers against fixed numbers: darkening and lightening by a percentage,
 * half-to-even rounding of a fraction, and the row height a measured text needs. Results stay
 * within 0 to 255.
 */
#include "grid/GridShades.h"
#include <gtest/gtest.h>

TEST(GridShades, Darken) {
    EXPECT_EQ(DarkenRGB(RGB(100, 100, 100), 60), RGB(40, 42, 40));
    EXPECT_EQ(DarkenRGB(RGB(50, 50, 50), 99), RGB(0, 0, 0));
    EXPECT_EQ(DarkenRGB(RGB(255, 255, 255), 0), RGB(255, 255, 255));  // green +2 capped
    EXPECT_EQ(DarkenRGB(RGB(10, 200, 30), -300), RGB(255, 255, 255));
}

TEST(GridShades, LightenRoundsHalfToEvenAndCapsThePercentage) {
    EXPECT_EQ(LightenRGB(RGB(0, 120, 215), 68), RGB(173, 212, 242));
    EXPECT_EQ(LightenRGB(RGB(0, 120, 215), 101), RGB(255, 255, 255));
    EXPECT_EQ(LightenRGB(RGB(0, 120, 215), 1000), RGB(255, 255, 255));
    // 255 * 50 / 100 = 127.5 goes to 128 (even); 253*50/100 = 126.5 goes to 126.
    EXPECT_EQ(GetRValue(LightenRGB(RGB(0, 0, 0), 50)), 128);
    EXPECT_EQ(GetRValue(LightenRGB(RGB(2, 0, 0), 50)), 2 + 126);
    EXPECT_EQ(LightenRGB(RGB(1, 2, 3), 0), RGB(1, 2, 3));
}

TEST(GridShades, RoundHalfEven) {
    // 27/2 = 13.5 goes to 14 and 5/2 = 2.5 goes to 2, while 1/3 rounds to 0.
    struct Case { long long Num, Den; int Out; } cases[] = {
        {24, 2, 12}, {27, 2, 14}, {33, 2, 16}, {5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {1, 3, 0}, {2, 3, 1},
    };
    for (auto& c : cases) EXPECT_EQ(RoundHalfEven(c.Num, c.Den), c.Out) << c.Num << "/" << c.Den;
}

TEST(GridShades, RequiredRowHeight) {
    // A measured height at or below the default keeps 17. Taller ones land above it, for example
    // 39 at 8 points gives 51.
    struct Case { int Default, Measured, Points, Out; } cases[] = {
        {17, 13, 8, 17}, {17, 17, 8, 17}, {17, 39, 8, 51}, {17, 26, 9, 40}, {17, 30, 11, 46},
    };
    for (auto& c : cases) EXPECT_EQ(RequiredRowHeight(c.Default, c.Measured, c.Points), c.Out);
}
