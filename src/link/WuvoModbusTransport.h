#pragma once
// The byte pipe under the link: a serial line or a TCP connection. The link
// frames, sends, receives and checks; a transport only moves bytes, so tests
// replace it with a double.

#include "WuvoFrames.h"
#include "WuvoModbusSettings.h"

#include <QDeadlineTimer>
#include <functional>
#include <memory>

class TWuvoModbus_Transport {
public:
    virtual ~TWuvoModbus_Transport() = default;

    virtual bool Open() = 0;
    // True when the transport is closed afterwards.
    virtual bool Close() = 0;
    // The line or connection is usable (for TCP: still connected to the peer).
    virtual bool IsConnected() const = 0;
    // Drops input that is waiting: stale bytes of an earlier exchange.
    virtual void DiscardInput() = 0;
    // Sends the whole frame; False when it could not be sent.
    virtual bool Write(const TWuvoBuffer& frame) = 0;
    // Waits until input is there or the deadline has passed, without handling
    // events, then appends at most maxBytes of the waiting input to `into`.
    // Returns the number of bytes appended: 0 when nothing came before the
    // deadline, -1 when the transport failed.
    virtual qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer deadline) = 0;
    // Makes the connection anew after a failed send or a reply followed by
    // bytes nobody asked for (TCP: disconnect, drop input, connect again);
    // errors are ignored. A serial line has nothing to rebuild.
    virtual void Reset() {}
};

// Makes the transport for the medium of the settings (not yet open); null
// when the medium has none.
using TWuvoModbus_TransportFactory =
    std::function<std::unique_ptr<TWuvoModbus_Transport>(const TWuvoModbus_Settings&)>;

// The machine's own ports: a QSerialPort for ASCII and RTU, a QTcpSocket for
// Modbus TCP and RTU over TCP; null for the radio medium.
std::unique_ptr<TWuvoModbus_Transport>
MakeWuvoModbusTransport(const TWuvoModbus_Settings& settings);
