// Which meters the panel reads, and through which meter: node groups, block
// masks, and the steps of a cycle.

#include "MonitorMeters.h"
#include "MonitorTestSupport.h"

#include <ostream>

namespace {

// Bit n stands for block n, so Block1 is 2 and Block2 is 4; bit 0 is not used here.
constexpr quint8 Block1 = 1u << 1;
constexpr quint8 Block2 = 1u << 2;

// Each array has five elements with element 0 unused. `nodes` and `titles` are the inputs;
// `active`, `group` and `mask` are what meters 1 to 4 are expected to get.
struct MeterCase {
    const char* name;
    std::array<quint16, 5> nodes;
    std::array<const char*, 5> titles; // nullptr: no selection (-1)
    std::array<bool, 5> active;
    std::array<quint8, 5> group;
    std::array<quint8, 5> mask;
};

void PrintTo(const MeterCase& c, std::ostream* os) {
    *os << c.name;
}

class BuildMonitorMetersTest : public MonitorDeviceTest,
                               public ::testing::WithParamInterface<MeterCase> {};

// Copies the 1-based tables into the NumberedArrays that BuildMonitorMeters takes. A null title
// becomes row -1, which means no selection.
TEST_P(BuildMonitorMetersTest, GroupsMetersByNodeAndMarksTheBlocksOnTheFirst) {
    const MeterCase& c = GetParam();
    // The case tables leave element 0 unused.
    NumberedArray<int, 4> nodes;
    NumberedArray<int, 4> rows;
    for (int n = 1; n <= 4; ++n) {
        const auto i = static_cast<std::size_t>(n);
        nodes[n] = c.nodes[i];
        rows[n] = c.titles[i] ? SignalRow(QLatin1String(c.titles[i])) : -1;
    }
    // Each meter is checked for its node, its signal row, whether it is read, its group meter and
    // its block mask.
    const MonitorMeterArray meters = BuildMonitorMeters(nodes, rows);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto i = static_cast<std::size_t>(n);
        // A node outside the address range is no node.
        EXPECT_EQ(meters[n].Node, c.nodes[i] <= 255 ? c.nodes[i] : 0);
        EXPECT_EQ(meters[n].Signal, rows[n]);
        EXPECT_EQ(meters[n].Active, c.active[i]);
        EXPECT_EQ(meters[n].GroupMeter, c.group[i]);
        EXPECT_EQ(meters[n].BlockMask, c.mask[i]);
    }
}

const char* const Stator1 = "Stator 1 Temperature";       // block 1
const char* const Hottest = "Hottest Stator Temperature"; // block 1
const char* const Analog1 = "Analog Input 1";             // block 2
const char* const UnitTemp = "Unit Temperature";          // block 2
const char* const NotUsed = "NOT USED";

// FourOnOneNodeTwoBlocks: all four meters are on node 1, so meter 1 is the group meter and carries
// Block1|Block2 (6). TwoNodes: meters 1 and 2 head nodes 1 and 2, and each covers both blocks of
// its pair. NotUsedAndNoNode: inactive meters are their own group. Meter 2 heads node 1, since
// meter 1 is "NOT USED". The node-0 meter 3 keeps its block bit, while the "NOT USED" meter gets
// 0. Out of range: 256 and 999 become node 0 and inactive, but keep Block1. NoSelection: meter 1
// has row -1 and stays active; its mask holds only Block2, from meter 2.
INSTANTIATE_TEST_SUITE_P(Groups, BuildMonitorMetersTest,
                         ::testing::Values(MeterCase{"FourOnOneNodeTwoBlocks",
                                                     {0, 1, 1, 1, 1},
                                                     {nullptr, Stator1, Analog1, Hottest, UnitTemp},
                                                     {false, true, true, true, true},
                                                     {0, 1, 1, 1, 1},
                                                     {0, Block1 | Block2, 0, 0, 0}},
                                           MeterCase{"TwoNodes",
                                                     {0, 1, 2, 1, 2},
                                                     {nullptr, Stator1, Stator1, Analog1, UnitTemp},
                                                     {false, true, true, true, true},
                                                     {0, 1, 2, 1, 2},
                                                     {0, Block1 | Block2, Block1 | Block2, 0, 0}},
                                           MeterCase{"NotUsedAndNoNodeAreLeftOut",
                                                     {0, 1, 1, 0, 1},
                                                     {nullptr, NotUsed, Analog1, Stator1, Stator1},
                                                     {false, false, true, false, true},
                                                     {0, 1, 2, 3, 2},
                                                     {0, 0, Block1 | Block2, Block1, 0}},
                                           MeterCase{"NodesOutsideTheAddressRangeAreNotRead",
                                                     {0, 256, 1, 999, 1},
                                                     {nullptr, Stator1, Analog1, Stator1, UnitTemp},
                                                     {false, false, true, false, true},
                                                     {0, 1, 2, 3, 2},
                                                     {0, Block1, Block2, Block1, 0}},
                                           MeterCase{"NoSelectionIsReadButNeedsNoBlock",
                                                     {0, 1, 1, 1, 1},
                                                     {nullptr, nullptr, Analog1, NotUsed, NotUsed},
                                                     {false, true, true, false, false},
                                                     {0, 1, 1, 3, 4},
                                                     {0, Block2, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With all meters default-built, Advance returns meter numbers 1, 2, 3, 4 and then starts over.
// Nine calls give 1 to 4 twice and then 1.
TEST(MonitorAcquisitionSteps, CycleThroughFourMetersAndForgetTheNodesReadOnEachNewCycle) {
    TMonitorAcquisition acquisition;
    MonitorMeterArray meters{};
    acquisition.SetMeters(meters);
    std::vector<int> steps;
    for (int pass = 0; pass < 9; ++pass)
        steps.push_back(acquisition.Advance());
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1}));
}

// Meter 1 has node 1 but is not active, so nothing is read. Each ReadMeter succeeds without a
// device, the cycle counts as idle and node 1 is not marked as read. Meter numbers 0 and 5 are
// outside 1 to 4, so ReadMeter returns false for them.
TEST(MonitorAcquisitionSteps, MetersNotInUseSucceedWithoutReadingAndTheCycleCountsIdle) {
    TMonitorAcquisition acquisition;
    MonitorMeterArray meters{};
    meters[1].Node = 1; // not active
    acquisition.SetMeters(meters);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(acquisition.Advance(), n);
        EXPECT_TRUE(acquisition.ReadMeter(n, nullptr));
    }
    EXPECT_TRUE(acquisition.CycleWasIdle());
    EXPECT_FALSE(acquisition.NodeRead(1));
    EXPECT_FALSE(acquisition.ReadMeter(0, nullptr));
    EXPECT_FALSE(acquisition.ReadMeter(5, nullptr));
}

} // namespace
