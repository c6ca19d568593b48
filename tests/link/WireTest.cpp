// Reads and writes through the link on real ports, against the device
// simulator and against pymodbus (a slave we did not write): Modbus TCP,
// RTU over TCP, RTU and ASCII on a pty pair.

#include "PeerSupport.h"
#include "PtyPair.h"
#include "Simulator.h"
#include "WuvoModbus.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zen60sim::PtyPair;
using zen60sim::Simulator;

enum class Peer { Simulator, Pymodbus };

struct WireCase {
    Peer peer;
    Wire wire;
};

std::string caseName(const ::testing::TestParamInfo<WireCase>& info) {
    return std::string(info.param.peer == Peer::Simulator ? "Simulator" : "Pymodbus") +
           WireName(info.param.wire);
}

void PrintTo(const WireCase& c, std::ostream* os) {
    *os << (c.peer == Peer::Simulator ? "Simulator" : "Pymodbus") << WireName(c.wire);
}

class WireTest : public ::testing::TestWithParam<WireCase> {
protected:
    void SetUp() override {
        const WireCase c = GetParam();
        if (IsPtyWire(c.wire)) {
            m_pty = std::make_unique<PtyPair>();
            ASSERT_TRUE(m_pty->isReady()) << qPrintable(m_pty->error());
        }
        quint16 port = 0;
        if (c.peer == Peer::Simulator) {
            m_sim = StartSimulator(c.wire, m_pty.get());
            ASSERT_TRUE(m_sim);
            port = static_cast<quint16>(m_sim->port());
        } else {
            ASSERT_TRUE(m_python.start(c.wire, m_pty ? m_pty->deviceEnd() : QString()))
                << qPrintable(m_python.error());
            port = m_python.port();
        }
        ASSERT_TRUE(m_link.Open(WireSettings(c.wire, port, m_pty ? m_pty->programEnd() : "")));
        m_link.m_evtError = [this](TWuvoModbus_CheckResponseError, const QString& text, bool,
                                   TWuvoModbus_ErrorEventAction&) { m_errors << text; };
    }

    // The first register of the peer's map and what it holds now.
    int first() const { return GetParam().peer == Peer::Simulator ? 1001 : 0; }
    quint16 peerValue(int reg) {
        return m_sim ? m_sim->device(1)->value(reg) : PymodbusServer::Value(reg);
    }
    // The simulated device's map ends at 1124: 124 registers in one block.
    int maxRead() const { return GetParam().peer == Peer::Simulator ? 124 : 125; }

    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<Simulator> m_sim;
    PymodbusServer m_python;
    TWuvoModbus m_link;
    QStringList m_errors;
};

TEST_P(WireTest, ReadsOneToAllRegisters) {
    for (const int count : {1, 18, maxRead()}) {
        SCOPED_TRACE(count);
        QList<quint16> values(count, 0xDEAD);
        ASSERT_TRUE(m_link.ReadHoldingRegisters(1, first(), values, nullptr))
            << qPrintable(m_errors.join(QLatin1Char(10)));
        // Registers that do not change by themselves (the clock does).
        for (int i = 0; i < qMin(count, 80); ++i)
            EXPECT_EQ(values[i], peerValue(first() + i)) << "register " << first() + i;
    }
    EXPECT_TRUE(m_errors.isEmpty()) << qPrintable(m_errors.join(QLatin1Char(10)));
}

TEST_P(WireTest, WritesOneToAllRegistersAndReadsThemBack) {
    for (const int count : {1, 18, 123}) {
        SCOPED_TRACE(count);
        // What the peer holds, with the plain parameters (the first 80)
        // changed: the device's special registers take their own values.
        QList<quint16> values(count);
        ASSERT_TRUE(m_link.ReadHoldingRegisters(1, first(), values, nullptr));
        for (int i = 0; i < qMin(count, 80); ++i)
            values[i] = static_cast<quint16>(count * 100 + i);
        ASSERT_TRUE(m_link.WriteMultipleRegisters(1, first(), values, nullptr));
        QList<quint16> back(qMin(count, 80));
        ASSERT_TRUE(m_link.ReadHoldingRegisters(1, first(), back, nullptr));
        EXPECT_EQ(back, values.mid(0, back.size()));
        if (m_sim) {
            EXPECT_EQ(m_sim->device(1)->value(first() + back.size() - 1), back.last());
        }
    }
    EXPECT_TRUE(m_errors.isEmpty()) << qPrintable(m_errors.join(QLatin1Char(10)));
}

INSTANTIATE_TEST_SUITE_P(EveryPeer, WireTest,
                         ::testing::Values(WireCase{Peer::Simulator, Wire::Tcp},
                                           WireCase{Peer::Simulator, Wire::RtuOverTcp},
                                           WireCase{Peer::Simulator, Wire::RtuPty},
                                           WireCase{Peer::Pymodbus, Wire::Tcp},
                                           WireCase{Peer::Pymodbus, Wire::RtuOverTcp},
                                           WireCase{Peer::Pymodbus, Wire::RtuPty},
                                           WireCase{Peer::Pymodbus, Wire::AsciiPty}),
                         caseName);

} // namespace
