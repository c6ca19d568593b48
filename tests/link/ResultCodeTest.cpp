// Every result of a request, with the exact reply that produces it and the
// text the user sees.

#include "LinkFixture.h"
#include "WuvoModbusFrames.h"
#include "WuvoModbusResponse.h"

#include <QRandomGenerator>
#include <QSet>

namespace {

// Selects how a row's request is run: Reply queues the row's bytes (or nothing, when they are
// empty), WriteFails makes the write fail, LinkClosed closes the link first, and OversizeRequest
// swaps in an over-long request.
enum class Setup { Reply, WriteFails, LinkClosed, OversizeRequest };

// One row of the table: the medium, the exact reply, the result it must give, the text shown for
// that result, and how the request is run.
struct ResultCase {
    const char* name;
    TWuvoModbus_Medium medium;
    TWuvoBuffer reply; // empty: the device stays silent
    TWuvoModbus_CheckResponseError expected;
    const char* text;
    // Defaults to Reply, so only the four rows that send nothing, or send an oversize request, set
    // it.
    Setup setup = Setup::Reply;
};

// Lets the test framework name a failing row by its name instead of dumping its bytes.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

// The request of every row: read 2 registers from 1001 at address 1; on
// Modbus TCP with transaction identifier 7.
constexpr quint8 Address = 1;
// Each TCP reply must repeat this identifier; the TcpTransaction row's header carries a different
// one and must give the transient transaction identifier error.
constexpr quint16 TransactionId = 7;
const char* const RtuReply = "01 03 04 00 88 00 01";

std::vector<ResultCase> resultCases() {
    // The reply without any checksum: rows add a CRC with WithCrc or ASCII framing with AsAscii,
    // or use the raw bytes to make the checksum wrong.
    const TWuvoBuffer ok = Hex(RtuReply);
    return {
        {"Success", wmmModbusRtu, WithCrc(ok), wmeNone, ""},
        {"AsciiLrc", wmmModbusAscii, ":01030400880001FF\r\n", wmeAscii_Lrc_Fatal,
         "Invalid checksum in response."},
        // Short by exactly the CRC: the last two bytes are a valid CRC of
        // the rest, so they must not be taken as the second register.
        {"ShortByChecksum", wmmModbusRtu, Hex("01 03 04 00 88 58 23"), wmeData_Fatal,
         "Not enough data in response."},
        {"WrongByteCount", wmmModbusRtu, WithCrc(Hex("01 03 02 00 01")), wmeData_Fatal,
         "Not enough data in response."},
        {"ByteCountTooLarge", wmmModbusRtu, WithCrc(Hex("01 03 06 00 88 00 01 00 02")),
         wmeData_Fatal, "Not enough data in response."},
        {"TcpTruncated", wmmModbusTcp, Hex("00 07 00 00 00 07 01 03 04 00 88"), wmeData_Fatal,
         "Not enough data in response."},
        {"Acknowledge", wmmModbusRtu, WithCrc(Hex("01 83 05")), wmeSlaveDeviceBusy_Transient,
         "Device busy."},
        {"AsciiWithoutColon", wmmModbusAscii,
         "01030400880001"
         "6F\r\n",
         wmeDecodeAsciiAdu_Fatal, "Improperly formatted response."},
        {"AsciiWithoutCrLf", wmmModbusAscii, ":010304008800016F\n", wmeDecodeAsciiAdu_Fatal,
         "Improperly formatted response."},
        {"RequestTooLong",
         wmmModbusAscii,
         {},
         wmeEncodeAsciiAdu_Fatal,
         "Unable to format request.",
         Setup::OversizeRequest},
        {"ExceptionCode0", wmmModbusRtu, WithCrc(Hex("01 83 00")), wmeExceptionCode_Fatal,
         "Unknown error in response."},
        {"ExceptionCode9", wmmModbusRtu, WithCrc(Hex("01 83 09")), wmeExceptionCode_Fatal,
         "Unknown error in response."},
        {"ExceptionCode12", wmmModbusTcp, Hex("00 07 00 00 00 03 01 83 0C"), wmeExceptionCode_Fatal,
         "Unknown error in response."},
        {"ExceptionWithoutCode", wmmModbusRtu, WithCrc(Hex("01 83")), wmeExceptionCode_Fatal,
         "Unknown error in response."},
        {"OtherFunctionCode", wmmModbusRtu, WithCrc(Hex("01 04 04 00 88 00 01")),
         wmeFunctionCode_Fatal, "Incorrect function code in response."},
        {"OtherExceptionFunction", wmmModbusRtu, WithCrc(Hex("01 84 02")), wmeFunctionCode_Fatal,
         "Incorrect function code in response."},
        {"IllegalDataAddress", wmmModbusRtu, WithCrc(Hex("01 83 02")), wmeIllegalDataAddress_Fatal,
         "Illegal data address."},
        {"IllegalDataValue", wmmModbusAscii, AsAscii(Hex("01 83 03")), wmeIllegalDataValue_Fatal,
         "Illegal data value."},
        {"IllegalFunction", wmmTcpIp, WithCrc(Hex("01 83 01")), wmeIllegalFunction_Fatal,
         "Illegal function."},
        {"RtuCrc", wmmModbusRtu, Hex("01 03 04 00 88 00 01 00 00"), wmeRtu_Crc_Fatal,
         "Invalid checksum in response."},
        {"RtuOverTcpCrc", wmmTcpIp, Hex("01 83 02 C0 F0"), wmeRtu_Crc_Fatal,
         "Invalid checksum in response."},
        {"OneByteReply", wmmModbusRtu, Hex("01"), wmeRtu_Crc_Fatal,
         "Invalid checksum in response."},
        {"OtherAddress", wmmModbusRtu, WithCrc(Hex("02 03 04 00 88 00 01")),
         wmeRtu_SlaveAddress_Fatal, "Incorrect device address in response."},
        {"OtherAddressAscii", wmmModbusAscii, AsAscii(Hex("02 03 04 00 88 00 01")),
         wmeRtu_SlaveAddress_Fatal, "Incorrect device address in response."},
        {"SendFails",
         wmmModbusRtu,
         {},
         wmeSendRequest_Fatal,
         "Unable to send request.",
         Setup::WriteFails},
        {"LinkClosed",
         wmmModbusTcp,
         {},
         wmeSendRequest_Fatal,
         "Unable to send request.",
         Setup::LinkClosed},
        {"DeviceFailure", wmmModbusRtu, WithCrc(Hex("01 83 04")), wmeSlaveDeviceFailure_Fatal,
         "Device failure."},
        {"TcpLength", wmmModbusTcp, Hex("00 07 00 00 00 06 01 03 04 00 88 00"), wmeTcp_Length_Fatal,
         "Incorrect length in response."},
        {"TcpLengthMissing", wmmModbusTcp, Hex("00 07 00 00 00"), wmeTcp_Length_Fatal,
         "Incorrect length in response."},
        {"TcpProtocol", wmmModbusTcp, Hex("00 07 00 01 00 07 01 03 04 00 88 00 01"),
         wmeTcp_ProtocolIdentifier_Fatal, "Incorrect protocol identifier in response."},
        {"TcpUnit", wmmModbusTcp, Hex("00 07 00 00 00 07 02 03 04 00 88 00 01"),
         wmeTcp_UnitIdentifier_Fatal, "Incorrect unit identifier in response."},
        {"GatewayPath", wmmModbusRtu, WithCrc(Hex("01 83 0A")), wmeGatewayPathUnavailable_Transient,
         "Gateway path unavailable."},
        {"GatewayTarget", wmmModbusTcp, Hex("00 07 00 00 00 03 01 83 0B"),
         wmeGatewayTargetDeviceFailedToRespond_Transient,
         "Gateway target device failed to respond."},
        {"MemoryParity", wmmModbusRtu, WithCrc(Hex("01 83 08")), wmeMemoryParityError_Transient,
         "Memory parity error."},
        {"NegativeAcknowledge", wmmModbusRtu, WithCrc(Hex("01 83 07")),
         wmeNegativeAcknowledge_Transient, "Negative acknowledge."},
        {"SilentRtu", wmmModbusRtu, {}, wmeReceiveResponse_Transient, "No response received."},
        {"SilentAscii", wmmModbusAscii, {}, wmeReceiveResponse_Transient, "No response received."},
        // A silent TCP peer is a missing reply on both TCP media, not a
        // transaction identifier or checksum error.
        {"SilentModbusTcp",
         wmmModbusTcp,
         {},
         wmeReceiveResponse_Transient,
         "No response received."},
        {"SilentRtuOverTcp", wmmTcpIp, {}, wmeReceiveResponse_Transient, "No response received."},
        {"Busy", wmmModbusRtu, WithCrc(Hex("01 83 06")), wmeSlaveDeviceBusy_Transient,
         "Device busy."},
        {"TcpTransaction", wmmModbusTcp, Hex("00 08 00 00 00 07 01 03 04 00 88 00 01"),
         wmeTcp_TransactionIdentifier_Transient, "Incorrect transaction identifier in response."},
    };
}

// Runs one request per row against the fixture's link, whose queued reply and write behaviour come
// from the fixture's state.
class ResultCodeTest : public LinkFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultCodeTest, ReplyGivesResultAndText) {
    const ResultCase& c = GetParam();
    OpenLink(c.medium);
    // Set before the request so that the TCP request, and the replies checked against it, use
    // identifier 7.
    link.SetTransactionIdentifier(TransactionId);
    // An empty reply queues nothing, which makes the device silent for the Silent rows.
    if (!c.reply.isEmpty())
        Reply(c.reply);
    // Both setups take effect before the request, so HandleRequest meets a failing write or a
    // closed link on its first send.
    state.WriteFails = c.setup == Setup::WriteFails;
    if (c.setup == Setup::LinkClosed)
        link.Close();

