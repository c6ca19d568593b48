// Gathering a reply by its own length, and the faults around reply length,
// byte count, echo and silent peers.

#include "LinkFixture.h"
#include "WuvoModbusReply.h"

namespace {

class ReplyTest : public LinkFixture {};

QList<TWuvoBuffer> bytewise(const TWuvoBuffer& frame) {
    QList<TWuvoBuffer> chunks;
    for (const char c : frame)
        chunks.append(TWuvoBuffer(1, c));
    return chunks;
}

struct SplitCase {
    TWuvoModbus_Medium medium;
    TWuvoBuffer reply;
};

// A reply that arrives one byte per read is gathered until it is complete.
TEST_F(ReplyTest, ReplySplitIntoSingleBytesIsAssembled) {
    const TWuvoBuffer pdu = Hex("03 04 00 88 00 01");
    const SplitCase cases[] = {
        {wmmModbusRtu, WithCrc("\x01" + pdu)},
        {wmmTcpIp, WithCrc("\x01" + pdu)},
        {wmmModbusAscii, AsAscii("\x01" + pdu)},
        {wmmModbusTcp, Hex("00 00 00 00 00 07 01") + pdu},
    };
    for (const SplitCase& c : cases) {
        Reopen(c.medium);
        ReplyInChunks(bytewise(c.reply));
        QList<quint16> values(2);
        EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr)) << c.medium;
        EXPECT_EQ(values, (QList<quint16>{0x0088, 0x0001})) << c.medium;
    }
}

// A TCP reply in two segments (header, then the rest) is one reply.
TEST_F(ReplyTest, TcpReplyInTwoSegmentsIsOneReply) {
    OpenLink(wmmModbusTcp);
    ReplyInChunks({Hex("00 00 00 00 00 07 01 03"), Hex("04 00 88 00 01")});
    QList<quint16> values(2);
    EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr));
    EXPECT_EQ(values, (QList<quint16>{0x0088, 0x0001}));
}

// Bytes after a complete frame are not part of it: the frame still passes
// its checksum, and the reader reports them as extra.
TEST_F(ReplyTest, TrailingBytesAfterTheFrameAreLeftOut) {
    OpenLink(wmmModbusRtu);
    Reply(WithCrc(Hex("01 03 04 00 88 00 01")) + Hex("FF 00 13"));
    QList<quint16> values(2);
    EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr));

    FakeTransport transport(state);
    state.Replies.push_back({Hex("00 00 00 00 00 03 01 83 02 99 99")});
    transport.Write("x");
    const TWuvoModbus_Reply reply = ReceiveReply(transport, wmmModbusTcp, 0, 13, {});
    EXPECT_TRUE(reply.Complete);
    EXPECT_EQ(reply.Frame, Hex("00 00 00 00 00 03 01 83 02"));
    EXPECT_EQ(reply.Extra, 2);
}

