// The setup's register operations against the simulator: the error window
// they raise, the register-by-register repetition after an ignored block
// error, and what they report of registers that still fail.

#include "DeviceState.h"
#include "SetupFixture.h"

#include <QTimer>

namespace {

using zen60sim::Answer;
using zen60sim::LogEntry;
using zen60sim::ParseFault;

// Every read in these tests covers registers 1001 to 1018, so index i stands for register 1001 +
// i.
constexpr quint16 First = 1001;
constexpr int Count = 18;
constexpr quint16 Untouched = 0xBEEF;

// SetUp stops at the first helper that fails an assertion, and clears the log afterwards so the
// frames of opening the link are not counted.
class RegisterOperations : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(startSimulator());
        ASSERT_NO_FATAL_FAILURE(openLink());
        sim->clearLog();
    }
    // A failed ASSERT in this helper returns only from the helper, not from the calling test.
    void fault(const char* text) {
        std::string error;
        const auto rule = ParseFault(text, &error);
        ASSERT_TRUE(rule) << error;
        sim->addFault(*rule);
    }
    // Reads the simulator's register directly, as the reference for the values the setup read or
    // wrote.
    quint16 bank(int reg) { return sim->device(1)->value(reg); }
};

TEST_F(RegisterOperations, IgnoredBlockReadIsRepeatedSinglyAndReportsTheFailedRegister) {
    fault("exception:4#1005-1005"); // one register the device refuses
    errorAnswers = {ErrorAnswer::Ignore};
    QList<quint16> values(Count, Untouched);
    QList<int> failed;
    bool ignored = false;
    const bool ok = setup->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError,
                                                nullptr, &failed);

    ASSERT_EQ(errorWindows.size(), 1u); // the single reads raise none
    EXPECT_EQ(errorWindows[0].caption, "Error Detected");
    EXPECT_EQ(errorWindows[0].title, "Communication Error");
    EXPECT_EQ(errorWindows[0].message, "KX-ZEN60 failure.");
    EXPECT_TRUE(errorWindows[0].ignoreEnabled);

    const std::vector<LogEntry> log = sim->log();
    // One block read, then one single read per register from 1001 on, in order.
    ASSERT_EQ(log.size(), 1u + Count);
    EXPECT_EQ(log[0].count, Count);
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[1 + i].function, 3);
        EXPECT_EQ(log[1 + i].start, First + i);
        EXPECT_EQ(log[1 + i].count, 1);
    }
    // Not every register came: no success, but the user chose to go on.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(ignored);
    EXPECT_EQ(failed, QList<int>{4});
    // The failed register is not handed out as 0: it keeps the caller's value.
    EXPECT_EQ(values[4], Untouched);
    for (int i = 0; i < Count; ++i) {
        if (i != 4) {
            EXPECT_EQ(values[i], bank(First + i)) << i;
        }
    }
}

TEST_F(RegisterOperations, IgnoredBlockReadWhoseSingleReadsAllPassIsASuccess) {
    fault("exception:6*1"); // busy once
    errorAnswers = {ErrorAnswer::Ignore};
    QList<quint16> values(Count, Untouched);
    // The list starts non-empty so the check shows that the call clears it.
    QList<int> failed{99};
    bool ignored = false;
    EXPECT_TRUE(setup->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError, nullptr,
                                            &failed));
    EXPECT_TRUE(ignored);
    EXPECT_TRUE(failed.isEmpty());
    ASSERT_EQ(errorWindows.size(), 1u);
    EXPECT_EQ(errorWindows[0].message, "KX-ZEN60 busy.");
    EXPECT_EQ(values[Count - 1], bank(First + Count - 1));
}

// Without ignore allowed the window offers no Ignore; each answer's effect.
TEST_F(RegisterOperations, BlockReadAnswersWithoutIgnore) {
    struct Case {
        const char* what;
        std::deque<ErrorAnswer> answers;
        bool ok;
        std::size_t requests;
        std::size_t windows;
    };
    // Each case checks the return value, the frame count and the window count; the Ignore case
    // shows a disabled Ignore button counting as an abort.
    const Case cases[] = {
        {"abort", {ErrorAnswer::Abort}, false, 1, 1},
        {"close box", {ErrorAnswer::CloseBox}, false, 1, 1},
        {"ignore pressed on the disabled button", {ErrorAnswer::Ignore}, false, 1, 1},
        {"retry sends the block again", {ErrorAnswer::Retry}, true, 2, 1},
    };
    // The program's own attempt count: a retry answer starts a new series.
    RegisterLink::Timing.MaxAttempts = 5;
    setup->open_communications();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Log, faults and windows are cleared each round, so every case meets exactly one refusal
        // of its own.
        sim->clearLog();
        sim->clearFaults();
        errorWindows.clear();
        fault("exception:2*1");
        errorAnswers = c.answers;
        QList<quint16> values(Count, Untouched);
        QList<int> failed;
        // Starts true so the check shows that every answer leaves it false.
        bool ignored = true;
        EXPECT_EQ(setup->ReadHoldingRegisters(1, First, values, ignored, {}, nullptr, &failed),
                  c.ok);
        EXPECT_FALSE(ignored);
        EXPECT_EQ(sim->logSize(), c.requests);
        ASSERT_EQ(errorWindows.size(), c.windows);
        EXPECT_FALSE(errorWindows[0].ignoreEnabled);
        EXPECT_EQ(errorWindows[0].message, "Illegal data address.")
            << qPrintable(errorWindows[0].message);
        // A failed block keeps every caller value and lists all 18 indices; after Retry the second
        // block succeeds and fills them.
        if (!c.ok) {
            EXPECT_EQ(failed.size(), Count);
            EXPECT_EQ(values[0], Untouched);
        } else {
            EXPECT_TRUE(failed.isEmpty());
            EXPECT_EQ(values[0], bank(First));
        }
    }
}

