#pragma once
// Peers for the link's wire tests: a pymodbus slave run as its own process,
// and link settings for each medium with short delays and time-outs.

#include "WuvoModbusSettings.h"

#include <QProcess>
#include <QString>

#include <memory>
#include <ostream>

namespace zen60sim {
class PtyPair;
class Simulator;
} // namespace zen60sim

// How a test reaches its peer.
enum class Wire { Tcp, RtuOverTcp, RtuPty, AsciiPty };
const char* WireName(Wire wire);
// Names a wire in test names and messages.
void PrintTo(Wire wire, std::ostream* os);
bool IsPtyWire(Wire wire);

// Link settings for the wire: TCP to 127.0.0.1:tcpPort, or the pty device;
// 1 ms command delay, 20 ms retry delay, 300 ms response time-out, 1 s
// connect time-out, 3 attempts.
TWuvoModbus_Settings WireSettings(Wire wire, quint16 tcpPort, const QString& device);

// The device simulator with device 1, serving the wire (RTU on the pty's
// device end); null with a test failure when it cannot start.
std::unique_ptr<zen60sim::Simulator> StartSimulator(Wire wire, const zen60sim::PtyPair* pty);

// Descriptors this process holds open (sockets, ports, files).
int OpenDescriptorCount();

// pymodbus_server.py: address 1, register a = (37 a + 5) mod 65536.
class PymodbusServer {
public:
    PymodbusServer() = default;
    ~PymodbusServer();
    PymodbusServer(const PymodbusServer&) = delete;
    PymodbusServer& operator=(const PymodbusServer&) = delete;

    // Starts the server for the wire (on the device for pty wires) and waits
    // until it serves; False with the output in error().
    bool start(Wire wire, const QString& device = QString());
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

    static quint16 Value(int address) { return static_cast<quint16>((37 * address + 5) % 65536); }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
