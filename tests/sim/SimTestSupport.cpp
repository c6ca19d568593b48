/*
 * Helpers that build Modbus request frames, talk to the simulator over a raw socket or pty, and
 * run the external mbpoll master. RtuRead, RtuWrite and TcpRead produce the exact bytes a test
 * sends. RawLink owns one file descriptor: open it with connectTcp or openSerial, then call send,
 * receive, ask or peerClosed on it. send restarts the timer that receive uses to stamp each chunk,
 * so chunk times count from the last send. RunMbpoll starts the mbpoll process and pulls the
 * register values out of its text output.
 */
#include "SimTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

QByteArray RtuRead(int address, int start, int count) {
    TWuvoBuffer frame;
    AppendByte(frame, address);
    AppendByte(frame, 3);
    AppendWord(frame, start);
    AppendWord(frame, count);
    // The CRC covers every byte appended before it.
    AppendWord(frame, Crc16Modbus(frame), true);
    return frame;
}

QByteArray RtuWrite(int address, int start, const std::vector<int>& values) {
    TWuvoBuffer frame;
    AppendByte(frame, address);
    AppendByte(frame, 16);
    AppendWord(frame, start);
    AppendWord(frame, static_cast<int>(values.size()));
    // The byte count is two per register, so a write of {1} has quantity 1 and byte count 2.
    AppendByte(frame, static_cast<int>(values.size() * 2));
    for (int v : values)
        AppendWord(frame, v);
    AppendWord(frame, Crc16Modbus(frame), true);
    return frame;
}

QByteArray TcpRead(int transaction, int unit, int start, int count) {
    TWuvoBuffer frame;
    AppendWord(frame, transaction);
    AppendWord(frame, 0);
    // The MBAP length counts the unit byte and everything after it: unit 1 + function 1 + start 2
    // + count 2 = 6.
    AppendWord(frame, 6);
    AppendByte(frame, unit);
    AppendByte(frame, 3);
    AppendWord(frame, start);
    AppendWord(frame, count);
    return frame;
}

bool HasValidCrc(const QByteArray& frame) {
    // A frame shorter than three bytes cannot hold any data plus a two-byte CRC.
    if (frame.size() < 3)
        return false;
    const quint16 crc = Crc16Modbus(frame, 1, -2);
    // The CRC's low byte must be second to last and its high byte last.
    return static_cast<quint8>(frame.at(frame.size() - 2)) == (crc & 0xFF) &&
           static_cast<quint8>(frame.at(frame.size() - 1)) == (crc >> 8);
}

RawLink::~RawLink() {
    // The descriptor is closed only if one was opened; a failed open leaves -1.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawLink::connectTcp(int port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<quint16>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return false;
    // TCP_NODELAY sends small frames at once instead of holding them back, so timing tests see the
    // simulator's own gaps.
    const int yes = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return true;
}

bool RawLink::openSerial(const QString& path) {
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    termios tio{};
    ::tcgetattr(m_fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_fd, TCSANOW, &tio);
    return true;
}

void RawLink::send(const QByteArray& bytes) {
    // Restarting the timer here makes each chunk time in receive count from this send.
    m_sent.start();
    qsizetype done = 0;
    // write may accept only part of the buffer, so the loop continues from the offset reached; an
    // error or zero return gives up silently.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += n;
    }
}

Received RawLink::receive(int waitMs, int quietMs, int expected) {
    Received r;
    if (!m_sent.isValid())
        m_sent.start();
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < waitMs) {
        // The poll timeout is the time left overall, capped at quietMs once any byte has arrived.
        // Example: with waitMs 1000 and quietMs 100, the first poll may wait the full 1000 ms;
        // after bytes arrive at 40 ms, the next poll waits min(960, 100) = 100 ms.
        int timeout = static_cast<int>(waitMs - total.elapsed());
        if (!r.bytes.isEmpty())
            timeout = std::min(timeout, quietMs);
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, std::max(timeout, 0)) <= 0)
            break;
        char chunk[512];
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        r.bytes.append(chunk, n);
        r.chunks.append({m_sent.elapsed(), static_cast<int>(n)});
        // With an expected size set, reading stops as soon as that many bytes are in, so there is
        // no quiet wait.
        if (expected > 0 && r.bytes.size() >= expected)
            break;
    }
    return r;
}

Received RawLink::ask(const QByteArray& request, int expected, int waitMs) {
    send(request);
    return receive(waitMs, 100, expected);
}

bool RawLink::peerClosed(int waitMs) {
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0)
        return false;
    char byte;
    // recv with MSG_PEEK returns 0 only at end of stream, and it leaves any pending data unread.
    // Readable data means the peer is still open.
    return ::recv(m_fd, &byte, 1, MSG_PEEK) == 0;
}

QList<int> RunMbpoll(const QStringList& arguments, QString* output) {
    QProcess mbpoll;
    // Merging stderr into stdout means mbpoll's error text also ends up in *output.
    mbpoll.setProcessChannelMode(QProcess::MergedChannels);
    mbpoll.start(QStringLiteral("mbpoll"), arguments);
    QList<int> values;
    // A hung mbpoll is killed after 10 s, and whatever it printed is still parsed.
    if (!mbpoll.waitForFinished(10000)) {
        mbpoll.kill();
        mbpoll.waitForFinished();
    }
    const QString text = QString::fromLocal8Bit(mbpoll.readAll());
    if (output)
        *output = text;
    // Each output line of the form "[reg]: value" adds one value, negative values included. Any
    // other line, such as an exception message, adds nothing.
    static const QRegularExpression line(QStringLiteral("^\\[(\\d+)\\]:\\s*(-?\\d+)"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text); it.hasNext();)
        values.append(it.next().captured(2).toInt());
    return values;
}

} // namespace simtest