// An exception reply is shorter than the reply a read expects. On a serial
// line the reader waits for the expected length until the deadline (the
// fake's empty read), so the attempts at a busy device keep the specified
// spacing; on TCP the frame is taken as soon as it is complete.
TEST_F(ReplyTest, ExceptionReplyWaitsForTheDeadlineOnlyOnSerialMedia) {
    struct Case {
        TWuvoModbus_Medium medium;
        TWuvoBuffer reply;
        int reads;
    } cases[] = {
        {wmmModbusRtu, WithCrc(Hex("01 83 02")), 2},
        {wmmModbusAscii, AsAscii(Hex("01 83 02")), 2},
        {wmmTcpIp, WithCrc(Hex("01 83 02")), 1},
        {wmmModbusTcp, Hex("00 00 00 00 00 03 01 83 02"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medium);
        FakeTransport transport(state);
        state.Reads = 0;
        state.Replies.push_back({c.reply});
        transport.Write("x");
        const int expected = ExpectedResponseLength(c.medium, 5);
        const TWuvoModbus_Reply reply = ReceiveReply(transport, c.medium, 0, expected, {});
        EXPECT_TRUE(reply.Complete);
        EXPECT_EQ(reply.Frame, c.reply);
        EXPECT_EQ(reply.Extra, 0);
        EXPECT_EQ(state.Reads, c.reads);
    }
}

// On a serial line a reply of the expected length ends the wait at once,
// and bytes after the frame are left out.
TEST_F(ReplyTest, SerialReplyOfTheExpectedLengthEndsTheWait) {
    FakeTransport transport(state);
    const TWuvoBuffer frame = WithCrc(Hex("01 03 04 00 88 00 01"));
    state.Replies.push_back({frame.left(4), frame.mid(4) + Hex("FF")});
    transport.Write("x");
    const TWuvoModbus_Reply reply = ReceiveReply(transport, wmmModbusRtu, 0, 9, {});
    EXPECT_TRUE(reply.Complete);
    EXPECT_EQ(reply.Frame, frame);
    EXPECT_EQ(reply.Extra, 1);
    EXPECT_EQ(state.Reads, 2);
}

TEST(ReplyFrameLength, NeedsEnoughBytesToTell) {
    EXPECT_EQ(ReplyFrameLength(wmmModbusRtu, Hex("01"), 9), -1);
    EXPECT_EQ(ReplyFrameLength(wmmModbusRtu, Hex("01 03"), 9), -1);
    EXPECT_EQ(ReplyFrameLength(wmmModbusRtu, Hex("01 03 7A"), 9), 127);
    EXPECT_EQ(ReplyFrameLength(wmmModbusRtu, Hex("01 10"), 9), 8);
    EXPECT_EQ(ReplyFrameLength(wmmModbusRtu, Hex("01 16"), 9), 10);
    EXPECT_EQ(ReplyFrameLength(wmmTcpIp, Hex("01 90"), 9), 5);
    EXPECT_EQ(ReplyFrameLength(wmmModbusRtu, Hex("01 2B"), 9), 9); // unknown: as expected
    EXPECT_EQ(ReplyFrameLength(wmmModbusTcp, Hex("00 01 00 00 00"), 13), -1);
    EXPECT_EQ(ReplyFrameLength(wmmModbusTcp, Hex("00 01 00 00 00 07"), 13), 13);
    // A length no frame can have does not make the reader wait for it.
    EXPECT_EQ(ReplyFrameLength(wmmModbusTcp, Hex("00 01 00 00 FF FF 01"), 13), 7);
    EXPECT_EQ(ReplyFrameLength(wmmModbusAscii, ":0103", 19), -1);
    EXPECT_EQ(ReplyFrameLength(wmmModbusAscii, ":01\r\n:02", 19), 5);
}

// A reply short by exactly its CRC: the CRC must not be taken as the second
// register, and the failure is a result code, not a silent False.
TEST_F(ReplyTest, ReplyShortByTheChecksumIsNotAccepted) {
    OpenLink(wmmModbusRtu);
    Reply(Hex("01 03 04 00 88 58 23"));
    // The two last bytes are a valid CRC of the five before them.
    EXPECT_EQ(WithCrc(Hex("01 03 04 00 88")), Hex("01 03 04 00 88 58 23"));
    QList<quint16> values{11, 22};
    TWuvoModbus_RequestSettings rs;
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, values, &rs));
    EXPECT_EQ(rs.ResponseError, wmeData_Fatal);
    EXPECT_EQ(values, (QList<quint16>{11, 22})); // untouched
}

struct DataCheckCase {
    const char* name;
    bool write; // a 2-register write of 5, 6 at 1001; else a 2-register read there
    TWuvoModbus_Medium medium;
    TWuvoBuffer reply;
    TWuvoModbus_CheckResponseError expected;
};

// Replies whose frame is sound but whose data do not answer the request:
// each is reported through the result code, not as a bare False.
TEST_F(ReplyTest, WrongByteCountOrEchoIsAResultCode) {
    const DataCheckCase cases[] = {
        {"count smaller", false, wmmModbusRtu, WithCrc(Hex("01 03 02 00 01")), wmeData_Fatal},
        {"count smaller, TCP", false, wmmModbusTcp, Hex("00 00 00 00 00 05 01 03 02 00 01"),
         wmeTcp_Length_Fatal},
        // Five data bytes, as many as expected, but the count says 6.
        {"count wrong, length right", false, wmmModbusTcp,
         Hex("00 00 00 00 00 07 01 03 06 00 88 00 01"), wmeData_Fatal},
        {"other first register", true, wmmModbusRtu, WithCrc(Hex("01 10 03 EA 00 02")),
         wmeData_Fatal},
        {"other count", true, wmmModbusRtu, WithCrc(Hex("01 10 03 E9 00 03")), wmeData_Fatal},
        {"other count, TCP", true, wmmModbusTcp, Hex("00 00 00 00 00 06 01 10 03 E9 00 01"),
         wmeData_Fatal},
        {"exact echo", true, wmmModbusRtu, WithCrc(Hex("01 10 03 E9 00 02")), wmeNone},
    };
    for (const DataCheckCase& c : cases) {
        Reopen(c.medium);
        Reply(c.reply);
        TWuvoModbus_RequestSettings rs;
        QList<quint16> values(2);
        const bool ok = c.write ? link.WriteMultipleRegisters(1, 1001, QList<quint16>{5, 6}, &rs)
                                : link.ReadHoldingRegisters(1, 1001, values, &rs);
        EXPECT_EQ(ok, c.expected == wmeNone) << c.name;
        EXPECT_EQ(rs.ResponseError, c.expected) << c.name;
    }
}

