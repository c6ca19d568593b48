// Opening and closing over a transport, and what one request does around
// its exchange.

#include "LinkFixture.h"

namespace {

class LinkTest : public LinkFixture {};

// With the radio medium, Open fails before it calls the factory, so made stays 0. Any later raw
// request then ends with wmeSendRequest_Fatal.
TEST_F(LinkTest, RadioNeverOpensAndEveryRequestCannotBeSent) {
    int made = 0;
    link.SetTransportFactory([&](const TWuvoModbus_Settings&) {
        ++made;
        return std::make_unique<FakeTransport>(state);
    });
    settings.Medium = wmmRadio;
    EXPECT_FALSE(link.Open(settings));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(link.IsConnected());
    TWuvoBuffer data;
    EXPECT_EQ(link.HandleRequest(1, 3, Hex("03 E9 00 01"), 3, data, nullptr), wmeSendRequest_Fatal);
}

TEST_F(LinkTest, FailedOpenLeavesTheLinkClosed) {
    state.OpenFails = true;
    link.SetTransportFactory(
        [this](const TWuvoModbus_Settings&) { return std::make_unique<FakeTransport>(state); });
    EXPECT_FALSE(link.Open(settings));
    EXPECT_FALSE(link.IsOpen());
    // The transport's open was attempted once and failed. The read then fails without writing
    // anything, because the link stayed closed.
    EXPECT_EQ(state.Opens, 1);
    QList<quint16> values(1);
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1, values, nullptr));
    EXPECT_TRUE(state.Written.isEmpty());
}

TEST_F(LinkTest, OpenClosesFirstAndCloseFreesTheTransport) {
    OpenLink(wmmModbusTcp);
    EXPECT_TRUE(link.IsConnected());
    settings.TcpPort = 1502;
    // Opening a link that is already open closes the earlier transport first, so Closes becomes 1
    // and the new port 1502 takes effect.
    ASSERT_TRUE(link.Open(settings));
    EXPECT_EQ(state.Closes, 1);
    EXPECT_EQ(link.Settings().TcpPort, 1502);
    // IsConnected follows the transport's Connected flag, not only whether the link is open.
    state.Connected = false; // the peer went away
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(link.Close());
    EXPECT_EQ(state.Closes, 2);
    EXPECT_TRUE(link.Close()); // closed: nothing to do
    EXPECT_EQ(state.Closes, 2);
}

TEST_F(LinkTest, TransactionIdAdvancesOncePerTcpRequestWhateverTheResult) {
    OpenLink(wmmModbusTcp);
    // Starting at 65535, the first request carries FF FF and the identifier then wraps to 0. The
    // second request still advances it to 1.
    link.SetTransactionIdentifier(65535);
    Reply(Hex("FF FF 00 00 00 05 01 03 02 00 2A"));
    quint16 value = 0;
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(link.TransactionIdentifier(), 0);                      // wrapped
    // No reply is queued, so the read fails, value drops from 42 to 0, and the identifier still
    // advances.
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr)); // silent
    EXPECT_EQ(value, 0);
    EXPECT_EQ(link.TransactionIdentifier(), 1);
    ASSERT_EQ(state.Written.size(), 2);
    EXPECT_EQ(state.Written[0].left(2), Hex("FF FF"));
    EXPECT_EQ(state.Written[1].left(2), Hex("00 00"));
    // The busy count is back at 0 after both requests, whether they succeeded or failed.
    EXPECT_EQ(link.BusyCount(), 0);
}

TEST_F(LinkTest, TransactionIdStaysOnOtherMedia) {
    OpenLink(wmmTcpIp);
    quint16 value = 0;
    link.ReadHoldingRegister(1, 1001, value, nullptr);
    // On wmmTcpIp the identifier stays at 0 after a request.
    EXPECT_EQ(link.TransactionIdentifier(), 0);
}

// A cancelled request sends nothing and ends without an error, which no
// function-code method counts as success.
TEST_F(LinkTest, CancelledRequestSendsNothing) {
    OpenLink(wmmModbusRtu);
    bool cancel = true;
    TWuvoModbus_RequestSettings rs;
    rs.Cancel = &cancel;
    // ResponseError is preset to a fatal value, so the test shows that the cancelled request
    // overwrites it with wmeNone.
    rs.ResponseError = wmeData_Fatal;
    QList<quint16> values(2, 9);
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, values, &rs));
    EXPECT_EQ(rs.ResponseError, wmeNone);
    EXPECT_FALSE(link.WriteSingleRegister(1, 1001, 5, &rs));
    EXPECT_TRUE(state.Written.isEmpty());
    // The values keep their 9s, so a cancelled read leaves its output untouched.
    EXPECT_EQ(values, QList<quint16>(2, 9));
}

// The request's function code replaces the method's, in the frame and in
// the reply check.
TEST_F(LinkTest, RequestFunctionCodeOverridesTheMethods) {
    OpenLink(wmmModbusRtu);
    TWuvoModbus_RequestSettings rs;
    rs.FunctionCode = 4;
    // The reply carries function 4 and passes only because the reply check uses the override, not
    // the method's 3.
    Reply(WithCrc(Hex("01 04 02 00 07")));
    quint16 value = 0;
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_EQ(value, 7);
    ASSERT_EQ(state.Written.size(), 1);
    EXPECT_EQ(state.Written[0].left(2), Hex("01 04"));
    rs.FunctionCode = 128; // outside 1..127: the method's stays
    Reply(WithCrc(Hex("01 03 02 00 08")));
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_EQ(state.Written[1].left(2), Hex("01 03"));
}

TEST_F(LinkTest, SendAndReceiveEventsSeeTheFrames) {
    OpenLink(wmmModbusAscii);
    QList<TWuvoBuffer> sent;
    QList<TWuvoBuffer> received;
    link.m_evtSend = [&](const TWuvoBuffer& f) { sent.append(f); };
    link.m_evtReceive = [&](const TWuvoBuffer& f) { received.append(f); };
    const TWuvoBuffer reply = AsAscii(Hex("01 06 03 E9 00 05"));
    Reply(reply);
    EXPECT_TRUE(link.WriteSingleRegister(1, 1001, 5, nullptr));
    // The sent frames match the written frames one for one. The received frame is the whole ASCII
    // reply, ":" and CR LF included.
    EXPECT_EQ(sent, state.Written);
    EXPECT_EQ(received, QList<TWuvoBuffer>{reply});
}

// The raw request form hands out the bytes after the function code.
TEST_F(LinkTest, HandleRequestHandsOutTheData) {
    OpenLink(wmmModbusTcp);
    // Transaction 0, protocol 0, length 5, which counts the unit 0x11 (17), function 3 and three
    // data bytes.
    Reply(Hex("00 00 00 00 00 05 11 03 02 AB CD"));
    TWuvoBuffer data;
    TWuvoModbus_RequestSettings rs;
    EXPECT_EQ(link.HandleRequest(17, 3, Hex("00 01 00 01"), 3, data, &rs), wmeNone);
    EXPECT_EQ(data, Hex("02 AB CD"));
    // The request's length field is 6: the unit, the function code and four data bytes.
    EXPECT_EQ(state.Written[0], Hex("00 00 00 00 00 06 11 03 00 01 00 01"));
}

} // namespace