TEST_F(RegisterOperations, IgnoreOptionSkipsTheWindowOnlyWhereIgnoreIsAllowed) {
    OptionIgnoreCommErrors = 1;
    // Register 1003 is refused; the option answers Ignore, so the failed index is 2 (1003 - 1001)
    // after 1 + 18 requests and no window.
    fault("exception:4#1003-1003");
    QList<quint16> values(Count, Untouched);
    QList<int> failed;
    bool ignored = false;
    EXPECT_FALSE(setup->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError,
                                             nullptr, &failed));
    EXPECT_TRUE(errorWindows.empty());
    EXPECT_TRUE(ignored);
    EXPECT_EQ(failed, QList<int>{2});
    EXPECT_EQ(sim->logSize(), 1u + Count);

    // Where ignoring is not allowed the option does not answer for the user.
    errorAnswers = {ErrorAnswer::Abort};
    quint16 value = Untouched;
    EXPECT_FALSE(setup->ReadHoldingRegister(1, 1003, value, ignored, {}, nullptr));
    EXPECT_FALSE(ignored);
    EXPECT_EQ(errorWindows.size(), 1u);
    EXPECT_EQ(value, Untouched);
}

TEST_F(RegisterOperations, IgnoredBlockWriteWithAFailingRegisterIsNoSuccess) {
    fault("exception:4#1010-1010/16");
    errorAnswers = {ErrorAnswer::Ignore};
    QList<quint16> values;
    for (int i = 0; i < Count; ++i)
        values.append(static_cast<quint16>(bank(First + i) == 1 ? 0 : 1));
    const quint16 before = bank(1010);
    QList<int> failed;
    bool ignored = false;
    EXPECT_FALSE(setup->WriteMultipleRegisters(1, First, values, ignored, wmoAllowIgnoreError,
                                               nullptr, &failed));
    EXPECT_TRUE(ignored);
    // Index 9 is register 1010, the refused one, which keeps its old value.
    EXPECT_EQ(failed, QList<int>{9});
    EXPECT_EQ(errorWindows.size(), 1u);
    const std::vector<LogEntry> log = sim->log();
    ASSERT_EQ(log.size(), 1u + Count);
    for (int i = 0; i < Count; ++i) {
        EXPECT_EQ(log[1 + i].function, 16);
        EXPECT_EQ(log[1 + i].count, 1);
        if (i != 9) {
            EXPECT_EQ(bank(First + i), values[i]) << i;
        }
    }
    EXPECT_EQ(bank(1010), before);
}

TEST_F(RegisterOperations, WriteSingleRegisterSendsFunction16WithOneRegister) {
    bool ignored = true;
    EXPECT_TRUE(setup->WriteSingleRegister(1, 1020, 7, ignored, {}, nullptr));
    EXPECT_FALSE(ignored);
    const std::vector<LogEntry> log = sim->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].function, 16);
    EXPECT_EQ(log[0].count, 1);
    EXPECT_EQ(bank(1020), 7);
}

// Register 1001 is refused, so after Ignore the single reads start with a failure at index 0.
TEST_F(RegisterOperations, CancelDuringTheSingleReadsEndsTheOperation) {
    fault("exception:4#1001-1001");
    errorAnswers = {ErrorAnswer::Ignore};
    bool cancel = false;
    // Set by a handler that runs in a command delay, after five single reads.
    QTimer poll;
    // The poll runs while the link waits between commands; six log entries are the block read plus
    // five single reads.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sim->logSize() >= 6)
            cancel = true;
    });
    poll.start(0);
    QList<quint16> values(Count, Untouched);
    QList<int> failed;
    bool ignored = false;
    EXPECT_FALSE(setup->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError,
                                             &cancel, &failed));
    poll.stop();
    ASSERT_EQ(sim->logSize(), 6u);
    EXPECT_EQ(failed.front(), 0);
    // Index 0 plus the 13 registers never read (indices 5 to 17) count as failed: 1 + 13 = 14.
    EXPECT_EQ(failed.size(), 1 + (Count - 5));
    EXPECT_EQ(values[5], Untouched);
    EXPECT_EQ(values[1], bank(1002));
}

TEST_F(RegisterOperations, ReadsOutsideTheLimitSendNothing) {
    // 126 registers is one more than a Modbus read may ask for, so all are reported failed and no
    // frame is sent.
    QList<quint16> values(126, Untouched);
    QList<int> failed;
    bool ignored = false;
    EXPECT_FALSE(setup->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError,
                                             nullptr, &failed));
    EXPECT_EQ(failed.size(), 126);
    EXPECT_EQ(sim->logSize(), 0u);
}

} // namespace
