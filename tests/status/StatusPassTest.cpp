// One status pass without the window, against the simulator: the requests in
// their order, where the fault history lands, the refusals, and the
// status-bar texts the window shows.

#include "StatusPass.h"
#include "DeviceItems.h"
#include "StatusFixture.h"

#include <ostream>

namespace {

using RequestList = std::vector<std::pair<int, int>>;

// Each test starts online with one device at address 1 and PassWait zeroed. TearDown puts back a
// default TStatusTiming because it is a global that would otherwise carry into later tests.
class StatusPass : public StatusFixture {
protected:
    void SetUp() override {
        StatusFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(goOnline());
        StatusTiming.PassWait = 0;
    }
    void TearDown() override {
        StatusTiming = TStatusTiming{};
        StatusFixture::TearDown();
    }
    // What the dependency and scaling reads send on their own.
    RequestList dependencyAndScalingReads() {
        // Runs the two reads a pass begins with, on their own, and keeps what they logged. It then
        // clears the log so the pass under test starts from an empty one; the result is the prefix
        // the pass's own log must repeat.
        EXPECT_TRUE(ReadSignalDependencies(1, SignalTable, ParameterTable, nullptr));
        EXPECT_TRUE(ReadSignalScaling(1, 1, false, false, nullptr));
        RequestList expected = reads();
        sim->clearLog();
        return expected;
    }
};

// Word i of the history goes to request 0 when below 8, else request 1. For example, i = 9 is
// element 1 of the second request, array index 9 and register 1116.
TEST_F(StatusPass, FaultHistoryIsReadAsEightThenFourRegisters) {
    const auto requests = FaultHistoryRequests(SpecialRegisters[sriLatestFault]);
    ASSERT_EQ(SpecialRegisters[sriLatestFault], 1107);
    ASSERT_EQ(requests[0].size(), 8);
    ASSERT_EQ(requests[1].size(), 4);
    for (int i = 0; i < FaultHistoryWords; ++i) {
        const TWuvoArrayToRegister& pair = requests[i < 8 ? 0 : 1][i < 8 ? i : i - 8];
        EXPECT_EQ(pair.ArrayIndex, i);
        EXPECT_EQ(pair.RegisterIndex, 1107 + i);
    }
}

TEST_F(StatusPass, OnePassSendsItsRequestsInOrder) {
    RequestList expected = dependencyAndScalingReads();
    ASSERT_FALSE(expected.empty());
    // After the prefix come fault history 1107–1114 and 1115–1118, then three signal blocks:
    // 2001–2018, 2019–2034 and the single 2037.
    expected.insert(expected.end(), {{1107, 8}, {1115, 4}, {2001, 18}, {2019, 16}, {2037, 1}});
    std::vector<int> steps;
    EXPECT_TRUE(ReadStatusPass(1, [&steps](int step) { steps.push_back(step); }));
    EXPECT_EQ(reads(), expected);
    // A log no longer than the reads means the pass wrote nothing.
    EXPECT_EQ(sim->logSize(), expected.size()) << "only reads";
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SignalScaling.CurrentChannel, StatusScalingSlot);
}

TEST_F(StatusPass, FaultHistoryRegistersLandInOrder) {
    for (int i = 0; i < FaultHistoryWords; ++i)
        bank().pin(1107 + i, static_cast<std::uint16_t>(100 + i));
    EXPECT_TRUE(ReadStatusPass(1, {}));
    for (int i = 0; i < FaultHistoryWords; ++i)
        EXPECT_EQ(FaultHistory[static_cast<std::size_t>(i)], 100 + i) << i;
}

TEST_F(StatusPass, FailedReadEndsThePassAtOnce) {
    const RequestList before = dependencyAndScalingReads();
    // With 1115–1118 silenced, the failed request is still logged, but nothing after it is sent.
    fault("silence#1115-1118");
    EXPECT_FALSE(ReadStatusPass(1, {}));
    RequestList expected = before;
    expected.insert(expected.end(), {{1107, 8}, {1115, 4}});
    EXPECT_EQ(reads(), expected) << "the signal blocks are not read";
}

TEST_F(StatusPass, StopFlagFailsEveryReadWithoutARequest) {
    // Set before the pass, so even its dependency and scaling reads are not sent.
    StatusStopRequested = true;
    EXPECT_FALSE(ReadStatusPass(1, {}));
    EXPECT_FALSE(ReadFaultHistoryRegisters(1, FaultHistoryRequests(1107)[0]));
    EXPECT_EQ(sim->logSize(), 0u);
}

TEST_F(StatusPass, NodeOutsideTheNetworkRangeIsNeverRead) {
    // Zero, the top of the byte range and the top of quint16 are all refused before any request.
    for (const quint16 node : {quint16(0), quint16(255), quint16(65535)}) {
        SCOPED_TRACE(node);
        EXPECT_FALSE(ReadStatusPass(node, {}));
    }
    EXPECT_EQ(sim->logSize(), 0u) << "address 0 would be a broadcast";
}

TEST_F(StatusPass, DemoFaultHistoryIsRandomAndSendsNothing) {
    DemoMode = 1;
    // 999 lies above the accepted range, so the check below proves each word was overwritten.
    FaultHistory.fill(999);
    for (const auto& pairs : FaultHistoryRequests(1107))
        EXPECT_TRUE(ReadFaultHistoryRegisters(1, pairs));
    EXPECT_EQ(sim->logSize(), 0u);
    for (const quint16 word : FaultHistory)
        EXPECT_LE(word, 254);
}

// ---------------------------------------------------------------- status bar

struct BarCase {
    bool demo;
    bool active;
    bool online;
    const char* text;
};

// Gives gtest readable names for the three flags of a failing case instead of raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << "demo " << c.demo << " active " << c.active << " online " << c.online;
}

class StatusBarTexts : public ::testing::TestWithParam<BarCase> {};

TEST_P(StatusBarTexts, SecondPanel) {
    const BarCase& c = GetParam();
    EXPECT_EQ(StatusBarText(c.demo, c.active, c.online), QString::fromLatin1(c.text));
}

// Demo wins over the other flags. Outside demo, ACTIVE needs both active and online. Offline is
// always plain OFF, and only online-but-inactive adds the start-button hint.
INSTANTIATE_TEST_SUITE_P(
    States, StatusBarTexts,
    ::testing::Values(
        BarCase{true, true, true, " STATUS: DEMO RUNNING"},
        BarCase{true, false, false, " STATUS: DEMO RUNNING"},
        BarCase{false, true, true, " STATUS: ACTIVE"},
        BarCase{false, false, true,
                " STATUS: OFF (Click start button to activate real-time status and diagnostics)"},
        BarCase{false, true, false, " STATUS: OFF"}, BarCase{false, false, false, " STATUS: OFF"}));

} // namespace
