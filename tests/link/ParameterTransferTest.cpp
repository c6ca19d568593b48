// Whole-table reads and writes, single-parameter writes and the check before a
// write against the simulator: the requests on the wire (its log), the table
// and the simulator's bank afterwards, the messages, abort and a lost link.

#include "ParameterTransfer.h"

#include "ConversationFixture.h"
#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "LinkClock.h"
#include "ParameterRows.h"
#include "RegisterConversion.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "StatusWin.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "WaitRecorder.h"

#include <QPushButton>
#include <QTimer>

#include <functional>
#include <ostream>

namespace {

using RequestList = std::vector<std::pair<int, int>>;
using zen60sim::LogEntry;

const RequestList FullRead136 = {{1001, 18}, {1019, 18}, {1037, 18}, {1055, 18},
                                 {1073, 2},  {1076, 18}, {1094, 6},  {1103, 2}};
const RequestList FullWrite136 = {{1095, 1},  {1001, 18}, {1019, 18}, {1037, 18},
                                  {1055, 18}, {1073, 2},  {1076, 9},  {1094, 6}};

bool isClock(int reg) {
    return reg >= 1088 && reg <= 1093;
}

class ParameterTransfers : public ConversationFixture {
protected:
    void SetUp() override {
        ConversationFixture::SetUp();
        m_oldTiming = ParameterTransferTiming;
        ParameterTransferTiming.EndWait = 0;
        StatusWin = new TStatusWin;
        DeviceIdentifierHook().identify = [](int& firmware, int& model) {
            return IdentifyDevice(firmware, model);
        };
        FlashNumber = 136;
    }
    void TearDown() override {
        DeviceIdentifierHook().identify = nullptr;
        delete StatusWin;
        StatusWin = nullptr;
        ParameterTransferTiming = m_oldTiming;
        ConversationFixture::TearDown();
    }

    static const TRowTable& table() { return ParameterRows::table(); }
    static PRM_REC& rec(int row) { return ParameterRows::rec(row); }
    static int rowAt(int reg) {
        for (int row = 1; row <= ParameterCount; ++row)
            if (rec(row).PRMADDR == reg)
                return row;
        return -1;
    }
    // Rows whose value a test may change on either side: not the clock, the
    // service code, the firmware, the relay test or the units that choose the
    // other rows' ranges.
    static bool changeable(int row) {
        const PRM_REC& r = rec(row);
        return !isClock(r.PRMADDR) && r.PRMADDR < 1099 && r.PrmListId != pliUnitOfTemperature &&
               r.PrmListId != pliUnitOfInternalAlarmTemperature;
    }
    static Fixed4 otherValue(int row) { return ParameterRows::otherValue(row); }
    // Gives the device other values than the program holds.
    void changeBank() {
        for (int row = 1; row <= ParameterCount; ++row)
            if (IsParameterInFirmware(table(), row) && changeable(row))
                bank().setValue(rec(row).PRMADDR, ToRegister16(otherValue(row)));
    }
    // Registers of the firmware (with writableOnly: that the program writes)
    // whose control-mode value differs from the bank.
    std::vector<int> differences(bool writableOnly = false) {
        std::vector<int> regs;
        for (int row = 1; row <= ParameterCount; ++row) {
            const int reg = rec(row).PRMADDR;
            if (!IsParameterInFirmware(table(), row) || isClock(reg) || IsServiceAccessRow(row))
                continue;
            if (writableOnly && !IsParameterTransmittable(table(), row, ControlMode, 2))
                continue;
            if (ParameterValueForDevice(table(), row, ControlMode) != bank().value(reg))
                regs.push_back(reg);
        }
        return regs;
    }
    using Snapshot = std::vector<std::array<Fixed4, 10>>;
    static Snapshot snapshot() {
        Snapshot s;
        for (int row = 1; row <= ParameterCount; ++row)
            s.push_back(rec(row).Value_Index);
        return s;
    }
    // Runs action from the link's waits once the simulator has logged count
    // requests.
    void atRequest(std::size_t count, std::function<void()> action) {
        auto* timer = new QTimer(StatusWin);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, count, action] {
            if (sim->logSize() < count)
                return;
            timer->stop();
            action();
        });
        timer->start();
    }
    bool readAll() { return ReceiveParameters(ParameterTable, ControlMode); }

    TParameterTransferTiming m_oldTiming;
};

// ---------------------------------------------------------------- reads

