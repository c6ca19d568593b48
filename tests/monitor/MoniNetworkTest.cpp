// The monitor panel on a multi-drop network: node lists, the scan it asks
// for, and one block read per node and cycle.

#include "MoniFixture.h"

#include "DeviceState.h"
#include "MonitorReport.h"
#include "MonitorState.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <set>

namespace {

// Setting `multiDropLink` in the constructor takes effect before the base SetUp, which then adds
// device 7 and the Modbus TCP interface setting.
class MonitorPanelNetwork : public MoniFixture {
protected:
    MonitorPanelNetwork() { multiDropLink = true; }

    // Marks only the given node numbers as present: every node flag is cleared first, then
    // `NetworkScanned` is raised.
    void scanned(std::initializer_list<int> nodes) {
        for (STAT_REC& node : NetworkNodes)
            node.NODE_ID = false;
        for (const int node : nodes)
            NetworkNodes[node].NODE_ID = true;
        NetworkScanned = 1;
    }
    // Clears the scan so the next test starts unscanned.
    void TearDown() override {
        scanned({});
        NetworkScanned = 0;
        MoniFixture::TearDown();
    }
    // The texts of meter n's node list, in order.
    QStringList items(int n) const {
        QStringList texts;
        const QComboBox* box = moni->Node[n];
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
};

TEST_F(MonitorPanelNetwork, NodeListsOfferTheScannedNodesWithTheDevicesOwnSelected) {
    ASSERT_TRUE(SerialSetup->IsMultiDrop());
    scanned({1, 7});
    DeviceAddress = 7;
    // Shown again because the base SetUp showed the panel before this test's scan.
    moni->FormShow();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(items(n), QStringList({"Node 001", "Node 007"}));
        EXPECT_EQ(moni->Node[n]->currentIndex(), 1);
        EXPECT_EQ(moni->MeterNode(n), 7);
    }
    EXPECT_TRUE(moni->ScanNetw->isEnabled());
    EXPECT_TRUE(moni->ShowNW->isEnabled());
}

TEST_F(MonitorPanelNetwork, ARememberedNodePastTheEndOfAShorterListFallsBackToTheFirst) {
    // A remembered index of 5 is past the two-entry list, and address 9 is not in the scan. Every
    // meter therefore falls back to index 0, which is node 1.
    MonitorNodePreselect = {5, 5, 5, 5};
    scanned({1, 7});
    DeviceAddress = 9; // not found in this scan
    moni->FormShow();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(moni->Node[n]->currentIndex(), 0);
        EXPECT_EQ(moni->MeterNode(n), 1);
    }
}

// Unscanned, the panel offers a scan; the queued No declines it. The list then holds only "No
// Network" and the meter's node is 0. Start refuses with its own message and sends no request.
TEST_F(MonitorPanelNetwork, UnscannedItOffersTheScanAndWillNotStart) {
    NetworkScanned = 0;
    answers.push(mrNo);
    moni->FormShow();
    EXPECT_EQ(answers.texts(),
              QStringList{"Network has not been scanned!, would you like to scan it now?"});
    EXPECT_EQ(items(1), QStringList{"No Network"});
    EXPECT_EQ(moni->MeterNode(1), 0);

    choose(1, QStringLiteral("Stator 1 Temperature"));
    answers.clear();
    moni->Start1->click();
    EXPECT_EQ(answers.texts(), QStringList{"Please scan network first !"});
    EXPECT_TRUE(sim->log().empty());
    EXPECT_EQ(MonitorActive, 0);
}

// Meters 1 and 2 on node 1 both use block 1 (2001), so node 1 is read once. Meters 3 and 4 on node
// 7 need blocks 1 and 2 (2001 and 2019). Each cycle is therefore three reads in a fixed order.
TEST_F(MonitorPanelNetwork, EachNodesBlocksAreReadOnceACycle) {
    scanned({1, 7});
    DeviceAddress = 1;
    moni->FormShow();
    choose(1, QStringLiteral("Stator 1 Temperature"));
    choose(2, QStringLiteral("Stator 2 Temperature"));
    choose(3, QStringLiteral("Stator 1 Temperature"));
    moni->Node[3]->setCurrentIndex(1); // node 7
    choose(4, QStringLiteral("Analog Input 1"));
    moni->Node[4]->setCurrentIndex(1);
    runLoop([](const std::vector<LoopSample>& s) { return cycles(s) >= 3; });

    // Node 1 reads block 1 (meters 1 and 2); node 7 blocks 1 and 2 (meters 3, 4).
    std::vector<std::pair<int, int>> reads;
    for (const zen60sim::LogEntry& e : blockReads())
        reads.emplace_back(e.address, e.start);
    ASSERT_GE(reads.size(), 9u);
    // Checks whole groups of three; a partial group at the end of the log is skipped.
    for (std::size_t i = 0; i + 3 <= reads.size(); i += 3) {
        EXPECT_EQ(reads[i], std::make_pair(1, 2001)) << i;
        EXPECT_EQ(reads[i + 1], std::make_pair(7, 2001)) << i;
        EXPECT_EQ(reads[i + 2], std::make_pair(7, 2019)) << i;
    }
}

// Three header columns with the node column last, and one line per meter. Line index 2 is meter 3,
// which was moved to node 7.
TEST_F(MonitorPanelNetwork, ReportHasTheNodeColumnWithEachMetersNode) {
    scanned({1, 7});
    DeviceAddress = 1;
    moni->FormShow();
    moni->Node[3]->setCurrentIndex(1);
    const TReportContent content = MonitorReportContent(moni->MonitorReportData());
    ASSERT_EQ(content.header.size(), 3u);
    EXPECT_EQ(content.header.back().caption, "Network Node");
    ASSERT_EQ(content.lines.size(), 4u);
    EXPECT_EQ(content.lines[0].cells.back(), "Node 001");
    EXPECT_EQ(content.lines[2].cells.back(), "Node 007");
}

} // namespace
