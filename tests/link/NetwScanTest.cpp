// The network scan against the simulator with devices at chosen addresses on
// Modbus TCP: the probes in the simulator's log, the nodes kept, the window's
// texts, the main window's node tree through its hooks, Cancel, and the node
// choice after a scan.

#include "NetwScan.h"
#include "DeviceState.h"
#include "NodeTreeHooks.h"
#include "NwT.h"
#include "SetupFixture.h"

#include <QApplication>
#include <QLCDNumber>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One node of the main window's tree as the scan built it.
struct TreeNode {
    QString text;
    QStringList children;
    bool operator==(const TreeNode&) const = default;
};

QStringList Lines(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QStringList NodeChildren(const QString& number, const QString& firmware) {
    return {number + ": Parameters", number + ": Monitor Panel", number + ": Trend Recorder",
            number + ": Diagnostics", number + ": Firmware: " + firmware};
}

class NetworkScan : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        m_oldTiming = TNetwScan::Timing;
        TNetwScan::Timing.StartDelay = 0;
        NodeTreeHooks& hooks = MainNodeTreeHooks();
        hooks.resetTree = [this](const QString& root) {
            treeRoot = root;
            tree.clear();
            rootExpanded = false;
            ++treeResets;
        };
        hooks.addNode = [this](const QString& node, const QStringList& children) {
            tree.push_back({node, children});
        };
        hooks.expandRoot = [this] { rootExpanded = true; };
    }

    void TearDown() override {
        MainNodeTreeHooks() = NodeTreeHooks{};
        TNetwScan::Timing = m_oldTiming;
        SetupFixture::TearDown();
    }

    // The simulator with devices at the addresses given (none at 1 unless
    // listed) and the link open on it. Absent addresses answer with the
    // gateway exception (fast), or stay silent and cost the response time.
    void start(std::initializer_list<int> devices, bool silentAbsent = false, int attempts = 1) {
        zen60sim::SimConfig config;
        config.absentUnitException = silentAbsent ? 0 : 11;
        ASSERT_NO_FATAL_FAILURE(startSimulator(config));
        sim->removeDevice(1);
        for (int address : devices)
            sim->addDevice(address);
        RegisterLink::Timing.MaxAttempts = static_cast<quint8>(attempts);
        ASSERT_NO_FATAL_FAILURE(openLink());
        sim->clearLog();
    }

    // The addresses probed, in the order of the log (each a read of the
    // firmware register).
    std::vector<int> probed() const {
        std::vector<int> addresses;
        for (const zen60sim::LogEntry& entry : sim->log()) {
            EXPECT_EQ(entry.function, 3);
            EXPECT_EQ(entry.start, 1104);
            EXPECT_EQ(entry.count, 1);
            addresses.push_back(entry.address);
        }
        return addresses;
    }

    // Runs ScanNetwork with the real modal window; watch gets the window
    // before it is shown. A safety close keeps a broken scan from blocking.
    void scan(const std::function<void(TNetwScan&)>& watch = {}) {
        TNetwScan::SetAnswerHook([&](TNetwScan& form) {
            window = &form;
            if (watch)
                watch(form);
            QTimer::singleShot(20000, &form, [&form] {
                ADD_FAILURE() << "the scan window did not close";
                form.QDialog::done(QDialog::Rejected);
            });
            form.QDialog::exec();
            seen.result = form.result();
            seen.visible = form.isVisible();
            seen.maxNode = form.LabelMaxNode->text();
            seen.found = form.lblFond_Valu->text();
            seen.lines = Lines(form.lstNode);
            seen.progress = form.ProgressBar1->value();
            seen.progressMaximum = form.ProgressBar1->maximum();
        });
        ScanNetwork();
    }

    struct Seen {
        int result = -1;
        bool visible = true;
        QString maxNode;
        QString found;
        QStringList lines;
        int progress = -1;
        int progressMaximum = -1;
    } seen;
    QPointer<TNetwScan> window;

    QString treeRoot;
    std::vector<TreeNode> tree;
    bool rootExpanded = false;
    int treeResets = 0;

private:
    TNetwScanTiming m_oldTiming;
};

std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int i = first; i <= last; ++i)
        values.push_back(i);
    return values;
}

// ---------------------------------------------------------------- a whole scan

