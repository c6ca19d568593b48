// The request engine around its exchanges: retries, the error event and its
// answers, cancel, nested requests and the deferred close, recovery of a
// TCP connection.

#include "LinkFixture.h"
#include "RecordingTransport.h"
#include "WaitRecorder.h"

#include <QTimer>

#include <deque>
#include <vector>

namespace {

class EngineTest : public LinkFixture {
protected:
    EngineTest() {
        link.m_evtError = [this](TWuvoModbus_CheckResponseError error, const QString& text,
                                 bool allowIgnore, TWuvoModbus_ErrorEventAction& action) {
            EXPECT_EQ(action, meaAbort); // preset
            errors.push_back(error);
            texts << text;
            allowed.push_back(allowIgnore);
            if (!answers.empty()) {
                action = answers.front();
                answers.pop_front();
            }
        };
    }
    // The exception reply to a read at address 1 (RTU).
    void ReplyException(quint8 code, int times) {
        for (int i = 0; i < times; ++i)
            Reply(WithCrc(TWuvoBuffer("\x01\x83", 2) + TWuvoBuffer(1, static_cast<char>(code))));
    }

    std::vector<TWuvoModbus_CheckResponseError> errors;
    QStringList texts;
    std::vector<bool> allowed;
    std::deque<TWuvoModbus_ErrorEventAction> answers;
};

struct RetryCase {
    const char* name;
    quint8 linkAttempts;
    quint8 requestAttempts;
    quint8 exceptionCode; // 0: silence
    std::vector<TWuvoModbus_ErrorEventAction> answers;
    int frames;
    int reports;
    TWuvoModbus_CheckResponseError result;
};

void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class RetryTest : public EngineTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, AttemptsAndReportsFollowTheAnswers) {
    const RetryCase& c = GetParam();
    settings.MaxAttempts = c.linkAttempts;
    OpenLink(wmmModbusRtu);
    if (c.exceptionCode != 0)
        ReplyException(c.exceptionCode, 20);
    answers.assign(c.answers.begin(), c.answers.end());
    TWuvoModbus_RequestSettings rs;
    rs.MaxAttempts = c.requestAttempts;
    quint16 value = 0;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_EQ(state.Written.size(), c.frames);
    EXPECT_EQ(static_cast<int>(errors.size()), c.reports);
    EXPECT_EQ(rs.ResponseError, c.result);
    for (const auto error : errors)
        EXPECT_EQ(error, c.result);
    // Every attempt sends the same frame.
    for (const TWuvoBuffer& frame : state.Written)
        EXPECT_EQ(frame, state.Written.front());
}