    TWuvoModbus_Pdu pdu;
    ASSERT_TRUE(ReadHoldingRegistersPdu(1001, 2, pdu));
    // Replaces the valid request with a buffer of the largest PDU length; the RequestTooLong row
    // runs it on ASCII and expects encoding to fail before anything is written.
    if (c.setup == Setup::OversizeRequest)
        pdu.Request = TWuvoBuffer(WuvoModbusMaxPduLength, '\0');
    TWuvoModbus_RequestSettings rs;
    // Starts non-empty, so the checks below prove HandleRequest clears the data on every failure
    // instead of leaving old contents.
    TWuvoBuffer data("stale");
    const TWuvoModbus_CheckResponseError result = link.HandleRequest(Address, pdu, data, &rs);

    EXPECT_EQ(result, c.expected);
    // The result must also be stored in the request settings, not only returned.
    EXPECT_EQ(rs.ResponseError, c.expected);
    EXPECT_EQ(WuvoModbusErrorText(result), QString::fromLatin1(c.text));
    // Transient results are taken to be exactly those from the gateway path code upward.
    EXPECT_EQ(IsTransientError(result), result >= wmeGatewayPathUnavailable_Transient);
    // Fatal results are taken to be exactly codes 1 to 17; wmeNone falls outside both ranges.
    EXPECT_EQ(IsFatalError(result), result >= 1 && result <= 17);
    if (c.expected == wmeNone)
        EXPECT_EQ(data, Hex("04 00 88 00 01"));
    else
        EXPECT_TRUE(data.isEmpty());
    // Only the Reply setup writes a frame, silent rows included; a failing write, a closed link or
    // a request that cannot be encoded must leave nothing written.
    const bool sent = c.setup == Setup::Reply;
    EXPECT_EQ(state.Written.size(), sent ? 1 : 0);
}

