// The register link on its own, as the monitoring windows and the device
// conversations use it: opened from the stored settings, reading and writing
// the simulator's registers with no window in the program, and asking its
// error hook (a table of answers here) what to do about a failed request.

#include "RegisterLink.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "LinkSettings.h"
#include "LongLivedWindows.h"
#include "MessageAnswers.h"
#include "Simulator.h"
#include "TempSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <ostream>

namespace {

// Every read in these tests covers the block from First to First + Count - 1, registers 1001 to
// 1018, so index i in a result or a failed list stands for register 1001 + i.
constexpr quint16 First = 1001;
constexpr int Count = 18;
// Result buffers are filled with this value before a call, so a slot the link left alone can be
// told apart from a value it read.
constexpr quint16 Untouched = 0xBEEF;

// One question the link put to its error hook.
struct Question {
    QString message;
    bool allowIgnore = false;
};

// Each test gets a fresh link whose hooks only record what they were asked, and a simulator
// serving device 1 that the link is pointed at.
class RegisterLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        // The flags are global, so they are zeroed here; the checks on the first flag (1 after an
        // open, 0 after a close) then see only this test's changes.
        LinkFlags = {0, 0, 0};
        // With one attempt a refused request goes straight to the error hook instead of being
        // repeated; tests that need a Retry answer to start a new series raise the count
        // themselves.
        RegisterLink::Timing.MaxAttempts = 1;
        link = std::make_unique<RegisterLink>();
        link->hooks.setOnlineButton = [this] { switches.push_back("online"); };
        link->hooks.setOfflineButton = [this] { switches.push_back("offline"); };
        // Answers come from the front of table in turn; an empty table fails the test and answers
        // Abort, so an unplanned question ends the operation instead of going on.
        link->hooks.answerError = [this](const QString& message, bool allowIgnore) {
            questions.push_back({message, allowIgnore});
            if (table.empty()) {
                ADD_FAILURE() << "unexpected error question: " << qPrintable(message);
                return meaAbort;
            }
            const TWuvoModbus_ErrorEventAction action = table.front();
            table.pop_front();
            return action;
        };
        // The simulator's port is only known after it has started, so the link is pointed at it
        // last.
        sim = std::make_unique<zen60sim::Simulator>();
        sim->addDevice(1);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        PointLinkAtSimulator(sim->port(), 300);
    }
    void TearDown() override {
        // The link is destroyed before the simulator stops, so it closes while its peer is still
        // running.
        link.reset();
        sim->stop();
        // The option is global; it is reset so the ignore-option case cannot carry over into later
        // tests.
        OptionIgnoreCommErrors = 0;
    }
    // A failed ASSERT inside this void helper returns only from the helper, so the calling test
    // keeps running after the reported failure.
    void fault(const char* text) {
        std::string error;
        const auto rule = zen60sim::ParseFault(text, &error);
        ASSERT_TRUE(rule) << error;
        sim->addFault(*rule);
    }
    // Reads the simulator's register directly, not over the link, and serves as the reference for
    // what the link returned or wrote.
    quint16 bank(int reg) { return sim->device(1)->value(reg); }

    // Members are destroyed in reverse order, so settings, answers and the timing guard outlive
    // the simulator and the link.
    TempSettings settings;
    MessageAnswers answers;
    LongLivedWindowsGuard windows; // restores the link's timing
    std::unique_ptr<zen60sim::Simulator> sim;
    std::unique_ptr<RegisterLink> link;
    std::deque<TWuvoModbus_ErrorEventAction> table;
    std::vector<Question> questions;
    std::vector<std::string> switches;
};

