#pragma once
// The serial line under the ASCII and RTU media: a QSerialPort used only
// through its blocking calls, so that nothing of a request runs inside the
// event handling of the window thread.

#include "WuvoModbusTransport.h"

#include <functional>
#include <memory>

class QSerialPort;

// The clock the silence before a write is kept on: a monotonic time in
// nanoseconds and a sleep in microseconds. The machine's own by default;
// tests put in one of theirs to see the silence the line asks for.
struct TSerialLineClock {
    std::function<qint64()> Now;
    std::function<void(qint64 microseconds)> Sleep;
};

class TWuvoModbus_SerialTransport : public TWuvoModbus_Transport {
public:
    explicit TWuvoModbus_SerialTransport(const TWuvoModbus_Settings& settings);
    ~TWuvoModbus_SerialTransport() override;

    // Sets every option first (a pty refuses changes once open), opens the
    // device, asks for RS-485 direction control where the settings say so
    // and the driver can, and drops what is waiting in both directions.
    bool Open() override;
    bool Close() override;
    bool IsConnected() const override;
    void DiscardInput() override;
    // Starts no earlier than FrameGapMicroseconds after the last byte
    // received, so the slave sees the end of its own frame before ours.
    bool Write(const TWuvoBuffer& frame) override;
    qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer deadline) override;

    // The silence that ends a frame: 3.5 characters of 11 bits, and a fixed
    // 1750 us above 19200 baud.
    static qint64 FrameGapMicroseconds(quint32 baud);
    // The port, while open (tests look at its settings).
    const QSerialPort* Port() const { return m_port.get(); }
    // Replaces the clock of the silence (before Open).
    void SetLineClock(TSerialLineClock clock) { m_clock = std::move(clock); }

private:
    void noteInput() { m_lastInputNs = m_clock.Now(); }

    TWuvoModbus_Settings m_settings;
    std::unique_ptr<QSerialPort> m_port;
    TSerialLineClock m_clock;
    qint64 m_lastInputNs = -1; // when input last came; -1 before any
};