INSTANTIATE_TEST_SUITE_P(
    Series, RetryTest,
    ::testing::Values(
        RetryCase{"SilentAbortAfterMax", 3, 0, 0, {}, 3, 1, wmeReceiveResponse_Transient},
        RetryCase{"SilentRetryStartsANewSeries",
                  3,
                  0,
                  0,
                  {meaRetry, meaAbort},
                  6,
                  2,
                  wmeReceiveResponse_Transient},
        RetryCase{"RequestMaxWins", 5, 2, 0, {}, 2, 1, wmeReceiveResponse_Transient},
        RetryCase{"BusyIsRetried", 4, 0, 6, {}, 4, 1, wmeSlaveDeviceBusy_Transient},
        RetryCase{"FatalReportedAtOnce", 5, 0, 2, {}, 1, 1, wmeIllegalDataAddress_Fatal},
        RetryCase{"FatalRetrySendsAgain",
                  5,
                  0,
                  2,
                  {meaRetry, meaAbort},
                  2,
                  2,
                  wmeIllegalDataAddress_Fatal},
        RetryCase{"FatalIgnoreEnds", 5, 0, 4, {meaIgnore}, 1, 1, wmeSlaveDeviceFailure_Fatal}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- the waits of a request

// Every attempt waits the command delay before it is sent and gives its reply
// the response time-out; an attempt that failed for a passing reason (busy,
// silence) is followed by the retry delay before the next one. The test holds
// the link to what it asks for: the waits handed to WaitMilliseconds and the
// deadline handed to each read, so a wait of the wrong length fails on any
// machine, however loaded. Distinct values tell the waits apart.
constexpr quint16 CommandDelay = 3;
constexpr quint16 RetryDelay = 7;
constexpr quint16 ResponseTimeout = 250;
constexpr quint16 C = CommandDelay;
constexpr quint16 R = RetryDelay;

// The device's answer to one attempt (a read of one register at address 1).
enum class DeviceAnswer { Reply, Busy, Silent, IllegalAddress };

struct WaitsCase {
    const char* name;
    TWuvoModbus_Medium medium;
    std::vector<DeviceAnswer> device; // one per attempt, in order
    std::vector<TWuvoModbus_ErrorEventAction> answers;
    bool read;
    std::vector<quint16> waits;
};

void PrintTo(const WaitsCase& c, std::ostream* os) {
    *os << c.name;
}

// The device's frame for the answer; a reply comes in two reads, so an
// attempt reads more than once.
QList<TWuvoBuffer> DeviceFrame(TWuvoModbus_Medium medium, DeviceAnswer answer) {
    const bool tcp = medium == wmmModbusTcp;
    auto frame = [tcp](const char* mbap, const char* pdu) {
        return tcp ? Hex(mbap) + Hex(pdu) : WithCrc(Hex("01") + Hex(pdu));
    };
    switch (answer) {
    case DeviceAnswer::Reply: {
        const TWuvoBuffer reply = frame("00 00 00 00 00 05 01", "03 02 00 2A");
        return {reply.left(3), reply.mid(3)};
    }
    case DeviceAnswer::Busy:
        return {frame("00 00 00 00 00 03 01", "83 06")};
    case DeviceAnswer::IllegalAddress:
        return {frame("00 00 00 00 00 03 01", "83 02")};
    case DeviceAnswer::Silent:
        break;
    }
    return {};
}

class RequestWaitsTest : public EngineTest, public ::testing::WithParamInterface<WaitsCase> {};

TEST_P(RequestWaitsTest, CommandDelayEachAttemptRetryDelayAfterEachPassingFailure) {
    const WaitsCase& c = GetParam();
    settings.Medium = c.medium;
    settings.Delay = {CommandDelay, RetryDelay};
    settings.Timeout.Response = ResponseTimeout;
    settings.MaxAttempts = 3;
    TransportRecord record;
    link.SetTransportFactory([this, &record](const TWuvoModbus_Settings&) {
        return std::make_unique<RecordingTransport>(std::make_unique<FakeTransport>(state), record);
    });
    ASSERT_TRUE(link.Open(settings));
    for (const DeviceAnswer answer : c.device)
        ReplyInChunks(DeviceFrame(c.medium, answer));
    answers.assign(c.answers.begin(), c.answers.end());

    const WaitRecorder waits;
    quint16 value = 0;
    EXPECT_EQ(link.ReadHoldingRegister(1, 1001, value, nullptr), c.read);
    EXPECT_EQ(waits.Waits(), c.waits);
    EXPECT_EQ(value, c.read ? 42 : 0);
    // A fresh time-out for each attempt, the same one for all its reads.
    ExpectResponseTimeoutOfEachAttempt(record, c.device.size(), ResponseTimeout);
}

INSTANTIATE_TEST_SUITE_P(
    Series, RequestWaitsTest,
    ::testing::Values(
        WaitsCase{"RtuReplyAtOnce", wmmModbusRtu, {DeviceAnswer::Reply}, {}, true, {C}},
        WaitsCase{"RtuBusyThenReply",
                  wmmModbusRtu,
                  {DeviceAnswer::Busy, DeviceAnswer::Reply},
                  {},
                  true,
                  {C, R, C}},
        WaitsCase{"TcpBusyTwiceThenReply",
                  wmmModbusTcp,
                  {DeviceAnswer::Busy, DeviceAnswer::Busy, DeviceAnswer::Reply},
                  {},
                  true,
                  {C, R, C, R, C}},
        WaitsCase{"RtuSilentThreeTimes",
                  wmmModbusRtu,
                  {DeviceAnswer::Silent, DeviceAnswer::Silent, DeviceAnswer::Silent},
                  {},
                  false,
                  {C, R, C, R, C}},
        WaitsCase{"TcpSilentThenReply",
                  wmmModbusTcp,
                  {DeviceAnswer::Silent, DeviceAnswer::Reply},
                  {},
                  true,
                  {C, R, C}},
        // Retry after the last attempt starts a new series after a retry
        // delay of its own.
        WaitsCase{"RtuSilentSeriesRetriedThenBusyThenReply",
                  wmmModbusRtu,
                  {DeviceAnswer::Silent, DeviceAnswer::Silent, DeviceAnswer::Silent,
                   DeviceAnswer::Busy, DeviceAnswer::Reply},
                  {meaRetry},
                  true,
                  {C, R, C, R, C, R, C, R, C}},
        // An error that will not pass by itself is reported at once.
        WaitsCase{"RtuIllegalAddressIsNotRetried",
                  wmmModbusRtu,
                  {DeviceAnswer::IllegalAddress},
                  {},
                  false,
                  {C}}),
    [](const ::testing::TestParamInfo<WaitsCase>& info) { return info.param.name; });

// Ignore counts only where the request lets its error pass; the result
// stays the error either way.
TEST_F(EngineTest, IgnoreOnlyWhereAllowed) {
    OpenLink(wmmModbusRtu);
    TWuvoModbus_RequestSettings rs;
    quint16 value = 0;
    answers = {meaIgnore};
    ReplyException(2, 1);
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_FALSE(rs.ErrorWasIgnored);

    rs.Options = wmoAllowIgnoreError;
    answers = {meaIgnore};
    ReplyException(2, 1);
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_TRUE(rs.ErrorWasIgnored);
    EXPECT_EQ(rs.ResponseError, wmeIllegalDataAddress_Fatal);
    EXPECT_EQ(allowed, (std::vector<bool>{false, true}));
    EXPECT_EQ(texts.last(), QStringLiteral("Illegal data address."));
}

TEST_F(EngineTest, AutoIgnoreRaisesNoEvent) {
    OpenLink(wmmModbusRtu, wmoAutoIgnoreError);
    TWuvoModbus_RequestSettings rs;
    quint16 value = 0;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_TRUE(rs.ErrorWasIgnored);
    EXPECT_EQ(rs.ResponseError, wmeReceiveResponse_Transient);
    EXPECT_TRUE(errors.empty());
}

// Without a limit a silent slave is asked until the cancel flag is set (by
// a handler running in the retry delay, here by the transport itself).
TEST_F(EngineTest, UnlimitedAttemptsEndOnlyByCancel) {
    settings.MaxAttempts = 0;
    OpenLink(wmmModbusRtu);
    bool cancel = false;
    state.OnWrite = [&](int written) { cancel = written >= 7; };
    TWuvoModbus_RequestSettings rs;
    rs.Cancel = &cancel;
    quint16 value = 0;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_EQ(state.Written.size(), 7);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(rs.ResponseError, wmeReceiveResponse_Transient);
}

// A handler running in the outer request's command delay starts a request
// of its own and closes the link: both requests complete, and the close
// happens when the outer one, the last to end, returns.
TEST_F(EngineTest, NestedRequestAndCloseWaitForTheOuterRequest) {
    settings.Delay.BetweenCommands = 120;
    OpenLink(wmmModbusRtu);
    Reply(WithCrc(Hex("01 03 02 00 0B"))); // the nested request writes first
    Reply(WithCrc(Hex("01 03 02 00 0A")));
    quint16 inner = 0;
    int busyInside = 0;
    bool openAfterClose = false;
    // Ends a timer the test leaves unfired, before the locals it uses.
    const QObject scope;
    QTimer::singleShot(0, &scope, [&] {
        EXPECT_TRUE(link.ReadHoldingRegister(1, 1002, inner, nullptr));
        busyInside = link.BusyCount();
        EXPECT_TRUE(link.Close());
        openAfterClose = link.IsOpen();
    });
    quint16 outer = 0;
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, outer, nullptr));
    EXPECT_EQ(inner, 11);
    EXPECT_EQ(outer, 10);
    EXPECT_EQ(busyInside, 1);
    EXPECT_TRUE(openAfterClose);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(state.Closes, 1);
    EXPECT_EQ(link.BusyCount(), 0);
}

