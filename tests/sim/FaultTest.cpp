// Faults the simulator injects, seen byte by byte from the master's side.

#include "PtyPair.h"
#include "SimTestSupport.h"
#include "Simulator.h"

#include <gtest/gtest.h>

using namespace zen60sim;
using simtest::HasValidCrc;
using simtest::RawLink;
using simtest::RtuRead;
using simtest::RtuWrite;

namespace {

// RTU frames, CRC included, carried over a TCP connection, so RawLink sees every byte.
SimConfig RtuOverTcp() {
    SimConfig config;
    config.medium = zen60sim::Medium::RtuOverTcp;
    return config;
}

// Each int is cut to its low byte.
QByteArray Bytes(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int v : bytes)
        b.append(static_cast<char>(v));
    return b;
}

// Appends the frame's CRC-16/Modbus as its last two bytes.
QByteArray WithCrc(QByteArray frame) {
    AppendWord(frame, Crc16Modbus(frame), true);
    return frame;
}

// Reading 1104 of the device at address 1 (firmware 136 = 0x88).
const QByteArray kRead = RtuRead(1, 1104, 1);
// Address 1, function 3, byte count 2, value 0x0088, then the CRC: seven bytes in all.
const QByteArray kReply = WithCrc(Bytes({0x01, 0x03, 0x02, 0x00, 0x88}));

struct RtuCase {
    const char* fault;
    QByteArray expected;
};

// Lets gtest show a failing case by its fault text instead of raw bytes.
void PrintTo(const RtuCase& c, std::ostream* os) {
    *os << c.fault;
}

// An exception reply is the function with its top bit set (0x03 becomes 0x83), then the code, then
// the CRC.
RtuCase Exception(const char* fault, int code) {
    return {fault, WithCrc(Bytes({0x01, 0x83, code}))};
}

class RtuFaultTest : public ::testing::TestWithParam<RtuCase> {};

TEST_P(RtuFaultTest, ShapesTheReply) {
    Simulator sim(RtuOverTcp());
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    std::string error;
    // ParseFault fills error when it refuses the text.
    const auto rule = ParseFault(GetParam().fault, &error);
    ASSERT_TRUE(rule) << error;
    sim.addFault(*rule);

    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    const QByteArray expected = GetParam().expected;
    // Asks for one byte more than expected and allows 400 ms for it to arrive, so a reply longer
    // than expected shows in the comparison; hex text makes a mismatch readable.
    EXPECT_EQ(link.ask(kRead, expected.size() + 1, 400).bytes.toHex(' '), expected.toHex(' '));
    // One request only: the next one is answered normally.
    EXPECT_EQ(link.ask(kRead, kReply.size()).bytes.toHex(' '), kReply.toHex(' '));
}

// "*1" limits each fault to one request; short:n drops the last n of the seven bytes, bad-crc
// flips the low bit of the last byte, echo sends the request back before the reply, and exception
// codes run past the usual ones up to 12.
INSTANTIATE_TEST_SUITE_P(
    Faults, RtuFaultTest,
    ::testing::Values(
        RtuCase{"bad-crc*1", Bytes({0x01, 0x03, 0x02, 0x00, 0x88, kReply[5], kReply[6] ^ 0x01})},
        RtuCase{"crc-swapped*1", Bytes({0x01, 0x03, 0x02, 0x00, 0x88, kReply[6], kReply[5]})},
        RtuCase{"other-address*1", WithCrc(Bytes({0x02, 0x03, 0x02, 0x00, 0x88}))},
        RtuCase{"other-address:9*1", WithCrc(Bytes({0x09, 0x03, 0x02, 0x00, 0x88}))},
        RtuCase{"other-function*1", WithCrc(Bytes({0x01, 0x04, 0x02, 0x00, 0x88}))},
        RtuCase{"wrong-byte-count*1", WithCrc(Bytes({0x01, 0x03, 0x04, 0x00, 0x88}))},
        RtuCase{"exception-no-code*1", WithCrc(Bytes({0x01, 0x83}))},
        RtuCase{"short:1*1", kReply.left(6)}, RtuCase{"short:2*1", kReply.left(5)},
        RtuCase{"short:4*1", kReply.left(3)}, RtuCase{"echo*1", kRead + kReply},
        RtuCase{"double*1", kReply + kReply}, RtuCase{"silence*1", QByteArray()},
        Exception("exception:0*1", 0), Exception("exception:1*1", 1), Exception("exception:2*1", 2),
        Exception("exception:3*1", 3), Exception("exception:4*1", 4), Exception("exception:5*1", 5),
        Exception("exception:6*1", 6), Exception("exception:7*1", 7), Exception("exception:8*1", 8),
        Exception("exception:9*1", 9), Exception("exception:10*1", 10),
        Exception("exception:11*1", 11), Exception("exception:12*1", 12)));