// Uses each row's name as the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryCode, ResultCodeTest, ::testing::ValuesIn(resultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every result except the reserved medium error is produced by some row.
TEST(ResultCodeTable, CoversEveryProducibleCode) {
    // Collects every expected result in the table, whichever medium or setup produced it.
    QSet<int> produced;
    for (const ResultCase& c : resultCases())
        produced.insert(c.expected);
    // Walks every result value below the count, so adding a result without a row fails this test.
    for (int code = 0; code < WuvoModbusResultCount; ++code) {
        // wmeMedium_Fatal has no row; the test below shows no reply produces it.
        if (code != wmeMedium_Fatal) {
            EXPECT_TRUE(produced.contains(code)) << "no row for result " << code;
        }
    }
}

// The medium error is reserved: no reply on any medium produces it, and it
// still has its text and counts as fatal.
TEST(ResultCodeTable, MediumErrorIsReservedAndNeverProduced) {
    // The reserved result still needs its text and its fatal classification, even though no table
    // row reaches it.
    EXPECT_EQ(WuvoModbusErrorText(wmeMedium_Fatal), QStringLiteral("Invalid medium selected."));
    EXPECT_TRUE(IsFatalError(wmeMedium_Fatal));
    // A fixed seed makes every run draw the same replies, so a failure repeats exactly.
    QRandomGenerator random(20240611);
    for (TWuvoModbus_Medium medium : {wmmModbusAscii, wmmModbusRtu, wmmModbusTcp, wmmTcpIp}) {
        TWuvoBuffer request;
        // One request frame per medium; each reply starts with a piece of it, so the fuzzed input
        // looks like a plausible frame.
        ASSERT_TRUE(BuildRequestAdu(medium, {}, 1, 3, Hex("03 E9 00 02"), 0, request));
        for (int i = 0; i < 2000; ++i) {
            // bounded(1, 8) takes 1 to 7 leading bytes of the request; the upper bound is
            // exclusive.
            TWuvoBuffer reply = request.left(random.bounded(1, 8));
            // Adds 0 to 11 random bytes of 0 to 255, so short, truncated and overlong replies are
            // all tried, 2000 per medium.
            const int extra = random.bounded(0, 12);
            for (int k = 0; k < extra; ++k)
                reply.append(static_cast<char>(random.bounded(256)));
            TWuvoBuffer data;
            // Whatever the reply bytes, an error found in them must never be reported as a medium
            // error.
            EXPECT_NE(CheckResponse(medium, {}, request, reply, 5, data), wmeMedium_Fatal);
        }
    }
}

