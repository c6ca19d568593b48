// The network scan routine with no window in the program: the register link
// on the simulator (devices at 5 and 12, absent addresses answering with the
// gateway exception), the nodes it keeps, its found-node callback and its
// cancel flag.

#include "DeviceBuilder.h"
#include "LinkSettings.h"
#include "LongLivedWindows.h"
#include "MessageAnswers.h"
#include "NetworkScan.h"
#include "NodeTreeHooks.h"
#include "RegisterLink.h"
#include "Simulator.h"
#include "TempSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ScanRoutine : public ::testing::Test {
protected:
    // Each probe gets one attempt, and the simulator answers absent units with exception 11, so
    // absent addresses fail fast instead of waiting out a time-out.
    void SetUp() override {
        InitializeDeviceDescription();
        RegisterLink::Timing.MaxAttempts = 1;
        zen60sim::SimConfig config;
        config.absentUnitException = 11;
        sim = std::make_unique<zen60sim::Simulator>(config);
        sim->addDevice(5);
        // Device 12 is built with 202, the value the first test expects to find kept as its SREV.
        sim->addDevice(12, 202);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        PointLinkAtSimulator(sim->port(), 300);
        ProgramLink = new RegisterLink; // freed by the guard
        ASSERT_TRUE(ProgramLink->OpenFromStoredSettings()) << qPrintable(answers.lastText());
        // Only the node texts are recorded; the children lists are ignored in these tests.
        MainNodeTreeHooks().addNode = [this](const QString& node, const QStringList&) {
            treeNodes << node;
        };
        MainNodeTreeHooks().expandRoot = [this] { rootExpanded = true; };
        // The log is cleared so that probed() sees only the scan's requests, not those made while
        // opening the link.
        sim->clearLog();
    }
    void TearDown() override {
        MainNodeTreeHooks() = NodeTreeHooks{};
        windows.release();
        sim->stop();
    }
    // Returns one address for each request in the simulator's log, in the order the requests
    // arrived.
    std::vector<int> probed() const {
        std::vector<int> addresses;
        for (const zen60sim::LogEntry& entry : sim->log())
            addresses.push_back(entry.address);
        return addresses;
    }

    TempSettings settings;
    MessageAnswers answers;
    LongLivedWindowsGuard windows;
    std::unique_ptr<zen60sim::Simulator> sim;
    QStringList treeNodes;
    bool rootExpanded = false;
};

TEST_F(ScanRoutine, FindsTheSimulatorsNodesOfSixteenWithoutAWindow) {
    NetworkNodes[20].NODE_ID = true; // from an earlier scan
    std::vector<int> probing;
    std::vector<std::pair<int, int>> found; // address, count so far
    NetworkScanSteps steps;
    steps.probing = [&](int address) { probing.push_back(address); };
    steps.foundNode = [&](int address, const STAT_REC& node, int count) {
        EXPECT_TRUE(node.NODE_ID);
        found.emplace_back(address, count);
    };
    volatile bool cancel = false;
    // Probes addresses 1 to 16 in order. It calls probing before each probe, and foundNode with
    // the running count of nodes found.
    const NetworkScanResult result = ScanNetworkNodes(16, &cancel, steps);

    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Found, 2);
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{5, 1}, {12, 2}}));
    std::vector<int> all;
    for (int a = 1; a <= 16; ++a)
        all.push_back(a);
    EXPECT_EQ(probing, all);
    EXPECT_EQ(probed(), all);
    EXPECT_EQ(NetworkNodes[5].SREV, 136);
    EXPECT_EQ(NetworkNodes[12].SREV, 202);
    EXPECT_EQ(NetworkNodes[12].STR1, "KX-ZEN60");
    // Address 20 is cleared even though it lies beyond 16, so a scan drops every earlier result.
    EXPECT_FALSE(NetworkNodes[20].NODE_ID);
    EXPECT_EQ(NetworkScanned, 1);
    EXPECT_EQ(treeNodes, (QStringList{"005 : KX-ZEN60", "012 : KX-ZEN60"}));
    EXPECT_TRUE(rootExpanded);
    EXPECT_TRUE(answers.shown().isEmpty());
    // The routine runs to its end without creating any widget.
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
}

TEST_F(ScanRoutine, TheCancelFlagEndsTheScanAfterTheProbeUnderWay) {
    volatile bool cancel = false;
    NetworkScanSteps steps;
    // The first find, at address 5, sets the flag, so the scan stops after that probe. Completed
    // is false and Found is 1, the mark stays set because a node was found, and the root is never
    // expanded.
    steps.foundNode = [&](int, const STAT_REC&, int) { cancel = true; };
    const NetworkScanResult result = ScanNetworkNodes(16, &cancel, steps);
    EXPECT_FALSE(result.Completed);
    EXPECT_EQ(result.Found, 1);
    EXPECT_EQ(probed(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(NetworkScanned, 1);
    EXPECT_FALSE(rootExpanded);
}

TEST_F(ScanRoutine, AnEmptyScanLeavesNoScannedMarkAndTheLastAddressStaysInRange) {
    NetworkScanned = 1;
    NetworkScanSteps steps;
    int probes = 0;
    // This probe step replaces the real request: returning -1 marks each address absent, so the
    // simulator's log stays empty.
    steps.probe = [&](quint8, const volatile bool*) {
        ++probes;
        return -1;
    };
    // 999 lies above the network's range, so the scan probes exactly MaxNetworkNodes addresses.
    // With no cancel flag, it runs to the end.
    const NetworkScanResult result = ScanNetworkNodes(999, nullptr, steps);
    EXPECT_TRUE(result.Completed);
    EXPECT_EQ(result.Found, 0);
    EXPECT_EQ(probes, MaxNetworkNodes);
    // The mark drops from 1 to 0 because nothing was found.
    EXPECT_EQ(NetworkScanned, 0);
    EXPECT_TRUE(sim->log().empty());
}

} // namespace