TEST_F(NetworkScan, PollsEachAddressUpToTheMaximumAndKeepsTheNodesThatAnswer) {
    ASSERT_NO_FATAL_FAILURE(start({5, 12, 17}));
    MaxScanNodes = 16;
    NetworkNodes[20].NODE_ID = true; // from an earlier scan
    std::vector<int> progress;
    std::vector<int> display;
    int busyDuringScan = -1;
    bool modal = false;
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOT_DIR");
    scan([&](TNetwScan& form) {
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, &form, [&](int value) {
            progress.push_back(value);
            display.push_back(form.NodeAddressDisplay->intValue());
            if (value == 1) {
                busyDuringScan = BusyCounter;
                modal = QApplication::activeModalWidget() == &form;
            }
            if (value == 13 && !shots.isEmpty())
                form.grab().save(QString::fromLocal8Bit(shots) + "/netscan.png");
        });
    });

    EXPECT_EQ(probed(), Range(1, 16)); // 17 is beyond the maximum
    EXPECT_TRUE(modal);
    EXPECT_EQ(seen.result, QDialog::Accepted);
    EXPECT_FALSE(seen.visible);   // it closes itself
    EXPECT_TRUE(window.isNull()); // and is freed
    EXPECT_EQ(busyDuringScan, 1);
    EXPECT_EQ(BusyCounter, 0);

    std::vector<int> expectedProgress = Range(1, 16);
    expectedProgress.push_back(0);
    EXPECT_EQ(progress, expectedProgress);
    EXPECT_EQ(std::vector<int>(display.begin(), display.end() - 1), Range(1, 16));
    EXPECT_EQ(seen.progressMaximum, 16);
    EXPECT_EQ(seen.maxNode, "16");
    EXPECT_EQ(seen.found, "2");
    EXPECT_EQ(seen.lines, (QStringList{"Node 005: Firmware: 1.36", "Node 012: Firmware: 1.36"}));

    for (int address = 1; address <= MaxNetworkNodes; ++address) {
        SCOPED_TRACE(address);
        const bool found = address == 5 || address == 12;
        EXPECT_EQ(NetworkNodes[address].NODE_ID, found);
        EXPECT_EQ(NetworkNodes[address].SREV, found ? 136 : 0);
        EXPECT_EQ(NetworkNodes[address].STR1, found ? "KX-ZEN60" : "");
    }
    EXPECT_EQ(NetworkScanned, 1);

    EXPECT_EQ(treeResets, 1);
    EXPECT_EQ(treeRoot, "KX-ZEN60 Network");
    EXPECT_EQ(tree, (std::vector<TreeNode>{{"005 : KX-ZEN60", NodeChildren("005", "1.36")},
                                           {"012 : KX-ZEN60", NodeChildren("012", "1.36")}}));
    EXPECT_TRUE(rootExpanded);
    EXPECT_TRUE(answers.shown().isEmpty()); // no message at the end
    EXPECT_TRUE(errorWindows.empty());      // absent addresses are passed over
}

struct RevisionCase {
    int reported;
    int kept;
    const char* shown;
};

// Firmware numbers reported one digit short or long are brought to the
// three-digit form before they are kept and shown; any number is listed.
TEST_F(NetworkScan, KeepsTheFirmwareNumberInItsThreeDigitForm) {
    const RevisionCase cases[] = {{95, 950, "9.50"},   {1360, 136, "1.36"}, {136, 136, "1.36"},
                                  {99, 990, "9.90"},   {100, 100, "1.00"},  {1000, 1000, "10.00"},
                                  {1001, 100, "1.00"}, {350, 350, "3.50"},  {0, 0, "0.00"}};
    ASSERT_NO_FATAL_FAILURE(start({3}));
    MaxScanNodes = 3;
    for (const RevisionCase& c : cases) {
        SCOPED_TRACE(c.reported);
        sim->device(3)->pin(1104, static_cast<quint16>(c.reported));
        TNetwScan form; // without an answer hook: runs at once, modeless
        form.exec();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(NetworkNodes[3].SREV, c.kept);
        EXPECT_EQ(Lines(form.lstNode), QStringList{QString("Node 003: Firmware: ") + c.shown});
        ASSERT_EQ(tree.size(), 1u);
        EXPECT_EQ(tree[0].text, "003 : KX-ZEN60");
        EXPECT_EQ(tree[0].children.last(), QString("003: Firmware: ") + c.shown);
    }
    EXPECT_EQ(BusyCounter, 0);
}

// A scan that finds nothing leaves the network unscanned, whatever an
// earlier scan found; the silent addresses cost their time-outs only.
TEST_F(NetworkScan, ScanFindingNothingLeavesTheNetworkUnscanned) {
    ASSERT_NO_FATAL_FAILURE(start({}, true));
    MaxScanNodes = 2;
    NetworkScanned = 1;
    NetworkNodes[2] = STAT_REC{true, 136, "KX-ZEN60"};
    scan();
    EXPECT_EQ(probed(), Range(1, 2));
    EXPECT_EQ(NetworkScanned, 0);
    EXPECT_FALSE(NetworkNodes[2].NODE_ID);
    EXPECT_EQ(NetworkNodes[2].STR1, "");
    EXPECT_EQ(seen.result, QDialog::Accepted);
    EXPECT_EQ(seen.found, "0");
    EXPECT_TRUE(seen.lines.isEmpty());
    EXPECT_EQ(treeRoot, "KX-ZEN60 Network");
    EXPECT_TRUE(tree.empty());
    EXPECT_TRUE(rootExpanded);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(errorWindows.empty());
}