// Every exception code is an error; acknowledge (5) is retried as busy (6).
TEST(ResultCodeTable, ExceptionCodesMapToResultsAndAcknowledgeIsBusy) {
    // Indexed by exception code 0 to 11; codes 0 and 9 map to the generic exception result, and 5
    // and 6 both map to busy.
    const TWuvoModbus_CheckResponseError expected[] = {
        wmeExceptionCode_Fatal,
        wmeIllegalFunction_Fatal,
        wmeIllegalDataAddress_Fatal,
        wmeIllegalDataValue_Fatal,
        wmeSlaveDeviceFailure_Fatal,
        wmeSlaveDeviceBusy_Transient,
        wmeSlaveDeviceBusy_Transient,
        wmeNegativeAcknowledge_Transient,
        wmeMemoryParityError_Transient,
        wmeExceptionCode_Fatal,
        wmeGatewayPathUnavailable_Transient,
        wmeGatewayTargetDeviceFailedToRespond_Transient};
    for (int code = 0; code < 256; ++code) {
        // Any code from 12 upward, for example 12 or 255, must give the generic exception result;
        // the TCP ExceptionCode12 row shows the same on the wire.
        const auto want = code < 12 ? expected[code] : wmeExceptionCode_Fatal;
        EXPECT_EQ(ExceptionCodeError(static_cast<quint8>(code)), want) << "code " << code;
    }
}

} // namespace