TEST_F(RegisterLinkTest, ReadsAndWritesRegistersWithNoWindowInTheProgram) {
    WriteLinkSetting(QStringLiteral("ADDRESS"), QStringLiteral("1"));
    // A different address is set first, so the check below shows that opening replaced it with the
    // stored ADDRESS of 1.
    DeviceAddress = 7;
    ASSERT_TRUE(link->OpenFromStoredSettings()) << qPrintable(answers.lastText());
    EXPECT_EQ(DeviceAddress, 1); // taken from the stored values
    EXPECT_EQ(OnlineFlag, 1);
    EXPECT_EQ(LinkFlags[0], 1);
    EXPECT_EQ(switches, std::vector<std::string>{"online"});
    EXPECT_EQ(link->Modbus().Settings().Medium, wmmModbusTcp);

    QList<quint16> values(Count, Untouched);
    ASSERT_TRUE(link->ReadHoldingRegisters(1, First, values));
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(values[i], bank(First + i)) << "register " << First + i;

    const QList<quint16> written = {11, 22, 33};
    // The three values land in 1003, 1004 and 1005, so 1003 holds 11 and 1005 holds 33.
    ASSERT_TRUE(link->WriteMultipleRegisters(1, 1003, written));
    ASSERT_TRUE(link->WriteSingleRegister(1, 1010, 44));
    EXPECT_EQ(bank(1003), 11);
    EXPECT_EQ(bank(1005), 33);
    quint16 one = 0;
    ASSERT_TRUE(link->ReadHoldingRegister(1, 1010, one));
    EXPECT_EQ(one, 44);

    // Four requests: the block read, the three-register write, the single write and the read of
    // 1010; the fourth entry is not checked.
    const std::vector<zen60sim::LogEntry> log = sim->log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].function, 3);
    EXPECT_EQ(log[0].count, Count);
    EXPECT_EQ(log[1].function, 16);
    EXPECT_EQ(log[1].count, 3);
    EXPECT_EQ(log[2].function, 16); // a single register goes out as FC16, count 1
    EXPECT_EQ(log[2].count, 1);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(answers.shown().isEmpty());
    // No widget at all was created, so the link needs no window to work.
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());

    // Set beforehand so the check after Close shows that closing clears it.
    NetworkScanned = 1;
    link->Close();
    EXPECT_FALSE(link->IsOpen());
    EXPECT_EQ(OnlineFlag, 0);
    EXPECT_EQ(LinkFlags[0], 0);
    EXPECT_EQ(NetworkScanned, 0);
    EXPECT_EQ(switches, (std::vector<std::string>{"online", "offline"}));
}

TEST_F(RegisterLinkTest, AFailedOpenLeavesTheProgramOfflineAfterTheWarning) {
    // The port is kept and the simulator stopped, so nothing listens where the stored settings
    // point.
    const int closedPort = sim->port();
    sim->stop();
    PointLinkAtSimulator(closedPort, 300);
    // The program starts online so the test shows that the failed open takes it offline and only
    // the offline switch is made.
    OnlineFlag = 1;
    EXPECT_FALSE(link->OpenFromStoredSettings());
    EXPECT_EQ(OnlineFlag, 0);
    EXPECT_EQ(LinkFlags[0], 0);
    EXPECT_EQ(switches, std::vector<std::string>{"offline"});
    EXPECT_EQ(answers.texts(), QStringList{"Unable to open communication with the selected IP "
                                           "address on the selected port."});
}

// ---------------------------------------------------------------- error answers