TEST_F(ParameterTransfers, FullReadSendsTheRunsAndTakesTheBank) {
    changeBank();
    ASSERT_FALSE(differences().empty());
    ParametersModified = 0;
    ASSERT_TRUE(readAll());
    const auto entries = log();
    EXPECT_EQ(Requests(entries, 3), FullRead136);
    EXPECT_EQ(entries.size(), FullRead136.size()) << "only reads";
    EXPECT_FALSE(StatusWin->isVisible());
    EXPECT_EQ(ShowInactiveParameterNotes, 1);
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());

    // The read alone leaves the program's values; the apply takes them.
    EXPECT_FALSE(differences().empty());
    EXPECT_EQ(ParametersModified, 0);
    ApplyReceivedParameters();
    EXPECT_EQ(differences(), std::vector<int>{});
    EXPECT_EQ(ParametersModified, 1);

    // The same values again change nothing (the clock held still).
    for (int reg = 1088; reg <= 1093; ++reg)
        bank().pin(reg, bank().value(reg));
    ASSERT_TRUE(readAll());
    ApplyReceivedParameters();
    ParametersModified = 0;
    ASSERT_TRUE(readAll());
    ApplyReceivedParameters();
    EXPECT_EQ(ParametersModified, 0);
}

TEST_F(ParameterTransfers, FullReadOnFirmware144) {
    const int index = [] {
        for (int i = 0; i < FlashCount; ++i)
            if (FlashList[static_cast<std::size_t>(i)]->FlashNum == 144)
                return i;
        return -1;
    }();
    ASSERT_GE(index, 0);
    SelectedFlashIndex = index;
    FlashNumber = 144;
    RebuildDeviceTables(1);
    bank().setFirmware(144);
    changeBank();
    ASSERT_TRUE(readAll());
    RequestList expected = FullRead136;
    expected[4] = {1073, 1};
    EXPECT_EQ(Requests(log(), 3), expected);
    ApplyReceivedParameters();
    EXPECT_EQ(differences(), std::vector<int>{});
}

TEST_F(ParameterTransfers, ServiceCodeIsReadButNeverStored) {
    zen60sim::UnlockConfig unlock;
    unlock.code = 6543;
    sim->setUnlock(unlock);
    bank().setValue(1103, 6543);
    const int row = rowAt(1103);
    const Snapshot before = snapshot();
    ASSERT_TRUE(readAll());
    ApplyReceivedParameters();
    EXPECT_EQ(Requests(log(), 3).back(), (std::pair<int, int>{1103, 2}));
    EXPECT_EQ(snapshot()[static_cast<std::size_t>(row - 1)],
              before[static_cast<std::size_t>(row - 1)]);
}

TEST_F(ParameterTransfers, ValueOutsideItsListIsReportedAndNotTakenOver) {
    changeBank();
    const int row = rowAt(1001);
    ASSERT_TRUE(IsValueListParameter(table(), row));
    const Fixed4 present = rec(row).Value_Index[ControlMode];
    bank().setValue(1001, 99);
    ASSERT_TRUE(readAll());
    EXPECT_EQ(answers.texts(), QStringList{"Unknown parameter setting (99) for " + rec(row).Title +
                                           "\rParameter skipped."});
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtWarning);
    ApplyReceivedParameters();
    EXPECT_EQ(rec(row).Value_Index[ControlMode], present);
    EXPECT_EQ(differences(), std::vector<int>{1001}) << "every other value is taken";
}

TEST_F(ParameterTransfers, RangeCheckOnlyWithTheOption) {
    const int row = rowAt(1003); // RTD 1 alarm temperature, 0..240 or Off
    ASSERT_TRUE(IsNumericParameter(table(), row));
    bank().setValue(1003, 300);
    for (const quint8 option : {0, 1}) {
        SCOPED_TRACE(option);
        OptionCheckLimitsOnRead = option;
        answers.clear();
        StoreParameterValue(table(), row, ControlMode, false, IntToFixed4(100));
        ASSERT_TRUE(readAll());
        ApplyReceivedParameters();
        if (option) {
            EXPECT_EQ(answers.texts(), QStringList{"Parameter setting out of range for " +
                                                   rec(row).Title + "\rParameter skipped."});
            EXPECT_EQ(rec(row).Value_Index[ControlMode], IntToFixed4(100));
        } else {
            EXPECT_TRUE(answers.shown().isEmpty());
            EXPECT_EQ(rec(row).Value_Index[ControlMode], IntToFixed4(300));
        }
    }
}