// Which requests a rule applies to: address, function, register range, count.
TEST(FaultRuleTest, MatchesOnlyItsRequests) {
    // @ selects the address, # an inclusive register range and / the function code: the read of
    // 1104 is function 3, so /3 matches and /16 does not.
    struct Case {
        const char* fault;
        int address;
        int start;
        bool faulted;
    } cases[] = {
        {"bad-crc@2", 1, 1104, false},         {"bad-crc@2", 2, 1104, true},
        {"bad-crc#1001-1010", 1, 1104, false}, {"bad-crc#1100-1104", 1, 1104, true},
        {"bad-crc#1105-1200", 1, 1104, false}, {"bad-crc/16", 1, 1104, false},
        {"bad-crc/3", 1, 1104, true},
    };
    // A fresh simulator for each case, with a device at address 2 as well so that "@2" has a
    // device to answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Simulator sim(RtuOverTcp());
        sim.addDevice(1);
        sim.addDevice(2);
        ASSERT_TRUE(sim.start());
        sim.addFault(*ParseFault(c.fault));
        RawLink link;
        ASSERT_TRUE(link.connectTcp(sim.port()));
        const auto reply = link.ask(RtuRead(c.address, c.start, 1), 7).bytes;
        // A bad CRC keeps the length, so the only difference is whether the CRC checks.
        ASSERT_EQ(reply.size(), 7);
        EXPECT_EQ(!HasValidCrc(reply), c.faulted);
    }
}

TEST(FaultRuleTest, CountsDownAndAlwaysStays) {
    Simulator sim(RtuOverTcp());
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    // "*2" faults two requests, after which the rule is removed.
    sim.addFault(*ParseFault("bad-crc*2"));
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    EXPECT_FALSE(HasValidCrc(link.ask(kRead, 7).bytes));
    EXPECT_FALSE(HasValidCrc(link.ask(kRead, 7).bytes));
    EXPECT_TRUE(HasValidCrc(link.ask(kRead, 7).bytes));
    EXPECT_TRUE(sim.faults().empty());

    // Without a count the rule stays for every request; byte 1 of the reply is the function field.
    sim.addFault(*ParseFault("other-function"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(link.ask(kRead, 7).bytes.at(1), 0x04);
}

TEST(FaultRuleTest, RejectsMalformedText) {
    // Empty or unknown text, a non-numeric delay, address 0 or 300, a reversed range, and a zero
    // or negative count are each refused with an error message.
    for (const char* text : {"", "nonsense", "delay:x", "bad-crc@0", "bad-crc@300", "bad-crc#20-10",
                             "bad-crc*0", "bad-crc*-1"}) {
        std::string error;
        EXPECT_FALSE(ParseFault(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FaultWriteTest, WrongEchoChangesTheEchoedStart) {
    Simulator sim(RtuOverTcp());
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    sim.addFault(*ParseFault("wrong-echo*1"));
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    // 1050 = 0x041A; the echo names 0x041B.
    const auto reply = link.ask(RtuWrite(1, 1050, {1}), 8).bytes;
    // The echo keeps the address, function 0x10 and the quantity of one; only the start moves, by
    // one.
    EXPECT_EQ(reply.toHex(' '), WithCrc(Bytes({0x01, 0x10, 0x04, 0x1B, 0x00, 0x01})).toHex(' '));
}

TEST(FaultTimingTest, DelayAndPacingPostponeTheReply) {
    Simulator sim(RtuOverTcp());
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));

    sim.addFault(*ParseFault("delay:250*1"));
    auto r = link.ask(kRead, 7);
    ASSERT_EQ(r.bytes, kReply);
    // The reply's first chunk arrives no earlier than 240 ms, which leaves 10 ms of slack below
    // the 250 ms delay.
    EXPECT_GE(r.chunks.first().first, 240);

    // 8 request bytes, 3.5 characters of silence and 7 reply bytes at 4800
    // baud, 11 bits a character: the last byte after about 42 ms.
    sim.setPacing(4800);
    // (8 + 3.5 + 7) × 11 = 203.5 bits, and 203.5 / 4800 s is about 42 ms, so the bound of 40
    // leaves 2 ms of margin.
    r = link.ask(kRead, 7);
    ASSERT_EQ(r.bytes, kReply);
    // Only the lower bound is a property of the pacing; how the bytes are
    // grouped into reads and how late they come depend on the machine's load.
    EXPECT_GE(r.chunks.last().first, 40);
}

TEST(FaultLineTest, BadRequestCrcIsIgnoredAndLogged) {
    Simulator sim(RtuOverTcp());
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    QByteArray broken = kRead;
    // Byte 7 is the request's last CRC byte; flipping one bit makes the frame fail its check.
    broken[7] = static_cast<char>(broken[7] ^ 0x20);
    // A bad frame gets no reply within 200 ms, yet the log keeps it, as BadFrame ahead of the good
    // request's Reply.
    EXPECT_TRUE(link.ask(broken, 1, 200).bytes.isEmpty());
    EXPECT_EQ(link.ask(kRead, 7).bytes, kReply);
    const auto log = sim.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].answer, Answer::BadFrame);
    EXPECT_EQ(log[1].answer, Answer::Reply);
}

TEST(FaultLineTest, RequestsOutsideTheMapGetExceptions) {
    Simulator sim(RtuOverTcp());
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    const auto exception = [](int function, int code) {
        return WithCrc(Bytes({0x01, function, code})).toHex(' ');
    };
    EXPECT_EQ(link.ask(RtuRead(1, 1124, 2), 5).bytes.toHex(' '), exception(0x83, 2));
    EXPECT_EQ(link.ask(RtuRead(1, 2037, 2), 5).bytes.toHex(' '), exception(0x83, 2));
    EXPECT_EQ(link.ask(RtuRead(1, 1000, 1), 5).bytes.toHex(' '), exception(0x83, 2));
    // 126 registers is over the Modbus limit of 125 for one read, so the code is 3, not 2.
    EXPECT_EQ(link.ask(RtuRead(1, 1001, 126), 5).bytes.toHex(' '), exception(0x83, 3));
    // Write replies use function 0x10 | 0x80 = 0x90.
    EXPECT_EQ(link.ask(RtuWrite(1, 2001, {1}), 5).bytes.toHex(' '), exception(0x90, 2));
    // Read Input Registers: not a function of this device.
    EXPECT_EQ(link.ask(WithCrc(Bytes({0x01, 0x04, 0x07, 0xD1, 0x00, 0x01})), 5).bytes.toHex(' '),
              exception(0x84, 1));
    // Write Single Register only when asked for.
    EXPECT_EQ(link.ask(WithCrc(Bytes({0x01, 0x06, 0x04, 0x1A, 0x00, 0x01})), 5).bytes.toHex(' '),
              exception(0x86, 1));
}

TEST(FaultLineTest, WriteSingleRegisterWhenEnabled) {
    SimConfig config = RtuOverTcp();
    // Function 6, refused by default in the test above, is accepted here; the reply echoes the
    // request and 1050 takes the value.
    config.acceptWriteSingle = true;
    Simulator sim(config);
    Bank& bank = sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    const QByteArray request = WithCrc(Bytes({0x01, 0x06, 0x04, 0x1A, 0x00, 0x01}));
    EXPECT_EQ(link.ask(request, 8).bytes, request);
    EXPECT_EQ(bank.value(1050), 1);
}

// Acceptance on a pty pair: an absent address gets nothing back, an injected
// bad CRC gives a frame whose last two bytes are not its CRC.
class PtyFaultTest : public ::testing::Test {
protected:
    // The simulator serves the pty's device end as an RTU serial line, and the link opens the
    // other end.
    void SetUp() override {
        ASSERT_TRUE(m_pty.isReady()) << qPrintable(m_pty.error());
        SimConfig config;
        config.medium = zen60sim::Medium::RtuSerial;
        config.device = m_pty.deviceEnd().toStdString();
        m_sim = std::make_unique<Simulator>(config);
        m_sim->addDevice(1);
        ASSERT_TRUE(m_sim->start());
        ASSERT_TRUE(m_link.openSerial(m_pty.programEnd()));
    }
    PtyPair m_pty;
    std::unique_ptr<Simulator> m_sim;
    RawLink m_link;
};

TEST_F(PtyFaultTest, AbsentAddressStaysSilent) {
    // Address 9 has no device, so nothing comes back within 300 ms; the request is still logged as
    // Absent with an empty reply, and the next request is answered.
    EXPECT_TRUE(m_link.ask(RtuRead(9, 1104, 1), 1, 300).bytes.isEmpty());
    EXPECT_EQ(m_link.ask(kRead, 7).bytes, kReply);
    const auto log = m_sim->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].address, 9);
    EXPECT_EQ(log[0].answer, Answer::Absent);
    EXPECT_TRUE(log[0].reply.empty());
}

