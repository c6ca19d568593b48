// Malformed ASCII replies: each is an error with its own result, never a
// value, even where its LRC still adds up.

#include "LinkFixture.h"

namespace {

// The reply of a good read of 2 registers at 1001 from address 1, without
// its ":" and LRC.
const char* const GoodRead = "01 03 04 00 88 00 01";

// The ASCII frame of the bytes with the text put in just before CR LF.
TWuvoBuffer withBeforeCrLf(const TWuvoBuffer& bytes, const char* text) {
    TWuvoBuffer frame = AsAscii(bytes);
    frame.insert(frame.size() - 2, text);
    return frame;
}

// The ASCII frame of the bytes with the digit pair at `pair` (0: the address)
// replaced by the text.
TWuvoBuffer withPair(const TWuvoBuffer& bytes, int pair, const char* text) {
    TWuvoBuffer frame = AsAscii(bytes);
    frame.replace(1 + 2 * pair, 2, text);
    return frame;
}

struct AsciiCase {
    const char* name;
    TWuvoBuffer reply;
    TWuvoModbus_CheckResponseError expected;
};

void PrintTo(const AsciiCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<AsciiCase> asciiCases() {
    const TWuvoBuffer good = Hex(GoodRead);
    return {
        // Acknowledge followed by what looks like the data: still the
        // exception, retried as busy.
        {"AcknowledgeWithTrailingData", AsAscii(Hex("01 83 05 04 00 88 00 01")),
         wmeSlaveDeviceBusy_Transient},
        {"AcknowledgeAlone", AsAscii(Hex("01 83 05")), wmeSlaveDeviceBusy_Transient},
        {"BusyWithTrailingData", AsAscii(Hex("01 83 06 04 00 88 00 01")),
         wmeSlaveDeviceBusy_Transient},
        {"IllegalAddressWithTrailingData", AsAscii(Hex("01 83 02 00 00")),
         wmeIllegalDataAddress_Fatal},
        // "00" after the LRC is the LRC of the bytes before it.
        {"ZeroPairBeforeCrLf", withBeforeCrLf(good, "00"), wmeDecodeAsciiAdu_Fatal},
        {"NonHexPairBeforeCrLf", withBeforeCrLf(good, "ZZ"), wmeDecodeAsciiAdu_Fatal},
        // "ZZ" in place of a "00" data pair would decode to the same bytes.
        {"NonHexPairInTheData", withPair(good, 3, "ZZ"), wmeDecodeAsciiAdu_Fatal},
        {"HalfHexPair", withPair(good, 3, "0G"), wmeDecodeAsciiAdu_Fatal},
        {"OddDigitBeforeCrLf", withBeforeCrLf(good, "7"), wmeDecodeAsciiAdu_Fatal},
        {"BlankInside", withPair(good, 3, " 0"), wmeDecodeAsciiAdu_Fatal},
        {"Short", AsAscii(Hex("01 03 04 00 88 00")), wmeData_Fatal},
        {"Long", AsAscii(Hex("01 03 04 00 88 00 01 00 02")), wmeDecodeAsciiAdu_Fatal},
        {"Empty", ":\r\n", wmeAscii_Lrc_Fatal},
    };
}

class AsciiReplyTest : public LinkFixture, public ::testing::WithParamInterface<AsciiCase> {};

TEST_P(AsciiReplyTest, GivesItsErrorAndNoValue) {
    const AsciiCase& c = GetParam();
    OpenLink(wmmModbusAscii);
    Reply(c.reply);
    TWuvoModbus_RequestSettings rs;
    QList<quint16> values{11, 22};
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, values, &rs));
    EXPECT_EQ(rs.ResponseError, c.expected);
    EXPECT_EQ(values, (QList<quint16>{11, 22}));
    EXPECT_EQ(state.Written.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Replies, AsciiReplyTest, ::testing::ValuesIn(asciiCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The sound forms still read: upper- and lower-case digits.
TEST_F(LinkFixture, WellFormedAsciiRepliesAreRead) {
    OpenLink(wmmModbusAscii);
    for (const TWuvoBuffer& reply : {AsAscii(Hex(GoodRead)), AsAscii(Hex(GoodRead)).toLower()}) {
        Reply(reply);
        QList<quint16> values(2);
        EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr)) << reply.constData();
        EXPECT_EQ(values, (QList<quint16>{0x0088, 0x0001}));
    }
}

} // namespace