TEST_F(ParameterTransfers, AbortDuringAReadStopsTheFramesAndLeavesTheTable) {
    changeBank();
    const Snapshot before = snapshot();
    std::size_t sentAtAbort = 0;
    atRequest(3, [&] {
        sentAtAbort = sim->logSize();
        StatusWin->Cancel->click();
    });
    EXPECT_FALSE(readAll());
    ASSERT_GT(sentAtAbort, 0u);
    EXPECT_EQ(sim->logSize(), sentAtAbort) << "no frame after the abort";
    EXPECT_LT(sentAtAbort, FullRead136.size());
    EXPECT_EQ(snapshot(), before) << "nothing read reaches the table";
    EXPECT_FALSE(StatusWin->isVisible());
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The link goes while the last run waits for its reply (the user turned it
// off from a handler running in the link's waits).
TEST_F(ParameterTransfers, LinkLostOnTheLastRunGivesFalseAndTakesNothing) {
    changeBank();
    const Snapshot before = snapshot();
    fault("silence/3#1103-1104");
    int errorWindows = 0;
    TErrForm::SetAnswerHook([&](TErrForm& form) {
        ++errorWindows;
        setup->Close_Communications();
        form.AbortB->click();
    });
    EXPECT_FALSE(readAll());
    EXPECT_EQ(errorWindows, 1);
    EXPECT_EQ(Requests(log(), 3), FullRead136);
    EXPECT_EQ(answers.texts(), QStringList{"Communication has been lost."});
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtInformation);
    EXPECT_EQ(snapshot(), before) << "the runs read before the loss are not kept";
}

TEST_F(ParameterTransfers, ErrorNotIgnoredEndsTheReadWithoutFurtherRuns) {
    const Snapshot before = snapshot();
    fault("exception:4/3#1040-1040");
    errorAnswers = {ErrorAnswer::Abort};
    EXPECT_FALSE(readAll());
    EXPECT_EQ(Requests(log(), 3), (RequestList{{1001, 18}, {1019, 18}, {1037, 18}}));
    EXPECT_TRUE(TransferAbort);
    EXPECT_EQ(snapshot(), before);
}

// After Ignore the run is read register by register; a register that still
// fails keeps the program's value and is reported, never taken as 0.
TEST_F(ParameterTransfers, IgnoredRunKeepsUnreadableRegistersAndReportsThem) {
    changeBank();
    const int row = rowAt(1011); // RTD 3 alarm temperature
    const Fixed4 present = IntToFixed4(100);
    StoreParameterValue(table(), row, ControlMode, false, present);
    bank().setValue(1011, 120);
    fault("exception:4/3#1011-1011");
    errorAnswers = {ErrorAnswer::Ignore};
    ParametersModified = 0;
    ASSERT_TRUE(readAll());
    EXPECT_EQ(answers.texts(), QStringList{"Parameter setting could not be read for " +
                                           rec(row).Title + "\rParameter skipped."});
    ApplyReceivedParameters();
    EXPECT_EQ(rec(row).Value_Index[ControlMode], present);
    EXPECT_EQ(differences(), std::vector<int>{1011});
    // The run was repeated register by register, then the read went on.
    const RequestList reads = Requests(log(), 3);
    EXPECT_EQ(reads.size(), FullRead136.size() + 18);
    EXPECT_EQ(reads.back(), (std::pair<int, int>{1103, 2}));
}

TEST_F(ParameterTransfers, NoTransferStartsWhileOneRuns) {
    bool running = false;
    bool nestedRead = true;
    bool nestedWrite = true;
    atRequest(2, [&] {
        running = TransferRunning();
        nestedWrite = TransmitAllParameters(ParameterTable, ControlMode, 0);
        nestedRead = readAll();
    });
    EXPECT_TRUE(readAll());
    EXPECT_TRUE(running);
    EXPECT_FALSE(nestedWrite);
    EXPECT_FALSE(nestedRead);
    EXPECT_FALSE(TransferRunning());
    EXPECT_EQ(Requests(log(), 3), FullRead136) << "the running read went on undisturbed";
    EXPECT_TRUE(Requests(log(), 16).empty());
    EXPECT_EQ(BusyCounter.load(), 0);
}

// ---------------------------------------------------------------- writes

TEST_F(ParameterTransfers, FullWriteUnlocksEveryRunAndSkipsReadOnlyRegisters) {
    zen60sim::UnlockConfig strict;
    strict.strict = true;
    strict.expiryWrites = 1; // every write needs its own unlock
    sim->setUnlock(strict);
    for (int row = 1; row <= ParameterCount; ++row)
        if (IsParameterTransmittable(table(), row, ControlMode, 2) && changeable(row))
            StoreParameterValue(table(), row, ControlMode, false, otherValue(row));
    ASSERT_FALSE(differences(true).empty());
    OptionConfirmTransmit = 1; // the whole-table write asks nothing all the same

    ASSERT_TRUE(TransmitAllParameters(ParameterTable, ControlMode, 0));
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());

    const auto entries = log();
    RequestList runs;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LogEntry& e = entries[i];
        ASSERT_EQ(e.function, 16);
        EXPECT_EQ(e.answer, zen60sim::Answer::Reply) << zen60sim::Describe(e);
        if (e.start == 1103 && e.count == 1)
            continue; // the unlock
        ASSERT_GT(i, 0u);
        EXPECT_EQ(entries[i - 1].start, 1103) << "no unlock before " << e.start;
        runs.emplace_back(e.start, e.count);
    }
    EXPECT_EQ(runs, FullWrite136);
    EXPECT_EQ(differences(true), std::vector<int>{});
    EXPECT_FALSE(StatusWin->isVisible());
    EXPECT_EQ(ShowInactiveParameterNotes, 1);
}

