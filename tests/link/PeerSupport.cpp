/*
 * Helpers that let the link tests run over four wires: naming a Wire for gtest output, building
 * link settings for each wire, running a pymodbus server as a python3 child process, starting the
 * simulator with one device, and counting open descriptors. A PymodbusServer's port is only
 * meaningful after start returned true; its destructor kills the process if it still runs.
 */
#include "PeerSupport.h"

#include "PtyPair.h"
#include "Simulator.h"

#include <QDeadlineTimer>
#include <QDir>

#include <gtest/gtest.h>

const char* WireName(Wire wire) {
    switch (wire) {
    case Wire::Tcp:
        return "ModbusTcp";
    case Wire::RtuOverTcp:
        return "RtuOverTcp";
    case Wire::RtuPty:
        return "RtuPty";
    case Wire::AsciiPty:
        return "AsciiPty";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

void PrintTo(Wire wire, std::ostream* os) {
    *os << WireName(wire);
}

bool IsPtyWire(Wire wire) {
    return wire == Wire::RtuPty || wire == Wire::AsciiPty;
}

TWuvoModbus_Settings WireSettings(Wire wire, quint16 tcpPort, const QString& device) {
    TWuvoModbus_Settings settings;
    switch (wire) {
    case Wire::Tcp:
        settings.Medium = wmmModbusTcp;
        break;
    case Wire::RtuOverTcp:
        settings.Medium = wmmTcpIp;
        break;
    case Wire::RtuPty:
        settings.Medium = wmmModbusRtu;
        break;
    case Wire::AsciiPty:
        settings.Medium = wmmModbusAscii;
        break;
    }
    settings.TcpPort = tcpPort;
    settings.SerialPortName = device;
    settings.SerialBaud = 115200;
    // Every wire gets the same baud, delay, timeout and retry figures; only the medium, and the
    // port or device that it uses, differ.
    settings.Delay = {1, 20};
    settings.Timeout = {1000, 300};
    settings.MaxAttempts = 3;
    return settings;
}

PymodbusServer::~PymodbusServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PymodbusServer::start(Wire wire, const QString& device) {
    // Indexed by the Wire's integer value, so the order must follow the enumerators' values 0 to
    // 3.
    static const char* const kinds[] = {"tcp", "rtu-tcp", "rtu", "ascii"};
    QStringList arguments{QStringLiteral(ZOLAN_LINK_SCRIPTS "/pymodbus_server.py"),
                          QString::fromLatin1(kinds[static_cast<int>(wire)])};
    if (IsPtyWire(wire))
        arguments << device;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // The server gets up to 20 s to print its first line: "ready" for a pty wire, otherwise the
    // TCP port it listens on.
    const QDeadlineTimer deadline(20000);
    QByteArray output;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        // Clamped to at least 1 ms because waitForReadyRead treats -1 as no timeout.
        m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        output += m_process.readAll();
        if (!output.contains('\n'))
            continue;
        const QByteArray line = output.left(output.indexOf('\n')).trimmed();
        if (IsPtyWire(wire) && line == "ready")
            return true;
        bool ok = false;
        // A line that is not a number, or port 0, ends the wait as a failure, with the output kept
        // in m_error.
        m_port = line.toUShort(&ok);
        if (ok && m_port > 0)
            return true;
        break;
    }
    m_error = QString::fromUtf8(output + m_process.readAll());
    return false;
}

std::unique_ptr<zen60sim::Simulator> StartSimulator(Wire wire, const zen60sim::PtyPair* pty) {
    zen60sim::SimConfig config;
    config.medium = wire == Wire::Tcp          ? zen60sim::Medium::Tcp
                    : wire == Wire::RtuOverTcp ? zen60sim::Medium::RtuOverTcp
                                               : zen60sim::Medium::RtuSerial;
    if (pty)
        config.device = pty->deviceEnd().toStdString();
    auto sim = std::make_unique<zen60sim::Simulator>(config);
    sim->addDevice(1);
    std::string error;
    if (!sim->start(&error)) {
        ADD_FAILURE() << "simulator: " << error;
        return nullptr;
    }
    return sim;
}

// Counts the entries of /proc/self/fd, which is Linux only; the listing's own directory handle may
// be among them, so only counts taken in the same way compare.
int OpenDescriptorCount() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}
