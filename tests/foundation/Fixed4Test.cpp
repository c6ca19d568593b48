/*
 * Tests integer division that rounds half to even or half away from zero, and four-decimal
 * fixed-point values kept as integers scaled by 10000, whose multiply and divide round half to
 * even.
 */
#include "Fixed4.h"

#include <gtest/gtest.h>

TEST(Fixed4, RoundingRules) {
    struct Case {
        // Each row is numerator, divisor and the two expected quotients; (5,-2) is -2.5, so
        // half-even gives -2 and half-away -3, the same as (-5,2).
        qint64 n, d, even, away;
    } cases[] = {
        {5, 2, 2, 3},         {7, 2, 4, 4},    {-5, 2, -2, -3}, {-7, 2, -4, -4},
        {1, 3, 0, 0},         {2, 3, 1, 1},    {-2, 3, -1, -1}, {25000, 10000, 2, 3},
        {15000, 10000, 2, 2}, {4, -2, -2, -2}, {5, -2, -2, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DivRoundHalfEven(c.n, c.d), c.even) << c.n << "/" << c.d;
        EXPECT_EQ(DivRoundHalfAway(c.n, c.d), c.away) << c.n << "/" << c.d;
    }
}

TEST(Fixed4, MultiplyAndDivideRoundToFourDecimals) {
    EXPECT_EQ(Fixed4Mul(15000, 15000), 22500); // 1.5 * 1.5
    EXPECT_EQ(Fixed4Mul(1, 5000), 0);          // 0.00005 -> even 0.0000
    EXPECT_EQ(Fixed4Mul(3, 5000), 2);          // 0.00015 -> even 0.0002
    EXPECT_EQ(Fixed4Mul(-3, 5000), -2);
    // 10000 * 10000 / 30000 is 3333.33, which rounds down to 3333.
    EXPECT_EQ(Fixed4Div(10000, 30000), 3333); // 1/3
    EXPECT_EQ(Fixed4Div(20000, 30000), 6667);
    EXPECT_EQ(Fixed4Div(-10000, 30000), -3333);
    EXPECT_EQ(Fixed4Div(1, 20000), 0); // 0.00005 -> 0
    EXPECT_EQ(Fixed4Div(3, 20000), 2); // 0.00015 -> 0.0002
    EXPECT_EQ(ExtendedToFixed4(1.23456L), 12346);
    EXPECT_EQ(ExtendedToFixed4(-0.00005L), 0);
}
