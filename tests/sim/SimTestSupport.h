#pragma once
// Small tools for the simulator's tests: request frames built with the
// program's own frame routines (so the simulator's CRC is checked against an
// independent implementation), a raw byte link to a TCP port or pty end, and
// an mbpoll run.

#include "WuvoFrames.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace simtest {

// An RTU read (FC3) or write (FC16) request with its CRC.
QByteArray RtuRead(int address, int start, int count);
QByteArray RtuWrite(int address, int start, const std::vector<int>& values);
// The same PDU in a Modbus TCP frame.
QByteArray TcpRead(int transaction, int unit, int start, int count);
// True when the last two bytes are the frame's CRC-16/MODBUS (low byte first).
bool HasValidCrc(const QByteArray& frame);

// Bytes received, with the time (ms after the send) each chunk arrived.
struct Received {
    QByteArray bytes;
    QList<QPair<qint64, int>> chunks; // (ms, size)
};

// A raw byte link: a TCP connection or an open pty end.
class RawLink {
public:
    RawLink() = default;
    ~RawLink();
    RawLink(const RawLink&) = delete;
    RawLink& operator=(const RawLink&) = delete;

    bool connectTcp(int port);
    bool openSerial(const QString& path);
    void send(const QByteArray& bytes);
    // Collects bytes until `expected` bytes arrived (0: no such end), or no
    // byte came for quietMs after the last one, or waitMs passed.
    Received receive(int waitMs, int quietMs = 100, int expected = 0);
    // Sends and receives in one step.
    Received ask(const QByteArray& request, int expected, int waitMs = 1000);
    // True when the peer has closed the connection.
    bool peerClosed(int waitMs);

private:
    int m_fd = -1;
    QElapsedTimer m_sent;
};

// Runs mbpoll with the arguments; returns the values of its "[reg]: value"
// lines in order, or an empty list (with the output in *output).
QList<int> RunMbpoll(const QStringList& arguments, QString* output = nullptr);

} // namespace simtest