struct AnswerCase {
    const char* name;
    std::deque<TWuvoModbus_ErrorEventAction> table; // answers in turn
    bool ignoreOption;                              // "Ignore parameter communication errors"
    // ok is the expected return value, ignored the expected out flag, and failed the expected
    // block indices, not addresses.
    bool ok;
    bool ignored;
    QList<int> failed;
    // questions counts the calls to the error hook; requests counts the frames in the simulator
    // log.
    std::size_t questions;
    std::size_t requests;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses the same fixture as the plain tests, taking one AnswerCase per instance.
class ErrorAnswers : public RegisterLinkTest, public ::testing::WithParamInterface<AnswerCase> {};

// Register 1005 is refused (device failure) by the block read and by its own
// single read, which the repetition after Ignore asks without a question.
TEST_P(ErrorAnswers, DecideTheBlockReadAndItsRepetition) {
    const AnswerCase& c = GetParam();
    OptionIgnoreCommErrors = c.ignoreOption ? 1 : 0;
    // The program's own attempt count: a Retry answer starts a new series.
    RegisterLink::Timing.MaxAttempts = 5;
    ASSERT_TRUE(link->OpenFromStoredSettings());
    fault("exception:4#1005-1005");
    // The log is cleared after the open, so requests counts only this read's frames.
    sim->clearLog();
    table = c.table;
    QList<quint16> values(Count, Untouched);
    QList<int> failed;
    // Starts at the opposite of the expected value, so the check shows that the read set it.
    bool ignored = !c.ignored;
    EXPECT_EQ(link->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError, nullptr,
                                         &failed),
              c.ok);
    EXPECT_EQ(ignored, c.ignored);
    EXPECT_EQ(failed, c.failed);
    ASSERT_EQ(questions.size(), c.questions);
    for (const Question& q : questions) {
        EXPECT_EQ(q.message, "KX-ZEN60 failure.");
        EXPECT_TRUE(q.allowIgnore);
    }
    EXPECT_EQ(sim->logSize(), c.requests);
    // A register that could not be read keeps the caller's value.
    EXPECT_EQ(values[4], Untouched);
    // Only after Ignore are the other registers fetched one by one, so only then does index 0 hold
    // the device's value.
    if (c.ignored) {
        EXPECT_EQ(values[0], bank(First));
    }
    EXPECT_TRUE(answers.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorAnswers,
    ::testing::Values(
        AnswerCase{"Abort",
                   {meaAbort},
                   false,
                   false,
                   false,
                   [] {
                       // Abort fails the whole block: indices 0 to 17.
                       QList<int> all;
                       for (int i = 0; i < Count; ++i)
                           all.append(i);
                       return all;
                   }(),
                   1,
                   1},
        AnswerCase{"RetryThenIgnore", {meaRetry, meaIgnore}, false, false, true, {4}, 2, 2 + Count},
        AnswerCase{"Ignore", {meaIgnore}, false, false, true, {4}, 1, 1 + Count},
        AnswerCase{"IgnoreOptionAsksNothing", {}, true, false, true, {4}, 0, 1 + Count}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// With no hook there is nobody to ask, so the error is treated as an abort: ignored is cleared and
// no value is written.
TEST_F(RegisterLinkTest, WithoutAnAnswerHookAnErrorAbortsWithoutAQuestion) {
    link->hooks.answerError = nullptr;
    ASSERT_TRUE(link->OpenFromStoredSettings());
    fault("exception:4#1005-1005");
    QList<quint16> values(Count, Untouched);
    bool ignored = true;
    EXPECT_FALSE(
        link->ReadHoldingRegisters(1, First, values, ignored, wmoAllowIgnoreError, nullptr));
    EXPECT_FALSE(ignored);
    EXPECT_EQ(values[0], Untouched);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// ---------------------------------------------------------------- stored values

struct SettingsCase {
    const char* name;
    TCommSettings values;
    // The expected link settings derived from the stored values; baud, port name, port, interface
    // and stop bits are checked only for serial cases.
    TWuvoModbus_Medium medium;
    quint32 baud;
    QString portName;
    quint8 port;
    TWuvoModbus_SerialInterface serialInterface;
    int stopBits;
    quint16 response;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

// BaudRate and Port are stored as indices; in the table baud 1 gives 9600 and port 2 gives port 3,
// and Rts true gives RS485.
TCommSettings Serial(int baud, int port, const QString& portName, bool rts, int stopBits) {
    TCommSettings v;
    v.Medium = 0;
    v.BaudRate = baud;
    v.Port = port;
    v.PortName = portName;
    v.Rts = rts;
    v.StopBits = stopBits;
    v.TransmissionDelay = QStringLiteral("5");
    v.ResponseDelay = QStringLiteral("700");
    return v;
}

// TcpMedium 0 gives Modbus TCP and 1 gives wmmTcpIp; host, port, delay and time-out are stored as
// text.
TCommSettings Ethernet(int tcpMedium) {
    TCommSettings v;
    v.Medium = 1;
    v.TcpMedium = tcpMedium;
    v.TcpHost = QStringLiteral("10.0.0.9");
    v.TcpPort = QStringLiteral("1502");
    v.TcpRequestDelay = QStringLiteral("3");
    v.TcpResponseTimeout = QStringLiteral("900");
    return v;
}

class StoredSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StoredSettings, BecomeTheLinkSettingsOfTheActivePage) {
    const SettingsCase& c = GetParam();
    // A pure conversion of stored values, so this suite needs no simulator or fixture.
    const TWuvoModbus_Settings s = RegisterLink::SettingsFor(c.values);
    EXPECT_EQ(s.Medium, c.medium);
    EXPECT_EQ(s.Timeout.Response, c.response);
    // The transient-error delay is twice the response time-out: 900 gives 1800, 700 gives 1400.
    EXPECT_EQ(s.Delay.TransientError, 2 * c.response);
    EXPECT_EQ(s.MaxAttempts, RegisterLink::Timing.MaxAttempts);
    if (IsTcpMedium(c.medium)) {
        EXPECT_EQ(s.TcpHost, "10.0.0.9");
        EXPECT_EQ(s.TcpPort, 1502);
        EXPECT_EQ(s.Delay.BetweenCommands, 3);
        return;
    }
    EXPECT_EQ(s.SerialBaud, c.baud);
    EXPECT_EQ(s.SerialPort, c.port);
    EXPECT_EQ(s.SerialPortName, c.portName);
    EXPECT_EQ(s.SerialInterface, c.serialInterface);
    EXPECT_EQ(s.GetSerialStopBits(), c.stopBits);
    EXPECT_EQ(s.SerialParity, mspNone);
    EXPECT_EQ(s.Delay.BetweenCommands, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredSettings,
    ::testing::Values(
        SettingsCase{"ModbusTcp", Ethernet(0), wmmModbusTcp, 0, {}, 0, msiRs232, 0, 900},
        SettingsCase{"RtuOverTcp", Ethernet(1), wmmTcpIp, 0, {}, 0, msiRs232, 0, 900},
        SettingsCase{
            "Com3At9600", Serial(1, 2, {}, false, 0), wmmModbusRtu, 9600, {}, 3, msiRs232, 0, 700},
        SettingsCase{"QxbBoardRs485TwoStopBits",
                     Serial(4, 0, {}, true, 1),
                     wmmModbusRtu,
                     115200,
                     {},
                     1,
                     msiRs485,
                     2,
                     700},
        SettingsCase{"DevicePath", Serial(3, 5, QStringLiteral("/dev/ttyUSB0"), false, 0),
                     wmmModbusRtu, 38400, QStringLiteral("/dev/ttyUSB0"), 6, msiRs232, 0, 700}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

TEST(CommSettingsStore, SavedValuesComeBackAndOutOfRangeValuesAreClamped) {
    TempSettings settings;
    TCommSettings v = Serial(3, 7, QStringLiteral("/tmp/pty-a"), false, 1);
    v.Address = 17;
    v.Type = 13;
    SaveCommSettings(v);
    const TCommSettings back = LoadCommSettings();
    EXPECT_EQ(back.BaudRate, 3);
    EXPECT_EQ(back.Port, 7);
    EXPECT_EQ(back.PortName, "/tmp/pty-a");
    EXPECT_EQ(back.Address, 17);
    EXPECT_EQ(back.Type, 13);
    EXPECT_EQ(back.StopBits, 1);
    EXPECT_EQ(back.ResponseDelay, "700");

    // Values out of range are written straight into storage to show that loading clamps them:
    // address 999 comes back as 254, response delay 50 as 200.
    WriteLinkSetting(QStringLiteral("ADDRESS"), QStringLiteral("999"));
    WriteLinkSetting(QStringLiteral("RESPONSE_DELAY"), QStringLiteral("50"));
    const TCommSettings clamped = LoadCommSettings();
    EXPECT_EQ(clamped.Address, 254);
    EXPECT_EQ(clamped.ResponseDelay, "200");
}

} // namespace