TEST_F(PtyFaultTest, BadCrcFrameEndsWithAWrongCrc) {
    m_sim->addFault(*ParseFault("bad-crc*1"));
    const QByteArray frame = m_link.ask(kRead, 7).bytes;
    ASSERT_EQ(frame.size(), 7);
    // Only the CRC differs: the first five bytes match the good reply.
    EXPECT_EQ(frame.left(5), kReply.left(5));
    EXPECT_FALSE(HasValidCrc(frame));
    EXPECT_TRUE(HasValidCrc(m_link.ask(kRead, 7).bytes));
}

TEST_F(PtyFaultTest, LineComesBackAfterThePairIsRemade) {
    // The pty pair is killed and made again, and a fresh link opens the new program end.
    m_pty.kill();
    ASSERT_TRUE(m_pty.restart());
    RawLink link;
    ASSERT_TRUE(link.openSerial(m_pty.programEnd()));
    // The simulator opens its end again within a fraction of a second.
    QByteArray reply;
    // Up to twenty asks of 100 ms each, about two seconds, while the simulator reopens its end.
    for (int i = 0; i < 20 && reply.isEmpty(); ++i)
        reply = link.ask(kRead, 7, 100).bytes;
    EXPECT_EQ(reply, kReply);
}

} // namespace