// The maximum is kept within the network's addresses.
TEST_F(NetworkScan, MaximumOutsideTheNetworkIsClamped) {
    ASSERT_NO_FATAL_FAILURE(start({1}));
    MaxScanNodes = 0;
    scan();
    EXPECT_EQ(probed(), std::vector<int>{1});
    EXPECT_EQ(seen.maxNode, "1");
    EXPECT_EQ(NetworkScanned, 1);
}

// ---------------------------------------------------------------- cancel

// Cancel pressed while the probe of a silent address waits to try again: the
// wait ends at once, no further address is polled, the nodes found so far
// stay, and the window outlives its scan loop.
TEST_F(NetworkScan, CancelEndsTheScanAfterTheProbeUnderWayAndKeepsTheNodesFound) {
    ASSERT_NO_FATAL_FAILURE(start({1, 2}, true, 3));
    MaxScanNodes = 16;
    struct AtCancel {
        bool pressed = false;
        bool alive = false;
        bool scanning = false;
        bool visible = true;
        int busy = -1;
    } at;
    scan([&](TNetwScan& form) {
        // Pressed once the simulator has the first request to address 3, so
        // in the wait before the probe's second attempt (timers run only
        // in the link's waits).
        auto* press = new QTimer(&form);
        QObject::connect(press, &QTimer::timeout, &form, [&, press] {
            if (sim->logSize() < 3)
                return;
            press->stop();
            QPointer<TNetwScan> guard = &form;
            form.ESCCANCEL->click();
            at.pressed = true;
            at.alive = !guard.isNull();
            at.scanning = form.IsScanning();
            at.visible = form.isVisible();
            at.busy = BusyCounter;
        });
        press->start(5);
    });
    ASSERT_TRUE(at.pressed);
    EXPECT_TRUE(at.alive);
    EXPECT_TRUE(at.scanning);
    EXPECT_FALSE(at.visible);
    EXPECT_EQ(at.busy, 1); // held until the scan has stopped
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(window.isNull());

    // Address 3 was asked once of its three attempts.
    EXPECT_EQ(probed(), Range(1, 3));
    EXPECT_EQ(NetworkScanCancel, 1);
    EXPECT_EQ(seen.result, QDialog::Rejected);
    EXPECT_EQ(seen.progress, 0);
    EXPECT_EQ(seen.found, "2");
    EXPECT_EQ(seen.lines, (QStringList{"Node 001: Firmware: 1.36", "Node 002: Firmware: 1.36"}));
    EXPECT_TRUE(NetworkNodes[1].NODE_ID);
    EXPECT_TRUE(NetworkNodes[2].NODE_ID);
    EXPECT_EQ(NetworkScanned, 1);
    EXPECT_EQ(tree, (std::vector<TreeNode>{{"001 : KX-ZEN60", NodeChildren("001", "1.36")},
                                           {"002 : KX-ZEN60", NodeChildren("002", "1.36")}}));
    EXPECT_FALSE(rootExpanded); // the scan ended at once
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Escape before the scan has started: no probe, and the nodes and the mark
// of the earlier scan stay as they were.
TEST_F(NetworkScan, EscapeBeforeTheScanStartsPollsNothing) {
    ASSERT_NO_FATAL_FAILURE(start({1}));
    TNetwScan::Timing.StartDelay = 60000;
    NetworkScanned = 1;
    NetworkNodes[7] = STAT_REC{true, 136, "KX-ZEN60"};
    scan([](TNetwScan& form) {
        QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Escape); });
    });
    EXPECT_EQ(seen.result, QDialog::Rejected);
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(treeResets, 0);
    EXPECT_EQ(NetworkScanned, 1);
    EXPECT_TRUE(NetworkNodes[7].NODE_ID);
    EXPECT_EQ(BusyCounter, 0);
}

// ---------------------------------------------------------------- the choice after a scan

TEST_F(NetworkScan, NodeChoiceOffersTheNodesFound) {
    ASSERT_NO_FATAL_FAILURE(start({5, 12}));
    MaxScanNodes = 12;
    scan();
    QStringList shown;
    TNwT::SetAnswerHook([&](TNwT& form) {
        QTreeWidgetItem* root = form.NETWORK->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            shown << root->child(i)->text(0) << root->child(i)->child(0)->text(0);
        form.NETWORKMouseDown(root->child(1)->child(0));
        form.SelectDrive->click();
    });
    EXPECT_EQ(SelectNetworkNode(), 12);
    EXPECT_EQ(shown, (QStringList{"005 : KX-ZEN60", "005: Firmware: 1.36", "012 : KX-ZEN60",
                                  "012: Firmware: 1.36"}));
}

} // namespace
