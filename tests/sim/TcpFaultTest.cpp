// Modbus TCP: the unit id selects the bank; MBAP faults, split and merged
// segments, dropped connections.

#include "SimTestSupport.h"
#include "Simulator.h"

#include <gtest/gtest.h>

using namespace zen60sim;
using simtest::RawLink;
using simtest::TcpRead;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so spaces only group the digits,
// even inside a byte as at the unit test below.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The request and the answer device 1 gives to it are the baseline every fault case is compared
// with.
const QByteArray kRequest = TcpRead(0x1234, 1, 1104, 1);
const QByteArray kReply = Hex("123400000005010302 0088");

struct MbapCase {
    const char* fault;
    QByteArray expected;
};

void PrintTo(const MbapCase& c, std::ostream* os) {
    *os << c.fault;
}

class MbapFaultTest : public ::testing::TestWithParam<MbapCase> {};

TEST_P(MbapFaultTest, ShapesTheFrame) {
    Simulator sim;
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    sim.addFault(*ParseFault(GetParam().fault));
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    const QByteArray expected = GetParam().expected;
    // Asking for one byte more than expected keeps ask from stopping early, so surplus bytes, as
    // with "double", still show up. Reading ends after 100 ms of quiet or 400 ms overall.
    EXPECT_EQ(link.ask(kRequest, expected.size() + 1, 400).bytes.toHex(' '), expected.toHex(' '));
    // The fault is used once, so this second exchange on the same connection must be untouched.
    EXPECT_EQ(link.ask(kRequest, kReply.size()).bytes, kReply);
}

// Each case changes one field of the MBAP header or the body. "exception" shortens the body,
// "short:1" drops the last byte, "double" sends the reply twice and "silence" sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Faults, MbapFaultTest,
    ::testing::Values(MbapCase{"mbap-transaction*1", Hex("123500000005010302 0088")},
                      MbapCase{"mbap-protocol*1", Hex("123400010005010302 0088")},
                      MbapCase{"mbap-length*1", Hex("123400000006010302 0088")},
                      MbapCase{"mbap-length:-2*1", Hex("123400000003010302 0088")},
                      MbapCase{"mbap-unit*1", Hex("123400000005020302 0088")},
                      MbapCase{"exception:2*1", Hex("123400000003018302")},
                      MbapCase{"short:1*1", Hex("123400000005010302 00")},
                      MbapCase{"double*1", kReply + kReply}, MbapCase{"silence*1", QByteArray()}));

TEST(TcpMediumTest, UnitIdSelectsTheBank) {
    Simulator sim;
    sim.addDevice(1);
    sim.addDevice(254, 202);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    // Unit 254 reaches the bank added with firmware 202, which is 0xCA, the last byte of the
    // reply.
    EXPECT_EQ(link.ask(TcpRead(7, 254, 1104, 1), 11).bytes, Hex("00070000000 5FE030200CA"));
    // No bank at unit 9: nothing comes back, and the connection stays usable.
    EXPECT_TRUE(link.ask(TcpRead(8, 9, 1104, 1), 1, 300).bytes.isEmpty());
    EXPECT_EQ(link.ask(kRequest, 11).bytes, kReply);
}

TEST(TcpMediumTest, GatewayExceptionForAbsentUnits) {
    SimConfig config;
    // With this set, a request to a unit with no bank gets exception 11 instead of silence, yet
    // the log still records it as Absent.
    config.absentUnitException = 11;
    Simulator sim(config);
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    EXPECT_EQ(link.ask(TcpRead(8, 9, 1104, 1), 9).bytes, Hex("00080000000309830B"));
    EXPECT_EQ(sim.log().at(0).answer, Answer::Absent);
}

TEST(TcpMediumTest, SplitReplyArrivesInTwoSegmentsWithAGap) {
    Simulator sim;
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    sim.addFault(*ParseFault("split:150*1"));
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    link.send(kRequest);
    // The 500 ms quiet time is longer than the 150 ms gap, so both segments are collected.
    const auto r = link.receive(1000, 500, kReply.size());
    EXPECT_EQ(r.bytes, kReply);
    ASSERT_EQ(r.chunks.size(), 2);
    // 140 rather than 150 leaves room for timer resolution.
    EXPECT_GE(r.chunks[1].first - r.chunks[0].first, 140);
}

TEST(TcpMediumTest, DropClosesTheConnection) {
    Simulator sim;
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    sim.addFault(*ParseFault("drop*1"));
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    link.send(kRequest);
    EXPECT_TRUE(link.peerClosed(1000));
    ASSERT_TRUE(sim.waitForRequests(1, 1000));
    EXPECT_EQ(sim.log().at(0).answer, Answer::Dropped);

    // A new connection is served.
    RawLink again;
    ASSERT_TRUE(again.connectTcp(sim.port()));
    EXPECT_EQ(again.ask(kRequest, 11).bytes, kReply);
    // dropConnections also closes connections that opened after the drop fault.
    sim.dropConnections();
    EXPECT_TRUE(again.peerClosed(1000));
}

TEST(TcpMediumTest, RequestsInOneSegmentAreAnsweredInOrder) {
    Simulator sim;
    sim.addDevice(1);
    ASSERT_TRUE(sim.start());
    RawLink link;
    ASSERT_TRUE(link.connectTcp(sim.port()));
    const QByteArray second = TcpRead(0x1235, 1, 1087, 1);
    // Both requests go in one write; the two 11-byte replies come back in request order, and the
    // second reads register 1087, the bank's address 1.
    const auto r = link.ask(kRequest + second, 22);
    EXPECT_EQ(r.bytes, kReply + Hex("123500000005010302 0001"));
}

} // namespace
