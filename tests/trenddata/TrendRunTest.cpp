// The recording run without its window: which channels share a node's read,
// the cycle's reads, pass acceptance, percentages, and the loop driven
// through fake hooks (reads scripted, chart and buffer counted).

#include "TrendRun.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "RowChecks.h"
#include "ValueAccess.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// A signal of a kind, found in the built table.
enum class Sig { None, Block1, Block1b, Block2, Block3, NotUsed };

// Returns the row of the block's first valid, non-plain signal, or the one after it when skip is
// 1. skip counts down only on qualifying rows because && stops early. Records a failure and
// returns -1 when there is none.
int firstRowIn(int block, int skip = 0) {
    const TRowTable table(SignalTable);
    const TSignalBlock& b = SignalBlocks[block];
    for (int row = b.FirstRow; row <= b.LastRow; ++row)
        if (ValidSignalIndex(table, row) && !IsPlainSignal(table, row) && skip-- == 0)
            return row;
    ADD_FAILURE() << "no signal in block " << block;
    return -1;
}

// Turns a kind into a concrete row of the freshly built table, so the cases do not depend on fixed
// row numbers. NotUsed is row 1, which the plan cases expect never to be read, and None is -1,
// meaning no signal.
int rowOf(Sig s) {
    switch (s) {
    case Sig::None:
        return -1;
    case Sig::Block1:
        return firstRowIn(1);
    case Sig::Block1b:
        return firstRowIn(1, 1);
    case Sig::Block2:
        return firstRowIn(2);
    case Sig::Block3:
        return firstRowIn(3);
    case Sig::NotUsed:
        return 1;
    }
    // Reached only for a value outside the enum's cases.
    return -1;
}

// Each test rebuilds the device description and trend state, so globals set by one test do not
// carry into the next.
class TrendRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        InitializeTrendState();
        KeypadState = 1;
    }

    // Takes nodes and signal kinds by channel 1 to 6, resolves the kinds to rows, and builds the
    // global TrendChannels from them.
    void build(const NumberedArray<int, 6>& nodes, const NumberedArray<Sig, 6>& sigs) {
        NumberedArray<int, 6> rows;
        for (int n = 1; n <= 6; ++n)
            rows[n] = rowOf(sigs[n]);
        BuildTrendChannels(TrendChannels, nodes, rows);
    }
};

// ---------------------------------------------------------------- read plan