// Echoes are compared byte for byte: 'A' (0x41) is not 'a' (0x61).
TEST_F(ReplyTest, EchoComparisonIsExact) {
    OpenLink(wmmModbusRtu);
    Reply(WithCrc(Hex("07 06 00 41 00 5A")));
    TWuvoModbus_RequestSettings rs;
    EXPECT_FALSE(link.WriteSingleRegister(7, 0x0061, 0x007A, &rs));
    EXPECT_EQ(rs.ResponseError, wmeData_Fatal);

    Reply(WithCrc(Hex("07 16 00 61 FF 41 00 5A")));
    EXPECT_FALSE(link.MaskWriteRegister(7, 0x0061, 0xFF61, 0x005A, &rs));
    Reply(WithCrc(Hex("07 05 00 03 FF 00")));
    EXPECT_FALSE(link.WriteSingleCoil(7, 3, false, &rs));
    Reply(WithCrc(Hex("07 08 00 00 12 35")));
    EXPECT_FALSE(link.Diagnostics_ReturnQueryData(7, 0x1234, &rs));

    // The exact echoes pass.
    Reply(WithCrc(Hex("07 06 00 61 00 7A")));
    EXPECT_TRUE(link.WriteSingleRegister(7, 0x0061, 0x007A, &rs));
    Reply(WithCrc(Hex("07 16 00 61 FF 61 00 5A")));
    EXPECT_TRUE(link.MaskWriteRegister(7, 0x0061, 0xFF61, 0x005A, &rs));
    Reply(WithCrc(Hex("07 05 00 03 00 00")));
    EXPECT_TRUE(link.WriteSingleCoil(7, 3, false, &rs));
    Reply(WithCrc(Hex("07 08 00 00 12 34")));
    EXPECT_TRUE(link.Diagnostics_ReturnQueryData(7, 0x1234, &rs));
}

// Stale input waiting before the send is dropped, so the real reply that
// follows is taken.
TEST_F(ReplyTest, StaleInputIsDroppedBeforeSending) {
    for (TWuvoModbus_Medium medium : {wmmModbusRtu, wmmModbusTcp}) {
        Reopen(medium);
        state.Waiting = Hex("01 03 04 DE AD BE EF");
        Reply(medium == wmmModbusTcp ? Hex("00 00 00 00 00 07 01 03 04 00 88 00 01")
                                     : WithCrc(Hex("01 03 04 00 88 00 01")));
        QList<quint16> values(2);
        EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr)) << medium;
        EXPECT_EQ(values, (QList<quint16>{0x0088, 0x0001}));
    }
}

// With the serial echo the line returns the request first; it is dropped
// before the checks. Only the echo, without a reply, is no reply.
TEST_F(ReplyTest, SerialEchoIsRemoved) {
    settings.SerialEcho = true;
    OpenLink(wmmModbusRtu);
    TWuvoBuffer request;
    link.m_evtSend = [&](const TWuvoBuffer& frame) { request = frame; };
    TWuvoBuffer received;
    link.m_evtReceive = [&](const TWuvoBuffer& frame) { received = frame; };
    // The echo can only be scripted once the frame is known: use the
    // frame our own builder gives for the same request.
    const TWuvoBuffer frame = WithCrc(Hex("01 03 03 E9 00 02"));
    const TWuvoBuffer reply = WithCrc(Hex("01 03 04 00 88 00 01"));
    ReplyInChunks({frame.left(3), frame.mid(3) + reply.left(4), reply.mid(4)});
    QList<quint16> values(2);
    EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr));
    EXPECT_EQ(request, frame);
    EXPECT_EQ(received, reply);

    Reply(frame);
    TWuvoModbus_RequestSettings rs;
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, values, &rs));
    EXPECT_EQ(rs.ResponseError, wmeReceiveResponse_Transient);
}

// The CRC is expected high byte first with the inverted error check.
TEST_F(ReplyTest, InvertedErrorCheckExpectsHighByteFirst) {
    OpenLink(wmmModbusRtu, wmoInvertErrorCheck);
    TWuvoBuffer reply = WithCrc(Hex("01 03 02 12 34"));
    Reply(reply);
    quint16 value = 0;
    TWuvoModbus_RequestSettings rs;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_EQ(rs.ResponseError, wmeRtu_Crc_Fatal);
    std::swap(reply[5], reply[6]);
    Reply(reply);
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, &rs));
    EXPECT_EQ(value, 0x1234);
}

} // namespace