TEST_F(ParameterTransfers, RangeWriteAsksFirstAndNotesAnEmptyPage) {
    const int readOnly = rowAt(1085);
    struct Case {
        const char* name;
        int first, last;
        std::vector<int> answersGiven;
        bool result;
        QStringList texts;
        RequestList writes;
    };
    const Case cases[] = {
        {"cancelled",
         rowAt(1001),
         rowAt(1003),
         {mrCancel},
         false,
         {"Change KX-ZEN60 parameter values?"},
         {}},
        {"confirmed",
         rowAt(1001),
         rowAt(1003),
         {mrYes},
         true,
         {"Change KX-ZEN60 parameter values?"},
         {{1103, 1}, {1001, 3}}},
        {"read-only page",
         readOnly,
         readOnly,
         {mrYes},
         true,
         {"Change KX-ZEN60 parameter values?", "This page contains no active parameters."},
         {}},
        {"rows reversed", rowAt(1003), rowAt(1001), {}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->clearLog();
        answers.clear();
        for (int a : c.answersGiven)
            answers.push(a);
        EXPECT_EQ(TransmitParameterRange(ParameterTable, TParameterGroupFilter::All(), c.first,
                                         c.last, ControlMode, false, false, false),
                  c.result);
        EXPECT_EQ(answers.texts(), c.texts);
        EXPECT_EQ(Requests(log(), 16), c.writes);
    }
}

TEST_F(ParameterTransfers, SingleParameterIsOneUnlockedWrite) {
    OptionConfirmTransmit = 0;
    const int row = rowAt(1095);
    StoreParameterValue(table(), row, ControlMode, false, IntToFixed4(1));
    EXPECT_TRUE(TransmitSingleParameter(ParameterTable, static_cast<quint16>(row), ControlMode));
    EXPECT_EQ(Requests(log(), 16), (RequestList{{1103, 1}, {1095, 1}}));
    EXPECT_EQ(bank().value(1095), 1);

    sim->clearLog();
    EXPECT_TRUE(
        TransmitSingleParameter(ParameterTable, static_cast<quint16>(rowAt(1086)), ControlMode));
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(answers.texts(), QStringList{"This parameter is currently not active."});
    EXPECT_EQ(answers.beeps(), 1);
}

// A write error the user ignores repeats the run register by register; a
// register that still fails makes the write end with False and is named.
TEST_F(ParameterTransfers, IgnoredWriteErrorReportsTheUnwrittenParameter) {
    fault("exception:4/16#1005-1005");
    errorAnswers = {ErrorAnswer::Ignore};
    const int row = rowAt(1005);
    EXPECT_FALSE(TransmitAllParameters(ParameterTable, ControlMode, 0));
    EXPECT_EQ(answers.texts(), QStringList{"Parameter setting could not be written for " +
                                           rec(row).Title + "\rParameter skipped."});
    // The later runs still went out.
    EXPECT_EQ(Requests(log(), 16).back(), (std::pair<int, int>{1094, 6}));
}

TEST_F(ParameterTransfers, AbortDuringAWriteSendsNothingMore) {
    std::size_t sentAtAbort = 0;
    atRequest(5, [&] {
        sentAtAbort = sim->logSize();
        StatusWin->Cancel->click();
    });
    EXPECT_FALSE(TransmitAllParameters(ParameterTable, ControlMode, 0));
    ASSERT_GT(sentAtAbort, 0u);
    EXPECT_EQ(sim->logSize(), sentAtAbort);
}

// ---------------------------------------------------------------- the end wait

// The link's delay before every request, set apart from every wait of the
// transfer so that the waits can be told from each other.
constexpr quint16 CommandDelay = 7;

struct EndWaitCase {
    const char* name;
    bool (*transfer)();
    std::size_t requests;        // each one after the link's command delay
    std::size_t leading = 0;     // of them, the leading row's range, with its own end
    const char* fault = nullptr; // answered with Ignore
    bool succeeds = true;
};

void PrintTo(const EndWaitCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferEndWait : public ParameterTransfers,
                        public ::testing::WithParamInterface<EndWaitCase> {
protected:
    void SetUp() override {
        ParameterTransfers::SetUp();
        setSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(CommandDelay));
        ASSERT_NO_FATAL_FAILURE(openLink());
        // The program's own end wait: the figure below is the specified one.
        ParameterTransferTiming = TParameterTransferTiming{};
        sim->clearLog();
    }
};

// What the transfer asks for is held to the exact figures, which no load can
// change: one wait of 250 ms after the last request of each range it sends
// and nowhere else. A whole-table write sends its leading row as a range of
// its own before the rest, so it ends that range with the wait too.
// The link's clock backs it: the transfer returns no earlier than 250 ms
// after the last reply was taken. No upper bound: one that a correct wait
// keeps under load (250 ms + 350) is not one a doubled wait of 500 ms
// clearly breaks, so the exact figures alone decide on the length.
TEST_P(TransferEndWait, ComesAfterTheLastReplyOfEachRange) {
    const EndWaitCase& c = GetParam();
    if (c.fault) {
        ASSERT_NO_FATAL_FAILURE(fault(c.fault));
        errorAnswers = {ErrorAnswer::Ignore};
    }
    const WaitRecorder waits;
    const LinkClock link(setup->Link());
    ASSERT_EQ(c.transfer(), c.succeeds);
    const double ended = link.Now();
    ASSERT_EQ(sim->logSize(), c.requests);
    std::vector<quint16> expected(c.leading, CommandDelay);
    if (c.leading > 0)
        expected.push_back(250);
    expected.insert(expected.end(), c.requests - c.leading, CommandDelay);
    expected.push_back(250);
    EXPECT_EQ(waits.Waits(), expected);
    ASSERT_EQ(link.Receives().size(), c.requests);
    EXPECT_GE(ended - link.Receives().back(), 250.0);
    EXPECT_FALSE(StatusWin->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    WholeTable, TransferEndWait,
    ::testing::Values(
        EndWaitCase{"read", [] { return ReceiveParameters(ParameterTable, ControlMode); },
                    FullRead136.size()},
        // Every run of a write goes after its own unlock; the leading row
        // (unlock and write) first.
        EndWaitCase{"write", [] { return TransmitAllParameters(ParameterTable, ControlMode, 0); },
                    2 * FullWrite136.size(), 2},
        // The leading row stays unwritten (its unlock, its write and, after
        // Ignore, the write of its one register again): the write ends there,
        // and its end wait with it.
        EndWaitCase{"write_ending_at_its_leading_row",
                    [] { return TransmitAllParameters(ParameterTable, ControlMode, 0); }, 3, 0,
                    "exception:4/16#1095-1095", false}),
    [](const ::testing::TestParamInfo<EndWaitCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- before a write

TEST_F(ParameterTransfers, CheckBeforeTransmitComparesTheFirmware) {
    struct Case {
        quint8 standardSoftware;
        int device;
        quint16 selected;
        std::vector<int> answersGiven;
        bool result;
        QString text;
    };
    const QString refused = "Firmware Version does not match Firmware Version selected in "
                            "Program. Use KX-ZEN60 setup to change Firmware Version.";
    const QString proceed = "Firmware Version does not match Firmware Version selected in "
                            "program. Proceed anyway?";
    const Case cases[] = {
        {0, 136, 136, {}, true, ""},           {0, 201, 136, {}, false, refused},
        {0, 136, 140, {}, false, refused},     {0, 140, 136, {mrNo}, false, proceed},
        {0, 200, 136, {mrYes}, true, proceed}, {1, 201, 136, {}, true, ""},
    };
    OptionShowScanResults = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        OptionStandardSoftware = c.standardSoftware;
        bank().setFirmware(c.device, false);
        FlashNumber = c.selected;
        answers.clear();
        for (int a : c.answersGiven)
            answers.push(a);
        EXPECT_EQ(CheckBeforeTransmit(1), c.result);
        EXPECT_EQ(answers.lastText(), c.text);
    }
}

TEST_F(ParameterTransfers, CheckBeforeTransmitOpensTheLinkWhenOffline) {
    OptionShowScanResults = 0;
    setup->Close_Communications();
    ASSERT_EQ(OnlineFlag, 0);
    EXPECT_TRUE(CheckBeforeTransmit(0));
    EXPECT_EQ(OnlineFlag, 1);
}

} // namespace