struct PlanCase {
    const char* name;
    // By channel, channel 1 first.
    NumberedArray<int, 6> nodes;
    NumberedArray<Sig, 6> sigs;
    NumberedArray<bool, 6> active;
    NumberedArray<int, 6> group;
    // Bit b stands for block b, so 0b110 means blocks 1 and 2, and 0b1000 means block 3 alone.
    NumberedArray<int, 6> mask; // bits 1..3
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class TrendReadPlanTest : public TrendRunFixture, public ::testing::WithParamInterface<PlanCase> {};

// For every channel, checks whether it is read, which channel's read it shares (its group leader),
// and the block mask. Only the leader carries the union of its group's blocks; the others carry 0.
TEST_P(TrendReadPlanTest, GroupsAndBlocks) {
    const PlanCase& c = GetParam();
    build(c.nodes, c.sigs);
    for (int n = 1; n <= 6; ++n) {
        const TrendChannel& ch = TrendChannels[n];
        EXPECT_EQ(ch.Active, c.active[n]) << "channel " << n;
        EXPECT_EQ(ch.GroupChannel, c.group[n]) << "channel " << n;
        EXPECT_EQ(ch.BlockMask, c.mask[n]) << "channel " << n;
    }
}

using S = Sig;
// In the interleaved case, node 1's channels 1, 3 and 5 need blocks 1, 3 and 1, giving 0b1010 on
// channel 1; node 2's channels need blocks 2, 1 and 2, giving 0b110 on channel 2. Channels without
// a usable node stay inactive and lead their own group, yet still keep their own block bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrendReadPlanTest,
    ::testing::Values(PlanCase{"SixOnOneNodeTwoBlocks",
                               {1, 1, 1, 1, 1, 1},
                               {S::Block1, S::Block2, S::Block1b, S::Block1, S::Block2, S::Block1b},
                               {true, true, true, true, true, true},
                               {1, 1, 1, 1, 1, 1},
                               {0b110, 0, 0, 0, 0, 0}},
                      PlanCase{"TwoNodesInterleaved",
                               {1, 2, 1, 2, 1, 2},
                               {S::Block1, S::Block2, S::Block3, S::Block1, S::Block1, S::Block2},
                               {true, true, true, true, true, true},
                               {1, 2, 1, 2, 1, 2},
                               {0b1010, 0b110, 0, 0, 0, 0}},
                      // A channel without a node is never read and leads no group; one
                      // without a signal is read (its node's scaling) but adds no block;
                      // the "NOT USED" row is never read.
                      PlanCase{"NoNodeNoSignalNotUsed",
                               {0, 3, 3, 3, 4, 3},
                               {S::Block1, S::None, S::Block2, S::NotUsed, S::Block3, S::Block1},
                               {false, true, true, false, true, true},
                               {1, 2, 2, 4, 5, 2},
                               {0b10, 0b110, 0, 0, 0b1000, 0}},
                      // A node outside the address range is no node.
                      PlanCase{"NodesOutsideTheAddressRangeAreNotRead",
                               {256, 1, -1, 1, 999, 2},
                               {S::Block1, S::Block2, S::Block1, S::Block1b, S::Block3, S::Block2},
                               {false, true, false, true, false, true},
                               {1, 2, 3, 2, 5, 6},
                               {0b10, 0b110, 0b10, 0, 0b1000, 0b100}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- cycle reads

class TrendCycleReadTest : public TrendRunFixture {
protected:
    // Puts a value into every row of the mask's blocks, as a device read does.
    TrendBlockReader reader(std::map<int, Fixed4> valueByNode) {
        // The fake logs each request as a node and mask pair, then writes that node's value into
        // every row of each block whose bit is set, as the device read would. Bit 0 is never
        // tested. map::at throws for a node the test did not list.
        return [this, valueByNode](quint8 node, quint8 mask) {
            requests.push_back({node, mask});
            const TRowTable table(SignalTable);
            for (int b = 1; b <= SignalBlockCount; ++b) {
                if (!(mask & (1 << b)))
                    continue;
                const TSignalBlock& block = SignalBlocks[b];
                for (int row = block.FirstRow; row <= block.LastRow; ++row)
                    SetSignalValue(table, row, valueByNode.at(node));
            }
            return true;
        };
    }
    std::vector<std::pair<int, int>> requests;
    // Records which group leaders have been read in the current cycle; BeginCycle starts that
    // record afresh.
    TrendCycleReads reads;
};

// Six channels on node 5 over two cycles make just two requests, one per cycle, each asking for
// blocks 1 and 2.
TEST_F(TrendCycleReadTest, ChannelsOnOneNodeShareOneReadPerCycle) {
    build({5, 5, 5, 5, 5, 5}, {S::Block1, S::Block2, S::Block1b, S::Block1, S::Block2, S::Block1});
    const auto read = reader({{5, IntToFixed4(7)}});
    for (int cycle = 0; cycle < 2; ++cycle) {
        reads.BeginCycle();
        for (int k = 1; k <= 6; ++k)
            ASSERT_TRUE(ReadTrendChannel(TrendChannels, reads, k, read));
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], std::make_pair(5, 0b110));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(TrendChannels[static_cast<std::size_t>(n)].Value, IntToFixed4(7)) << n;
}

// Both channels read the same row from different nodes; each channel keeps the value of its own
// read, although the row ends up holding 22. Channel 3 has no node and reads as 0.
TEST_F(TrendCycleReadTest, OneRowOnTwoNodesKeepsEachNodesValue) {
    build({1, 2, 0, 0, 0, 0}, {S::Block1, S::Block1, S::None, S::None, S::None, S::None});
    const auto read = reader({{1, IntToFixed4(11)}, {2, IntToFixed4(22)}});
    reads.BeginCycle();
    ASSERT_TRUE(ReadTrendChannel(TrendChannels, reads, 1, read));
    ASSERT_TRUE(ReadTrendChannel(TrendChannels, reads, 2, read));
    // The row now holds node 2's value; channel 1 still gives node 1's.
    EXPECT_EQ(TrendChannelValue(TrendChannels, 1), IntToFixed4(11));
    EXPECT_EQ(TrendChannelValue(TrendChannels, 2), IntToFixed4(22));
    EXPECT_EQ(TrendChannelValue(TrendChannels, 3), 0);
}

TEST_F(TrendCycleReadTest, FailedGroupReadFailsItsOtherChannelsWithoutARequest) {
    build({1, 1, 0, 0, 0, 0}, {S::Block1, S::Block1b, S::None, S::None, S::None, S::None});
    int calls = 0;
    // Fails on the first call and succeeds on every later one.
    const TrendBlockReader failing = [&](quint8, quint8) { return ++calls > 1; };
    reads.BeginCycle();
    EXPECT_FALSE(ReadTrendChannel(TrendChannels, reads, 1, failing));
    EXPECT_FALSE(reads.IsRead(1));
    // Channel 2's value comes from channel 1's read, which failed.
    EXPECT_FALSE(ReadTrendChannel(TrendChannels, reads, 2, failing));
    // The second channel's failure came from the record of its leader's failed read, not from a
    // second request.
    EXPECT_EQ(calls, 1);
    // The next cycle reads the node again.
    reads.BeginCycle();
    EXPECT_TRUE(ReadTrendChannel(TrendChannels, reads, 1, failing));
    EXPECT_TRUE(ReadTrendChannel(TrendChannels, reads, 2, failing));
    // One request in the new cycle serves both channels.
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------- acceptance

struct TriggerCase {
    const char* name;
    quint8 onFall;
    qint64 level;
    qint64 value;
    bool singleShot;
    bool readsOk;
    bool accepted;
    bool mark;
    quint8 armedAfter;
    // The expected TriggerArmed and TrendContinuous after the decision, starting from 1 and 1.
    quint8 continuousAfter;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class TrendTriggerTest : public TrendRunFixture,
                         public ::testing::WithParamInterface<TriggerCase> {};

// Every case starts armed and continuous, so the expected values show what the decision clears.
TEST_P(TrendTriggerTest, Decision) {
    const TriggerCase& c = GetParam();
    TriggerArmed = 1;
    TriggerOnFall = c.onFall;
    TriggerLevel = IntToFixed4(c.level);
    TrendContinuous = 1;
    TrendPassState pass;
    ApplyTriggerTest(pass, c.readsOk, IntToFixed4(c.value), c.singleShot);
    EXPECT_EQ(pass.Accepted, c.accepted);
    EXPECT_EQ(pass.TriggerMark, c.mark);
    EXPECT_EQ(TriggerArmed, c.armedAfter);
    EXPECT_EQ(TrendContinuous, c.continuousAfter);
}

// The cases expect acceptance at the level itself, in both directions. A rejected sample clears
// TrendContinuous, and single shot disarms after a hit. A failed read is not stored but leaves
// both flags as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrendTriggerTest,
    ::testing::Values(TriggerCase{"RiseBelow", 0, 50, 49, false, true, false, false, 1, 0},
                      TriggerCase{"RiseAtLevel", 0, 50, 50, false, true, true, true, 1, 1},
                      TriggerCase{"RiseSingleShotDisarms", 0, 50, 60, true, true, true, true, 0, 1},
                      TriggerCase{"FallAbove", 1, 50, 51, false, true, false, false, 1, 0},
                      TriggerCase{"FallAtLevel", 1, 50, 50, true, true, true, true, 0, 1},
                      TriggerCase{"FailedReadNotStored", 0, 50, 60, false, false, false, false, 1,
                                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// The window includes its start and excludes its stop: 45000.5 is accepted, 45000.75 is not, and
// TrendContinuous follows the decision.
TEST_F(TrendRunFixture, LongTermWindowRejectsOutsideAndNotAtStop) {
    const TDateTime start = 45000.5, stop = 45000.75;
    for (const auto& [now, inside] : std::vector<std::pair<double, bool>>{
             {45000.4, false}, {45000.5, true}, {45000.7, true}, {45000.75, false}}) {
        TrendPassState pass;
        TrendContinuous = 1;
        ApplyLongTermWindow(pass, true, now, start, stop);
        EXPECT_EQ(pass.Accepted, inside) << now;
        EXPECT_EQ(TrendContinuous, inside ? 1 : 0) << now;
    }
    TrendPassState off;
    // With the window off, even a time far outside it is accepted.
    ApplyLongTermWindow(off, false, 1.0, start, stop);
    EXPECT_TRUE(off.Accepted);
}

// Divisors 0 and 1 both record every cycle; 5 records on cycles 5 and 10 only, counting from a
// zeroed SampleCounter.
TEST_F(TrendRunFixture, RecordEverySampleDivisorCycles) {
    for (const quint16 divisor : {quint16(0), quint16(1), quint16(5)}) {
        SampleDivisor = divisor;
        SampleCounter = 0;
        std::vector<int> due;
        for (int cycle = 1; cycle <= 10; ++cycle)
            if (CountRecordCycle())
                due.push_back(cycle);
        const std::vector<int> expected = divisor == 5
                                              ? std::vector<int>{5, 10}
                                              : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        EXPECT_EQ(due, expected) << divisor;
    }
}

struct PercentCase {
    const char* name;
    Fixed4 value, maximum, minimum, expected;
};

void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << c.name;
}

class TrendPercentTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(TrendPercentTest, Value) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(TrendPercent(c.value, c.maximum, c.minimum), c.expected);
}

// Values are fixed point with four decimals. The percentage is taken of the width max - min
// without taking min from the value, so 60 in 20..120 gives 60%, not 40%. In a range symmetric
// about 0 the result is rounded to a whole percent, half to even: 1.2345 of 10 gives 12.345%,
// which becomes 12; 0.25 of 10 gives 2.5%, which becomes 2. A zero width gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrendPercentTest,
    ::testing::Values(PercentCase{"OfRange", 600000, 2400000, 0, 250000},
                      PercentCase{"NotOffsetByMinimum", 600000, 1200000, 200000, 600000},
                      PercentCase{"FourDecimals", 10000, 30000, 0, 333333},
                      PercentCase{"SymmetricWholePercent", 12345, 100000, -100000, 120000},
                      PercentCase{"SymmetricHalfToEven", 2500, 100000, -100000, 20000},
                      PercentCase{"EmptyRange", 50000, 70000, 70000, 0},
                      PercentCase{"ZeroSymmetric", 50000, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the loop

// The loop against counted hooks: reads succeed unless `failRead` says
// otherwise, the run stops after `cycles` cycles.
class TrendLoopTest : public TrendRunFixture {
protected:
    TrendRunHooks hooks() {
        TrendRunHooks h;
        h.processMessages = [this] { ++messagePasses; };
        // Logs each read with the number of finished cycles, so failRead's first argument 1 means
        // the second cycle.
        h.readBlocks = [this](quint8 node, quint8 mask) {
            ++readsDone;
            readLog.push_back({cyclesDone, node});
            if (onRead)
                onRead(node);
            return !(failRead && failRead(cyclesDone, node));
            Q_UNUSED(mask);
        };
        h.isOnline = [this] { return online; };
        h.communicationLost = [this] { ++lostMessages; };
        h.addChartPoint = [this] {
            // Chart points must be added inside the cycle's begin/end bracket; the hook returns
            // the running point count.
            EXPECT_EQ(depth, 1) << "a point outside the cycle's bracket";
            return points++;
        };
        h.beginUpdate = [this] {
            ++begins;
            ++depth;
            // A second begin before an end counts as nesting.
            EXPECT_EQ(depth, 1) << "nested bracket";
        };
        h.endUpdate = [this] {
            ++ends;
            --depth;
        };
        h.plot = [this](int k, Fixed4) { ++plots[k]; };
        h.storeSample = [this](const TrendValues& v, TDateTime) { stored.push_back(v); };
        h.writeRecord = [this](const TrendValues&, bool) { ++records; };
        h.cycleDone = [this] {
            // The stop flag is raised once the wanted number of cycles has finished, so a run ends
            // at a pass end.
            EXPECT_EQ(depth, 0) << "bracket open after a cycle";
            if (++cyclesDone >= cycles)
                TrendStopRequested = true;
        };
        // A fixed time keeps stored samples independent of the clock.
        h.now = [] { return 45000.0; };
        return h;
    }

    int cycles = 3;
    int cyclesDone = 0;
    int messagePasses = 0;
    int readsDone = 0;
    std::vector<std::pair<int, int>> readLog;
    std::function<bool(int cycle, int node)> failRead;
    std::function<void(int node)> onRead;
    bool online = true;
    int lostMessages = 0;
    int points = 0;
    int begins = 0, ends = 0, depth = 0;
    // Indexed by channel from 1, as the plot hook receives it.
    NumberedArray<int, TrendChannelCount> plots{}; // by channel
    std::vector<TrendValues> stored;
    int records = 0;
};

// One node means one read per cycle, so 3 reads. Six values each cycle give 18 stored values. One
// point and one bracket per cycle, and six message passes a cycle, as many as there are channels.
TEST_F(TrendLoopTest, SixChannelsOneNodeSixRecordsAndOnePointPerCycle) {
    build({1, 1, 1, 1, 1, 1}, {S::Block1, S::Block2, S::Block1b, S::Block1, S::Block2, S::Block1});
    TrendRecordingLoop loop(hooks());
    const TrendRunResult result = loop.Run();
    EXPECT_EQ(result.end, TrendRunEnd::AtPassEnd);
    EXPECT_EQ(result.cycles, 3);
    EXPECT_EQ(readsDone, 3);
    EXPECT_EQ(stored.size(), 18u);
    EXPECT_EQ(points, 3);
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(messagePasses, 18);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(plots[k], 3) << k;
    EXPECT_FALSE(loop.BracketOpen());
}

// failRead hits node 2 when cyclesDone is 1, that is, in the second cycle.
TEST_F(TrendLoopTest, FailedReadOfTheLastChannelStillClosesTheCycle) {
    // Channel 6 alone on node 2, whose read fails in the second cycle.
    build({1, 1, 1, 1, 1, 2}, {S::Block1, S::Block1, S::Block1, S::Block1, S::Block1, S::Block1});
    RecordingOn = 1;
    failRead = [](int cycle, int node) { return cycle == 1 && node == 2; };
    TrendRecordingLoop loop(hooks());
    loop.Run();
    EXPECT_EQ(cyclesDone, 3);
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(points, 3);
    // The failed pass is neither drawn nor stored, and its cycle writes no
    // record: nothing stale goes into the buffer or the file.
    EXPECT_EQ(plots[6], 2);
    // 18 minus the one failed value; with RecordingOn set, 2 of the 3 cycles write a record.
    EXPECT_EQ(stored.size(), 17u);
    EXPECT_EQ(records, 2);
    // The link stays online, so a failed read alone shows no lost-link message.
    EXPECT_EQ(lostMessages, 0);
}

TEST_F(TrendLoopTest, LostLinkStopsWithItsMessage) {
    build({1, 1, 0, 0, 0, 0}, {S::Block1, S::Block1, S::None, S::None, S::None, S::None});
    cycles = 100;
    // The second cycle's read fails and the link is reported offline at the same time.
    failRead = [this](int cycle, int) {
        if (cycle == 1)
            online = false;
        return cycle == 1;
    };
    TrendRecordingLoop loop(hooks());
    const TrendRunResult result = loop.Run();
    EXPECT_EQ(result.end, TrendRunEnd::AtPassEnd);
    EXPECT_EQ(result.channel, 1);
    EXPECT_EQ(lostMessages, 1);
    EXPECT_EQ(ends, begins);
    EXPECT_FALSE(loop.BracketOpen());
}

TEST_F(TrendLoopTest, StopDuringAReadEndsRightAfterIt) {
    build({1, 2, 3, 0, 0, 0}, {S::Block1, S::Block1, S::Block1, S::None, S::None, S::None});
    cycles = 100;
    // The stop is raised inside node 2's read, before channel 2 is plotted, so the run must end
    // right after that read with its bracket closed.
    onRead = [](int node) {
        if (node == 2)
            TrendStopRequested = true;
    };
    TrendRecordingLoop loop(hooks());
    const TrendRunResult result = loop.Run();
    EXPECT_EQ(result.end, TrendRunEnd::AfterRead);
    EXPECT_EQ(result.channel, 2);
    EXPECT_EQ(readsDone, 2);
    EXPECT_EQ(plots[2], 0);
    EXPECT_EQ(ends, begins);
}

TEST_F(TrendLoopTest, WindowGoneEndsWithoutTouchingIt) {
    build({1, 1, 0, 0, 0, 0}, {S::Block1, S::Block1, S::None, S::None, S::None, S::None});
    bool alive = true;
    TrendRunHooks h = hooks();
    h.alive = [&alive] { return alive; };
    // The window disappears during the first read; from then on no plot or end-of-update call may
    // reach it.
    onRead = [&alive](int) { alive = false; };
    TrendRecordingLoop loop(std::move(h));
    EXPECT_EQ(loop.Run().end, TrendRunEnd::WindowGone);
    EXPECT_EQ(plots[1], 0);
    EXPECT_EQ(ends, 0); // the window's chart is gone: no call reaches it
}

TEST_F(TrendLoopTest, OnlyTriggeredCyclesAreStoredAndDrawn) {
    // Channel 1 (node 1) triggers rising at 50. The node is read once a
    // cycle: 40 in the first cycle, 60 in the second.
    build({1, 0, 0, 0, 0, 0}, {S::Block1, S::None, S::None, S::None, S::None, S::None});
    const int row = rowOf(S::Block1);
    int readNumber = 0;
    // The first read gives 40 and every later one 60, so only the second cycle reaches the rising
    // level of 50.
    onRead = [&](int) {
        SetSignalValue(TRowTable(SignalTable), row, IntToFixed4(readNumber++ ? 60 : 40));
    };
    TriggerArmed = 1;
    TriggerChannel = 1;
    TriggerLevel = IntToFixed4(50);
    cycles = 2;
    TrendRecordingLoop loop(hooks());
    loop.Run();
    EXPECT_EQ(readsDone, 2);
    // Only that one cycle is stored, six values each carrying 60 on channel 1, and only it adds a
    // chart point.
    ASSERT_EQ(stored.size(), 6u);
    for (const TrendValues& v : stored)
        EXPECT_EQ(v[1], IntToFixed4(60));
    EXPECT_EQ(points, 1);
    EXPECT_EQ(begins, ends);
}

} // namespace
