// Demo values: a seeded generator makes them repeatable, and every draw stays
// within the bounds of its signal.

#include "SignalScaling.h"
#include "SignalText.h"
#include "ValuesFixture.h"

#include <QRandomGenerator>
#include <set>

using DemoValuesTest = ValuesFixture;

namespace {
constexpr int Draws = 100000;
}

// Over 100,000 draws per signal kind: the value stays within base - e .. base
// + e (e = the smaller of DemoModeRange percent of the base and 1.0), moves in
// about 2 draws of 11, and never leaves the signal's limits.
TEST_F(DemoValuesTest, DrawsStayWithinTheirBounds) {
    QRandomGenerator random(20240611);
    SetDemoRandomGenerator(&random);
    SetScalingValue(SignalScaling, Max_Temp, 1, F(200));
    SetScalingValue(SignalScaling, Max_Curr, 1, F(50));
    SetScalingValue(SignalScaling, Max_AIn1, 1, F(1));
    SelectScalingSlot(SignalScaling, 1);
    struct Case {
        const char* title;
        Fixed4 base;    // where it hovers
        Fixed4 maxMove; // the largest move either way
        bool moves;
    };
    const Case cases[] = {
        // Base 65535 stands for half of the full scale.
        {"Stator 1 Temperature", F(100), Fixed4One - 1, true},
        {"Differential Current Phase A", F(25), Fixed4One - 1, true},
        // Half of 1.0 is 0.5; 5 % of it is 0.025.
        {"Analog Input 1", Fixed4One / 2, 250, true},
        {"Relay #1 Status", F(1), 0, false}, // no range: it never moves
        // Base 0 (below its minimum 1, which only a base above the maximum
        // is checked against): 7 % of 0 never moves it.
        {"Hottest Stator ID", F(0), 0, false},
    };
    for (const Case& c : cases) {
        const int row = signalRow(QLatin1String(c.title));
        EXPECT_EQ(DemoBaseValue(SignalTable, row), c.base) << c.title;
        int moved = 0, up = 0;
        Fixed4 low = c.base, high = c.base;
        for (int i = 0; i < Draws; ++i) {
            const Fixed4 v = SignalValue(SignalTable, row, true);
            low = std::min(low, v);
            high = std::max(high, v);
            if (v != c.base)
                ++moved;
            if (v > c.base)
                ++up;
        }
        SCOPED_TRACE(c.title);
        EXPECT_GE(low, c.base - c.maxMove);
        EXPECT_LE(high, c.base + c.maxMove);
        if (c.moves) {
            EXPECT_GE(low, SignalMinimum(SignalTable, row));
            // 2/11 of the draws move (a few with a fraction of 0 do not).
            EXPECT_NEAR(moved, Draws * 2 / 11, Draws / 100);
            EXPECT_NEAR(up, moved / 2, Draws / 100);
            EXPECT_GT(high - c.base, c.maxMove * 9 / 10); // the whole extent is used
        } else {
            EXPECT_EQ(moved, 0);
        }
    }
}

TEST_F(DemoValuesTest, ASeededGeneratorRepeatsTheSameValues) {
    const int row = signalRow(QStringLiteral("Unit Temperature"));
    SetScalingValue(SignalScaling, Max_Temp, 1, F(80));
    auto run = [row] {
        QRandomGenerator random(7);
        SetDemoRandomGenerator(&random);
        std::vector<Fixed4> values;
        for (int i = 0; i < 200; ++i)
            values.push_back(SignalValue(SignalTable, row, true));
        SetDemoRandomGenerator(nullptr);
        return values;
    };
    const std::vector<Fixed4> first = run();
    EXPECT_EQ(first, run());
    EXPECT_NE(std::set<Fixed4>(first.begin(), first.end()).size(), 1u);
    // A simulated value is stored: reading without simulate gives it back.
    EXPECT_EQ(SignalValue(SignalTable, row, false), first.back());
    // The text of a simulated value is drawn too.
    EXPECT_FALSE(SignalDisplayText(SignalTable, row, true).isEmpty());
}

TEST_F(DemoValuesTest, ABaseBelowItsMaximumStays) {
    const int row = signalRow(QStringLiteral("NOT USED"));
    signal(row).DemoModeBase = F(1);
    signal(row).DemoModeRange = 0;
    EXPECT_EQ(DemoBaseValue(SignalTable, row), F(1));
    // Above the maximum and half of it below the minimum: the minimum.
    signal(row).DemoModeBase = F(5);
    signal(row).Range_Step.Ranges[0] = TPrmRange{F(3), F(4), QString()};
    EXPECT_EQ(DemoBaseValue(SignalTable, row), F(3));
}
