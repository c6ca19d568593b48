#pragma once
// The TCP connection under Modbus TCP and RTU over TCP: a QTcpSocket used
// only through its blocking calls (connect, write, wait for input), with no
// slot on its signals.

#include "WuvoModbusTransport.h"

#include <memory>

class QTcpSocket;

class TWuvoModbus_TcpTransport : public TWuvoModbus_Transport {
public:
    explicit TWuvoModbus_TcpTransport(const TWuvoModbus_Settings& settings);
    ~TWuvoModbus_TcpTransport() override;

    // Connects to the trimmed host and port within Timeout.Connect; on
    // failure no socket is left.
    bool Open() override;
    bool Close() override;
    // Still connected to the peer: a peer that closed the connection is
    // noticed here, even while no event is handled.
    bool IsConnected() const override;
    void DiscardInput() override;
    bool Write(const TWuvoBuffer& frame) override;
    qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer deadline) override;
    void Reset() override;

    // The socket, while open.
    const QTcpSocket* Socket() const { return m_socket.get(); }

private:
    std::unique_ptr<QTcpSocket> Connect() const;

    TWuvoModbus_Settings m_settings;
    std::unique_ptr<QTcpSocket> m_socket;
};
