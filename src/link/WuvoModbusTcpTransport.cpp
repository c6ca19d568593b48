#include "WuvoModbusTcpTransport.h"

#include "Logging.h"

#include <QTcpSocket>

#include <cerrno>
#include <sys/socket.h>

namespace {
// Time allowed to hand a frame to the system after the connection accepted
// it; a healthy connection takes microseconds.
constexpr int WriteTimeoutMs = 1000;

int remainingMs(const QDeadlineTimer& deadline) {
    // A negative time other than -1 means "forever" to Qt: clamp.
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

// Whether the peer has closed the connection (or it broke): the socket reads
// as ready with nothing to read. Looks without taking anything.
bool peerHasGone(const QTcpSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return true;
    char byte = 0;
    const ssize_t n = ::recv(static_cast<int>(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}
} // namespace

TWuvoModbus_TcpTransport::TWuvoModbus_TcpTransport(const TWuvoModbus_Settings& settings)
    : m_settings(settings) {}

TWuvoModbus_TcpTransport::~TWuvoModbus_TcpTransport() {
    Close();
}

std::unique_ptr<QTcpSocket> TWuvoModbus_TcpTransport::Connect() const {
    auto socket = std::make_unique<QTcpSocket>();
    // Requests are small and answered at once: send each without delay.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Unbuffered: a frame goes to the system in the write call and a reply
    // is read straight from it, without Qt's buffers and the events that
    // keep them (which the next event pass would have to handle).
    socket->connectToHost(m_settings.GetTcpHost(), m_settings.GetTcpPort(),
                          QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!socket->waitForConnected(m_settings.Timeout.Connect)) {
        qCDebug(lcLink) << "No connection to" << m_settings.GetTcpHost() << m_settings.GetTcpPort()
                        << socket->errorString();
        socket->abort();
        return nullptr;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return socket;
}

bool TWuvoModbus_TcpTransport::Open() {
    m_socket = Connect();
    return m_socket != nullptr;
}

bool TWuvoModbus_TcpTransport::Close() {
    if (!m_socket)
        return true;
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    m_socket.reset();
    return true;
}

bool TWuvoModbus_TcpTransport::IsConnected() const {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // A look without waiting notices a peer that has gone.
    if (m_socket->waitForReadyRead(0) && peerHasGone(*m_socket))
        m_socket->abort();
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void TWuvoModbus_TcpTransport::DiscardInput() {
    if (!m_socket)
        return;
    // Also what the system holds for the socket, not only Qt's buffer.
    while (m_socket->bytesAvailable() > 0 || m_socket->waitForReadyRead(0)) {
        if (m_socket->readAll().isEmpty()) {
            // Ready with nothing to read: a closed connection, which the
            // write then reports.
            if (peerHasGone(*m_socket))
                m_socket->abort();
            break;
        }
    }
}

bool TWuvoModbus_TcpTransport::Write(const TWuvoBuffer& frame) {
    if (frame.isEmpty())
        return false;
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lcLink) << "IOHandler is nil.";
        return false;
    }
    if (m_socket->write(frame) != frame.size())
        return false;
    const QDeadlineTimer deadline(WriteTimeoutMs);
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

qsizetype TWuvoModbus_TcpTransport::Read(TWuvoBuffer& into, qsizetype maxBytes,
                                         QDeadlineTimer deadline) {
    if (!m_socket)
        return -1;
    while (m_socket->bytesAvailable() == 0) {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            return -1; // the peer closed the connection
        const int remaining = remainingMs(deadline);
        if (remaining == 0)
            return 0;
        // Ready with nothing to read: the peer closed the connection.
        // Otherwise the next turn looks at the input and the state again.
        if (m_socket->waitForReadyRead(remaining) && m_socket->bytesAvailable() == 0 &&
            peerHasGone(*m_socket)) {
            m_socket->abort();
            return -1;
        }
    }
    const TWuvoBuffer bytes = m_socket->read(qMin(maxBytes, m_socket->bytesAvailable()));
    into.append(bytes);
    return bytes.size();
}

void TWuvoModbus_TcpTransport::Reset() {
    Close();
    m_socket = Connect();
}
