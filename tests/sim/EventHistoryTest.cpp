// The event history through its selection protocol, walked as the program
// walks it: read the present number, then for each event write its number to
// 1120, read it back, read the record from 1121..1124, newest first.

#include "Simulator.h"

#include <modbus/modbus.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <set>

using namespace zen60sim;

namespace {

// Holds the result of one walk: the selected numbers and their records in the order read, how many
// read-backs mismatched, and whether any Modbus call failed.
struct Walk {
    std::vector<int> numbers;
    std::vector<HistoryRecord> records;
    int mismatches = 0;
    bool failed = false;
};

// Stops at an empty record (code 0 or 65535), after a second mismatch of the
// selection read-back, or when the numbers come round to the present one.
Walk WalkEvents(int port, int address) {
    Walk walk;
    // Modbus TCP to the simulator on the loopback address; the slave id picks which device's bank
    // answers.
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_set_slave(ctx, address);
    if (modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        walk.failed = true;
        return walk;
    }
    uint16_t present = 0;
    // 1119 holds the present (newest) event number; 0 means an empty store, so the loop never runs
    // and only this one read is made.
    if (modbus_read_registers(ctx, 1119, 1, &present) != 1)
        walk.failed = true;
    int n = present;
    bool mismatch = false;
    while (!walk.failed && present != 0) {
        const uint16_t select = static_cast<uint16_t>(n);
        uint16_t echo = 0;
        uint16_t words[4] = {};
        if (modbus_write_registers(ctx, 1120, 1, &select) != 1 ||
            modbus_read_registers(ctx, 1120, 1, &echo) != 1) {
            walk.failed = true;
            break;
        }
        // A wrong read-back retries the same n; only two mismatches in a row end the walk, because
        // a good echo clears the flag.
        if (echo != select) {
            ++walk.mismatches;
            if (mismatch)
                break;
            mismatch = true;
            continue;
        }
        mismatch = false;
        if (modbus_read_registers(ctx, 1121, 4, words) != 4) {
            walk.failed = true;
            break;
        }
        if (words[0] == 0 || words[0] == 65535)
            break;
        walk.numbers.push_back(n);
        walk.records.push_back({words[0], words[1], words[2], words[3]});
        // Numbers run downwards and wrap from 1 to kEventCapacity: present 5 gives 5, 4, 3, 2, 1,
        // 447, ... 6, and the walk stops before coming back to 5, so no number is read twice.
        n = n == 1 ? kEventCapacity : n - 1;
        if (n == present)
            break;
    }
    // Reached after any break as well as at the normal end, so the context is released whenever
    // the connect succeeded.
    modbus_close(ctx);
    modbus_free(ctx);
    return walk;
}

// Each test gets a simulator with one device at address 1, started before the test body; m_bank
// points into the simulator and lives as long as the simulator does.
class EventHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_bank = &m_sim.addDevice(1);
        ASSERT_TRUE(m_sim.start());
    }
    Simulator m_sim;
    Bank* m_bank = nullptr;
};

TEST_F(EventHistoryTest, FullStoreServes447RecordsNewestFirst) {
    // A full store whose newest event is number 5.
    m_bank->fillEvents(kEventCapacity, 5);
    const Walk walk = WalkEvents(m_sim.port(), 1);
    ASSERT_FALSE(walk.failed);
    ASSERT_EQ(walk.numbers.size(), 447u);
    EXPECT_EQ(walk.numbers.front(), 5);
    EXPECT_EQ(walk.numbers[5], 447); // 5, 4, 3, 2, 1, 447, ...
    EXPECT_EQ(walk.numbers.back(), 6);
    for (std::size_t i = 0; i < walk.numbers.size(); ++i)
        ASSERT_EQ(walk.records[i], Bank::GeneratedEvent(walk.numbers[i])) << walk.numbers[i];
    // Every record is a different event.
    std::set<int> distinct(walk.numbers.begin(), walk.numbers.end());
    EXPECT_EQ(distinct.size(), 447u);
}

TEST_F(EventHistoryTest, PartialStoreEndsAtTheFirstEmptyRecord) {
    // Three events with present 2 give 2, 1 and 447; the next slot, 446, is empty with code 0.
    m_bank->fillEvents(3, 2);
    EXPECT_EQ(WalkEvents(m_sim.port(), 1).numbers, (std::vector<int>{2, 1, 447}));
    // Empty slots marked 65535 instead of 0 end the walk at the same place.
    m_bank->setEmptyEventCode(65535);
    EXPECT_EQ(WalkEvents(m_sim.port(), 1).numbers, (std::vector<int>{2, 1, 447}));
}

TEST_F(EventHistoryTest, EmptyStoreReadsPresentZero) {
    m_bank->fillEvents(0, 0);
    const Walk walk = WalkEvents(m_sim.port(), 1);
    EXPECT_FALSE(walk.failed);
    EXPECT_TRUE(walk.numbers.empty());
    EXPECT_EQ(m_sim.logSize(), 1u); // only the present number was read
}

TEST_F(EventHistoryTest, RecordMarkedNoEventEndsTheWalk) {
    m_bank->fillEvents(kEventCapacity, 447);
    // In a full store whose newest event is 447, slot 445 marked as no event stops the walk after
    // 447 and 446.
    m_bank->setEvent(445, {65535, 0, 0, 0});
    EXPECT_EQ(WalkEvents(m_sim.port(), 1).numbers, (std::vector<int>{447, 446}));
}

TEST_F(EventHistoryTest, SelectionMisEchoOnceThenAlways) {
    m_bank->fillEvents(kEventCapacity, 10);
    // One wrong echo is retried and the full store is still read; -1 makes every echo wrong, so
    // the walk gives up at the first number with nothing read.
    m_bank->setEventMisEcho(1);
    Walk walk = WalkEvents(m_sim.port(), 1);
    EXPECT_EQ(walk.mismatches, 1);
    EXPECT_EQ(walk.numbers.size(), 447u);

    m_bank->setEventMisEcho(-1);
    walk = WalkEvents(m_sim.port(), 1);
    EXPECT_EQ(walk.mismatches, 2);
    EXPECT_TRUE(walk.numbers.empty());
}

TEST_F(EventHistoryTest, PymodbusClientWalksTheStore) {
    m_bank->fillEvents(kEventCapacity, 200);
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    // The script gets the simulator's port and the device address; stdout and stderr are merged so
    // that a failure prints both.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZEN60_SIM_SCRIPTS "/walk_events.py"),
                  QString::number(m_sim.port()), QStringLiteral("1")});
    // Allows up to 60 s for the script to walk all 447 records.
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString output = QString::fromUtf8(python.readAll()).trimmed();
    ASSERT_EQ(python.exitCode(), 0) << qPrintable(output);
    // count, first number, last number, sum of the codes
    int codes = 0;
    // A full store holds every number from 1 to 447, so the expected code sum covers all of them;
    // with present 200 the walk runs from 200 down to 201.
    for (int n = 1; n <= kEventCapacity; ++n)
        codes += Bank::GeneratedEvent(n).code;
    EXPECT_EQ(output, QStringLiteral("447 200 201 %1").arg(codes));
}

} // namespace