TEST_F(EngineTest, OpenIsRefusedWhileARequestRuns) {
    OpenLink(wmmModbusRtu);
    bool reopened = true;
    link.m_evtError = [&](TWuvoModbus_CheckResponseError, const QString&, bool,
                          TWuvoModbus_ErrorEventAction&) { reopened = link.Open(settings); };
    quint16 value = 0;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_FALSE(reopened);
    EXPECT_EQ(state.Opens, 1);
    EXPECT_EQ(state.Closes, 0);
    EXPECT_TRUE(link.IsOpen());
}

// A failed TCP send rebuilds the connection; so does a reply followed by
// bytes nobody asked for. A serial line has nothing to rebuild.
TEST_F(EngineTest, TcpConnectionIsRebuiltAfterAFailedSendOrSurplusBytes) {
    OpenLink(wmmModbusTcp);
    state.WriteFails = true;
    quint16 value = 0;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(texts, QStringList{QStringLiteral("Unable to send request.")});
    EXPECT_EQ(state.Resets, 1);
    state.WriteFails = false;
    Reply(Hex("00 01 00 00 00 05 01 03 02 00 2A 00 01 00 00"));
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(state.Resets, 2);

    Reopen(wmmModbusRtu);
    Reply(WithCrc(Hex("01 03 02 00 2A")) + Hex("01 03"));
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(state.Resets, 0);
}

} // namespace
