#include "WuvoModbusSerialTransport.h"

#include "Logging.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace {

QSerialPort::Parity portParity(TWuvoModbus_SerialParity parity) {
    switch (parity) {
    case mspNone:
        break;
    case mspEven:
        return QSerialPort::EvenParity;
    case mspMark:
        return QSerialPort::MarkParity;
    case mspOdd:
        return QSerialPort::OddParity;
    case mspSpace:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits portStopBits(TWuvoModbus_SerialStopBits stopBits) {
    switch (stopBits) {
    case msbOne:
        break;
    case msbOneAndOneHalf:
        return QSerialPort::OneAndHalfStop; // not on Linux: the open fails
    case msbTwo:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

// Automatic direction control of an RS-485 adapter: the driver raises RTS
// while sending. Ports without it (RS-232 adapters, ptys) refuse the request,
// which is no reason to refuse the line.
void requestRs485(QSerialPort& port) {
#ifdef Q_OS_LINUX
    serial_rs485 rs485{};
    rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    if (::ioctl(static_cast<int>(port.handle()), TIOCSRS485, &rs485) != 0)
        qCDebug(lcLink) << "RS-485 mode not available on" << port.portName();
#else
    Q_UNUSED(port);
#endif
}

// Time to hand a frame to the driver: its wire time and a generous margin.
int writeTimeoutMs(qsizetype bytes, quint32 baud) {
    const qint64 wireMs = baud > 0 ? bytes * 11 * 1000 / baud : 0;
    return static_cast<int>(qMin<qint64>(wireMs + 1000, 60000));
}

// Input the driver holds that Qt has not read yet.
bool driverHasInput(const QSerialPort& port) {
#ifdef Q_OS_LINUX
    int waiting = 0;
    return ::ioctl(static_cast<int>(port.handle()), FIONREAD, &waiting) == 0 && waiting > 0;
#else
    Q_UNUSED(port);
    return false;
#endif
}

TSerialLineClock machineLineClock() {
    return {[] { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); },
            [](qint64 microseconds) { QThread::usleep(static_cast<unsigned long>(microseconds)); }};
}

} // namespace

TWuvoModbus_SerialTransport::TWuvoModbus_SerialTransport(const TWuvoModbus_Settings& settings)
    : m_settings(settings), m_clock(machineLineClock()) {}

TWuvoModbus_SerialTransport::~TWuvoModbus_SerialTransport() {
    Close();
}

qint64 TWuvoModbus_SerialTransport::FrameGapMicroseconds(quint32 baud) {
    if (baud == 0 || baud > 19200)
        return 1750;
    // 3.5 characters of 11 bits, rounded up.
    return (qint64(35) * 11 * 1000000 + qint64(baud) * 10 - 1) / (qint64(baud) * 10);
}

bool TWuvoModbus_SerialTransport::Open() {
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(m_settings.GetSerialPortName());
    port->setBaudRate(static_cast<qint32>(m_settings.GetSerialBaud()));
    port->setDataBits(m_settings.Medium == wmmModbusAscii ? QSerialPort::Data7
                                                          : QSerialPort::Data8);
    port->setParity(portParity(m_settings.SerialParity));
    port->setStopBits(portStopBits(m_settings.SerialStopBits));
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadWrite)) {
        qCDebug(lcLink) << "Serial port" << port->portName()
                        << "not opened:" << port->errorString();
        return false;
    }
    if (m_settings.GetSerialInterface())
        requestRs485(*port);
    port->clear(QSerialPort::AllDirections);
    m_port = std::move(port);
    m_lastInputNs = -1;
    return true;
}

bool TWuvoModbus_SerialTransport::Close() {
    if (!m_port)
        return true;
    m_port->clear(QSerialPort::AllDirections);
    m_port->close();
    m_port.reset();
    return true;
}

bool TWuvoModbus_SerialTransport::IsConnected() const {
    // A device that vanished (an unplugged adapter) stays open but fails.
    return m_port && m_port->isOpen() && m_port->error() != QSerialPort::ResourceError;
}

void TWuvoModbus_SerialTransport::DiscardInput() {
    if (!m_port)
        return;
    // Input still waiting, whether Qt has read it or the driver holds it,
    // came after the last read: the line was not quiet.
    if (m_port->bytesAvailable() > 0 || driverHasInput(*m_port))
        noteInput();
    // Drops the driver's input and Qt's own read buffer.
    m_port->clear(QSerialPort::Input);
}

bool TWuvoModbus_SerialTransport::Write(const TWuvoBuffer& frame) {
    if (!m_port || frame.isEmpty())
        return false;
    if (m_lastInputNs >= 0) {
        const qint64 quietUs = (m_clock.Now() - m_lastInputNs) / 1000;
        const qint64 gapUs = FrameGapMicroseconds(m_settings.GetSerialBaud());
        if (quietUs < gapUs)
            m_clock.Sleep(gapUs - quietUs);
    }
    if (m_port->write(frame) != frame.size())
        return false;
    QDeadlineTimer deadline(writeTimeoutMs(frame.size(), m_settings.GetSerialBaud()));
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(
                static_cast<int>(qMax<qint64>(0, deadline.remainingTime()))))
            return false;
    }
    return true;
}

qsizetype TWuvoModbus_SerialTransport::Read(TWuvoBuffer& into, qsizetype maxBytes,
                                            QDeadlineTimer deadline) {
    if (!m_port)
        return -1;
    while (m_port->bytesAvailable() == 0) {
        // A negative time other than -1 means "forever" to Qt: clamp.
        const qint64 remaining = qMax<qint64>(0, deadline.remainingTime());
        if (remaining == 0)
            return 0;
        if (!m_port->waitForReadyRead(static_cast<int>(remaining))) {
            const QSerialPort::SerialPortError error = m_port->error();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                return -1;
            m_port->clearError();
        }
    }
    const TWuvoBuffer bytes = m_port->read(qMin(maxBytes, m_port->bytesAvailable()));
    if (!bytes.isEmpty())
        noteInput();
    into.append(bytes);
    return bytes.size();
}
