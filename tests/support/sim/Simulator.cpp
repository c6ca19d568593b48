/*
 * Serves simulated Modbus devices over TCP, RTU framing over TCP, or a serial device, all from one
 * worker thread. start opens the listener or line and launches run, which polls a wake pipe, the
 * listener and each connection. handle decodes each frame, applies matching fault rules, lets the
 * address's Bank read or write, builds and alters the reply, logs it, and passes it to transmit
 * for timed writing. m_mutex guards the banks, fault rules, log and pacing shared with the test
 * thread. m_logChanged wakes waitForRequests.
 */
#include "Simulator.h"

#include "SimCrc.h"

#include <modbus/modbus.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace zen60sim {

using Clock = std::chrono::steady_clock;

namespace {

// The largest register counts Modbus allows in one FC3 read and one FC16 write; larger counts get
// exception 3.
constexpr int kMaxReadCount = 125;
constexpr int kMaxWriteCount = 123;
// Interval between reopen attempts on a lost serial device, and the longest poll wait while it is
// closed.
constexpr int kReopenMs = 100;

// Big-endian word as Modbus sends it: bytes 0x03 0xE9 give 1001.
std::uint16_t Word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void PushWord(std::vector<std::uint8_t>& bytes, int value) {
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Length of the RTU request starting the buffer: 0 when more bytes are
// needed to tell, -1 for a function whose length is not known (such a frame
// ends at the next silence).
int RtuRequestLength(const std::vector<std::uint8_t>& b) {
    if (b.size() < 2)
        return 0;
    switch (b[1]) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // Address, function, two 16-bit fields and the CRC.
        return 8;
    case 15:
    case 16:
        // Seven header bytes with the byte count in b[6], then the data and two CRC bytes: writing
        // two registers gives b[6] = 4 and 13 bytes.
        return b.size() < 7 ? 0 : 9 + b[6];
    default:
        return -1;
    }
}

} // namespace

// One peer, either a TCP client or the serial line. fd -1 marks it closed: run removes a closed
// TCP entry but keeps the serial one for reopening. buffer holds RTU bytes not yet framed, and
// lastByte times the silence that ends a frame.
struct Simulator::Connection {
    int fd = -1;
    int id = 0;
    bool serial = false;
    std::vector<std::uint8_t> buffer;
    Clock::time_point lastByte;
};

// A request taken apart; `exception` is set when the PDU itself is refused.
struct Simulator::Request {
    int address = 0;
    int function = 0;
    int start = 0;
    int count = 0;
    std::vector<std::uint16_t> values;
    std::uint8_t exception = 0;
};

// How a reply leaves. echo is written first, then the reply after the request's line time plus
// delayMs, either split in two or written twice. requestBytes is the request's length and feeds
// that timing.
struct Simulator::Outgoing {
    std::vector<std::uint8_t> echo;
    std::vector<std::uint8_t> reply;
    int delayMs = 0;
    int splitGapMs = -1; // >= 0: two segments
    bool twice = false;
    int requestBytes = 0;
};

Simulator::Simulator(SimConfig config) : m_config(std::move(config)) {}

Simulator::~Simulator() {
    stop();
}

// A device already at the address is replaced. The new bank takes the current unlock and
// out-of-map settings. The reference lives as long as the bank stays in m_banks.
Bank& Simulator::addDevice(int address, int firmware) {
    std::lock_guard lock(m_mutex);
    auto bank = std::make_unique<Bank>(address, firmware);
    bank->setUnlock(m_unlock);
    bank->setOutOfMapException(m_config.outOfMapException);
    Bank& ref = *bank;
    m_banks[address] = std::move(bank);
    return ref;
}

void Simulator::removeDevice(int address) {
    std::lock_guard lock(m_mutex);
    m_banks.erase(address);
}

Bank* Simulator::device(int address) {
    std::lock_guard lock(m_mutex);
    auto it = m_banks.find(address);
    return it == m_banks.end() ? nullptr : it->second.get();
}

std::vector<int> Simulator::addresses() const {
    std::lock_guard lock(m_mutex);
    std::vector<int> list;
    for (const auto& entry : m_banks)
        list.push_back(entry.first);
    return list;
}

// Kept for devices added later as well as pushed to every current one.
void Simulator::setUnlock(const UnlockConfig& config) {
    std::lock_guard lock(m_mutex);
    m_unlock = config;
    for (auto& entry : m_banks)
        entry.second->setUnlock(config);
}

void Simulator::setPacing(int baud) {
    std::lock_guard lock(m_mutex);
    m_config.pacingBaud = baud;
}

void Simulator::addFault(const FaultRule& rule) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back(rule);
}

void Simulator::clearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::vector<FaultRule> Simulator::faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

std::vector<LogEntry> Simulator::log() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::size_t Simulator::logSize() const {
    std::lock_guard lock(m_mutex);
    return m_log.size();
}

void Simulator::clearLog() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

// Returns false if the log still holds fewer than count entries when timeoutMs runs out.
bool Simulator::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    return m_logChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_log.size() >= count; });
}

// The time is stamped under the lock, so entries stay in time order. Waiters are woken after the
// lock is released.
void Simulator::append(LogEntry entry) {
    {
        std::lock_guard lock(m_mutex);
        entry.ms = std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
        m_log.push_back(std::move(entry));
    }
    m_logChanged.notify_all();
}

// Can be called from another thread. run reads the flag, and the byte on the wake pipe makes its
// poll return at once instead of at its timeout.
void Simulator::dropConnections() {
    m_dropRequested = true;
    if (m_wakePipe[1] >= 0) {
        const char byte = 'd';
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &byte, 1);
    }
}

// Returns true at once when already running. Each failure goes through stop, so nothing opened so
// far stays open.
bool Simulator::start(std::string* error) {
    if (isRunning())
        return true;
    const auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    m_stopping = false;
    m_started = Clock::now();
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail("pipe: " + std::string(std::strerror(errno)));

    if (m_config.medium == Medium::Tcp) {
        // The libmodbus context both listens and, in readTcp, parses each MBAP frame.
        modbus_t* ctx = modbus_new_tcp(m_config.host.c_str(), m_config.port);
        if (!ctx)
            return fail("modbus_new_tcp: " + std::string(modbus_strerror(errno)));
        m_modbus = ctx;
        m_listenFd = modbus_tcp_listen(ctx, 16);
        if (m_listenFd < 0)
            return fail("listen on port " + std::to_string(m_config.port) + ": " +
                        modbus_strerror(errno));
    } else if (m_config.medium == Medium::RtuOverTcp) {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(m_config.port));
        ::inet_pton(AF_INET, m_config.host.c_str(), &addr.sin_addr);
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listenFd, 16) != 0)
            return fail("listen on port " + std::to_string(m_config.port) + ": " +
                        std::strerror(errno));
    } else if (!openSerial(error)) {
        // openSerial has already filled error, so stop is called directly; fail would replace the
        // message.
        stop();
        return false;
    }
    // The bound port is read back, so a configured port 0 reports the port the system chose.
    if (m_listenFd >= 0) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    m_thread = std::thread([this] { run(); });
    return true;
}

// The one serial Connection is reused across reopens. On failure its fd stays -1, and run tries
// again every kReopenMs.
bool Simulator::openSerial(std::string* error) {
    Connection* line = nullptr;
    for (auto& c : m_connections)
        if (c->serial)
            line = c.get();
    if (!line) {
        m_connections.push_back(std::make_unique<Connection>());
        line = m_connections.back().get();
        line->serial = true;
    }
    const int fd = ::open(m_config.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "open " + m_config.device + ": " + std::strerror(errno);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    ::tcflush(fd, TCIOFLUSH);
    line->fd = fd;
    line->buffer.clear();
    return true;
}

// The flag, the condition variable and the pipe byte together wake the thread, whether it waits in
// poll or in a paced sleep. The thread is joined before any descriptor is closed. Every descriptor
// is then reset to -1, so a second call finds nothing to close.
void Simulator::stop() {
    m_stopping = true;
    m_sleepWake.notify_all();
    if (m_wakePipe[1] >= 0) {
        const char byte = 's';
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (auto& c : m_connections)
        if (c->fd >= 0)
            ::close(c->fd);
    m_connections.clear();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
    if (m_modbus) {
        modbus_free(static_cast<modbus_t*>(m_modbus));
        m_modbus = nullptr;
    }
    for (int& fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void Simulator::closeConnection(Connection& c) {
    if (c.fd >= 0)
        ::close(c.fd);
    c.fd = -1;
    c.buffer.clear();
}

void Simulator::run() {
    auto lastReopen = Clock::now();
    while (!m_stopping) {
        // A requested drop closes every TCP peer but not the serial line. Closed TCP entries are
        // then removed, while the serial entry stays even with fd -1.
        if (m_dropRequested.exchange(false))
            for (auto& c : m_connections)
                if (!c->serial)
                    closeConnection(*c);
        std::erase_if(m_connections, [](const auto& c) { return c->fd < 0 && !c->serial; });

        // The poll list is rebuilt on every pass. Index 0 is always the wake pipe, then comes the
        // listener if there is one, then each open connection. owners runs parallel to it, with
        // null for the pipe and the listener.
        std::vector<pollfd> fds;
        std::vector<Connection*> owners;
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        owners.push_back(nullptr);
        if (m_listenFd >= 0) {
            fds.push_back({m_listenFd, POLLIN, 0});
            owners.push_back(nullptr);
        }
        // Waits at most 500 ms, and less while the serial line awaits a reopen or while a partial
        // frame awaits its silence. With frameGapMs 4, a buffered half frame is ended within about
        // 4 ms.
        int timeout = 500;
        for (auto& c : m_connections) {
            if (c->fd < 0) {
                timeout = std::min(timeout, kReopenMs);
                continue;
            }
            fds.push_back({c->fd, POLLIN, 0});
            owners.push_back(c.get());
            if (!c->buffer.empty())
                timeout = std::min(timeout, m_config.frameGapMs);
        }
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (m_stopping)
            break;
        // EINTR simply starts another pass.
        if (ready < 0 && errno != EINTR)
            break;
        // The wake bytes carry nothing. They are drained so the next poll blocks again.
        if (fds[0].revents & POLLIN) {
            char drain[16];
            while (::read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            // Past index 0, only the listener has a null owner.
            if (!owners[i]) {
                acceptClient();
                continue;
            }
            Connection& c = *owners[i];
            // Only the Tcp medium parses MBAP; RTU over TCP and the serial line both go through
            // RTU framing.
            if (m_config.medium == Medium::Tcp)
                readTcp(c);
            else
                readRtu(c);
        }
        // A partial RTU frame followed by silence ends there.
        for (auto& c : m_connections)
            if (c->fd >= 0 && !c->buffer.empty() &&
                Clock::now() - c->lastByte >= std::chrono::milliseconds(m_config.frameGapMs))
                extractRtuFrames(*c, true);
        // A serial device that went away (pty pair ended) is opened again
        // once it is back.
        for (auto& c : m_connections) {
            // One attempt per kReopenMs. There is at most one serial entry, hence the break.
            if (c->serial && c->fd < 0 &&
                Clock::now() - lastReopen >= std::chrono::milliseconds(kReopenMs)) {
                lastReopen = Clock::now();
                openSerial(nullptr);
                break;
            }
        }
    }
}

void Simulator::acceptClient() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->id = m_nextConnection++;
    m_connections.push_back(std::move(c));
}

void Simulator::readTcp(Connection& c) {
    auto* ctx = static_cast<modbus_t*>(m_modbus);
    std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    // The one shared context is pointed at this connection's socket before each receive. A
    // negative result closes the connection, and a result of zero hands nothing on.
    modbus_set_socket(ctx, c.fd);
    const int rc = modbus_receive(ctx, query);
    if (rc < 0) {
        closeConnection(c);
        return;
    }
    if (rc > 0)
        handle(c, std::vector<std::uint8_t>(query, query + rc), true);
}

void Simulator::readRtu(Connection& c) {
    std::uint8_t chunk[512];
    const ssize_t n = ::read(c.fd, chunk, sizeof chunk);
    if (n > 0) {
        c.buffer.insert(c.buffer.end(), chunk, chunk + n);
        c.lastByte = Clock::now();
        extractRtuFrames(c, false);
        return;
    }
    // n == 0 is end of file. EAGAIN and EINTR only mean there are no bytes yet; any other error
    // ends the connection.
    if (n == 0 || (errno != EAGAIN && errno != EINTR))
        closeConnection(c); // peer gone (TCP) or pty pair ended (EIO)
}

// Takes whole frames off the buffer while their length is known and fully present. An unknown
// function or an incomplete frame waits, unless gap says the line fell silent; then everything
// buffered becomes one frame. An FC3 request with only 6 of its 8 bytes before the silence is
// logged as a bad frame. The fd check stops the loop once handling has closed the connection.
void Simulator::extractRtuFrames(Connection& c, bool gap) {
    while (!c.buffer.empty() && c.fd >= 0) {
        const int length = RtuRequestLength(c.buffer);
        std::vector<std::uint8_t> frame;
        if (length > 0 && static_cast<int>(c.buffer.size()) >= length) {
            frame.assign(c.buffer.begin(), c.buffer.begin() + length);
            c.buffer.erase(c.buffer.begin(), c.buffer.begin() + length);
        } else if (gap) {
            frame.swap(c.buffer); // everything up to the silence
        } else {
            return; // wait for more bytes or for the silence
        }
        if (!CrcMatches(frame.data(), frame.size()) ||
            (length > 0 && static_cast<int>(frame.size()) < length)) {
            // A real device ignores a damaged frame and waits for the next
            // silence; whatever followed it in the buffer goes as well.
            LogEntry entry;
            entry.connection = c.id;
            entry.address = frame.empty() ? 0 : frame[0];
            entry.function = frame.size() > 1 ? frame[1] : 0;
            entry.answer = Answer::BadFrame;
            entry.request = frame;
            c.buffer.clear();
            append(std::move(entry));
            return;
        }
        handle(c, frame, false);
    }
}

// Returns true when the time is reached, or false as soon as stop is requested, since stop
// notifies m_sleepWake.
bool Simulator::sleepUntil(Clock::time_point when) {
    std::unique_lock lock(m_sleepMutex);
    return !m_sleepWake.wait_until(lock, when, [this] { return m_stopping.load(); });
}

// send with MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A pty or serial fd is not a
// socket, so ENOTSOCK switches to write. If that fd is full, the loop waits up to 100 ms for room
// and tries again. Any other error returns false.
bool Simulator::writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) {
            const ssize_t w = ::write(fd, data, size);
            if (w > 0) {
                data += w;
                size -= static_cast<std::size_t>(w);
                continue;
            }
            if (w < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void Simulator::transmit(Connection& c, const Outgoing& out, Clock::time_point at) {
    int baud;
    {
        std::lock_guard lock(m_mutex);
        baud = m_config.pacingBaud;
    }
    // One RTU character takes 11 bits on the line: 9600 baud gives 11e9 / 9600 = 1 145 833 ns. A
    // baud of 0 turns pacing off.
    const auto charTime =
        baud > 0 ? std::chrono::nanoseconds(11'000'000'000LL / baud) : std::chrono::nanoseconds(0);
    // Writes bytes one character time apart from `from` on, or at once.
    const auto paced = [&](const std::vector<std::uint8_t>& bytes, Clock::time_point from) {
        if (charTime.count() == 0) {
            sleepUntil(from);
            return writeAll(c.fd, bytes.data(), bytes.size());
        }
        // Byte i goes out at from plus i + 1 character times, when its last bit would have
        // arrived.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (!sleepUntil(from + charTime * static_cast<long>(i + 1)))
                return false;
            if (!writeAll(c.fd, &bytes[i], 1))
                return false;
        }
        return true;
    };
    if (!out.echo.empty() && !paced(out.echo, at))
        return;
    // The reply follows the end of the request on the line and any delay.
    Clock::time_point t = at + charTime * out.requestBytes + charTime * 7 / 2 +
                          std::chrono::milliseconds(out.delayMs);
    if (!sleepUntil(t))
        return;
    // A 9-byte reply goes out as 4 bytes, then 5. The second half starts splitGapMs after the
    // first has been written, not after t. A one-byte reply goes out whole.
    if (out.splitGapMs >= 0 && out.reply.size() > 1) {
        const std::size_t half = out.reply.size() / 2;
        const std::vector<std::uint8_t> first(out.reply.begin(), out.reply.begin() + half);
        const std::vector<std::uint8_t> second(out.reply.begin() + half, out.reply.end());
        if (!paced(first, t))
            return;
        const auto later = Clock::now() + std::chrono::milliseconds(out.splitGapMs);
        paced(second, later);
        return;
    }
    std::vector<std::uint8_t> bytes = out.reply;
    // Both copies go out in one write, with no silence between them.
    if (out.twice)
        bytes.insert(bytes.end(), out.reply.begin(), out.reply.end());
    paced(bytes, t);
}

// On TCP the frame holds six MBAP bytes, the unit id, then the PDU. On RTU it holds the address,
// the PDU and two CRC bytes. pduSize counts the function and data only: an 8-byte RTU FC3 request
// gives 8 - 0 - 1 - 2 = 5.
void Simulator::handle(Connection& c, const std::vector<std::uint8_t>& frame, bool tcp) {
    const auto received = Clock::now();
    const std::size_t head = tcp ? 6 : 0; // the unit id follows the MBAP head
    const std::uint8_t* pdu = frame.data() + head + 1;
    const std::size_t pduSize = frame.size() - head - 1 - (tcp ? 0 : 2);

    Request req;
    req.address = frame[head];
    req.function = pduSize > 0 ? pdu[0] : 0;
    const auto need = [&](std::size_t bytes) { return pduSize >= bytes; };
    bool writing = false;
    // A refused request gets exception 1 for an unsupported function, or 3 for a malformed or
    // out-of-range one. It is answered only after the device and fault checks below.
    switch (req.function) {
    case 3:
        if (!need(5)) {
            req.exception = 3;
            break;
        }
        req.start = Word(pdu + 1);
        req.count = Word(pdu + 3);
        if (req.count < 1 || req.count > kMaxReadCount)
            req.exception = 3;
        break;
    case 16:
        writing = true;
        if (!need(6)) {
            req.exception = 3;
            break;
        }
        req.start = Word(pdu + 1);
        req.count = Word(pdu + 3);
        // The byte count at pdu[5] must equal twice the register count, and all of the data must
        // be present.
        if (req.count < 1 || req.count > kMaxWriteCount || pdu[5] != req.count * 2 ||
            !need(6 + static_cast<std::size_t>(req.count) * 2)) {
            req.exception = 3;
            break;
        }
        for (int i = 0; i < req.count; ++i)
            req.values.push_back(Word(pdu + 6 + 2 * i));
        break;
    case 6:
        writing = true;
        // FC6 counts as a write even when refused, and it gets exception 1 unless the config
        // accepts it.
        if (!m_config.acceptWriteSingle) {
            req.exception = 1;
            break;
        }
        if (!need(5)) {
            req.exception = 3;
            break;
        }
        req.start = Word(pdu + 1);
        req.count = 1;
        req.values.push_back(Word(pdu + 3));
        break;
    default:
        req.exception = 1;
        break;
    }

    LogEntry entry;
    entry.connection = c.id;
    entry.address = req.address;
    entry.function = req.function;
    entry.start = req.start;
    entry.count = req.count;
    entry.values = req.values;
    entry.request = frame;

    Bank* bank = nullptr;
    std::vector<FaultRule> applied;
    std::uint8_t absentException = 0;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_banks.find(req.address);
        if (it != m_banks.end())
            bank = it->second.get();
        absentException = m_config.absentUnitException;
        // Faults apply only to addresses that have a device. Every matching rule is applied and
        // counted down, and rules that reach 0 are removed. applied holds copies, so their values
        // outlive the removal.
        if (bank) {
            for (FaultRule& rule : m_faults) {
                if (!rule.matches(req.address, req.function, req.start, req.count))
                    continue;
                applied.push_back(rule);
                if (rule.remaining > 0)
                    --rule.remaining;
            }
            std::erase_if(m_faults, [](const FaultRule& r) { return r.remaining == 0; });
        }
    }
    // Returns the first applied rule of a kind. Of two rules of the same kind, the one added first
    // sets the value.
    const auto has = [&](FaultKind kind) -> const FaultRule* {
        for (const FaultRule& r : applied)
            if (r.kind == kind)
                return &r;
        return nullptr;
    };
    for (const FaultRule& r : applied) {
        if (!entry.faults.empty())
            entry.faults += ',';
        entry.faults += FaultName(r.kind);
    }

    // The reply PDU.
    std::vector<std::uint8_t> reply;
    const auto exceptionReply = [&](int code) {
        reply = {static_cast<std::uint8_t>(req.function | 0x80), static_cast<std::uint8_t>(code)};
        entry.answer = Answer::Exception;
        entry.exception = code;
    };
    // The order of precedence is: no device, then injected silence or drop, then an injected
    // exception, then a refused PDU, and only then the bank.
    if (!bank) {
        // No device at this address: silence on a bus; a gateway may say so.
        entry.answer = Answer::Absent;
        if (!tcp || absentException == 0) {
            append(std::move(entry));
            return;
        }
        exceptionReply(absentException);
        // exceptionReply marked the entry Exception. Setting it back to Absent keeps a missing
        // device apart from a refused request in the log.
        entry.answer = Answer::Absent;
    } else if (has(FaultKind::Silence) || has(FaultKind::Drop)) {
        entry.unlocked = bank->isUnlocked();
        // A serial line is not closed for one request, so Drop there is logged as Silent.
        entry.answer = has(FaultKind::Drop) && !c.serial ? Answer::Dropped : Answer::Silent;
        if (entry.answer == Answer::Dropped)
            closeConnection(c);
        append(std::move(entry));
        return;
    } else if (const FaultRule* r = has(FaultKind::Exception)) {
        entry.unlocked = bank->isUnlocked();
        exceptionReply(r->value);
    } else if (req.exception) {
        entry.unlocked = bank->isUnlocked();
        exceptionReply(req.exception);
    } else {
        const BankAnswer answer =
            writing ? bank->write(req.start, req.values) : bank->read(req.start, req.count);
        entry.unlocked = answer.unlockedBefore;
        if (answer.exception) {
            exceptionReply(answer.exception);
        } else if (writing) {
            entry.answer = Answer::Reply;
            // Echoes function, start and count for FC16, or function, start and value for FC6.
            reply.assign(pdu, pdu + 5); // function, start, count (or value for FC6)
        } else {
            entry.answer = Answer::Reply;
            entry.values = answer.values;
            reply = {3, static_cast<std::uint8_t>(answer.values.size() * 2)};
            for (std::uint16_t v : answer.values)
                PushWord(reply, v);
        }
    }

    // Faults on the PDU.
    if (has(FaultKind::ExceptionNoCode)) {
        // Replaces whatever PDU was built, even a normal reply, with the bare exception function
        // byte.
        reply = {static_cast<std::uint8_t>(req.function | 0x80)};
    }
    if (const FaultRule* r = has(FaultKind::OtherFunction))
        reply[0] = static_cast<std::uint8_t>(r->value ? r->value : 0x04);
    // Alters only a normal FC3 reply, and the count wraps at 256. 18 registers give byte count 36,
    // sent as 38 by default.
    if (const FaultRule* r = has(FaultKind::WrongByteCount);
        r && req.function == 3 && reply.size() > 1 && !(reply[0] & 0x80))
        reply[1] = static_cast<std::uint8_t>(reply[1] + (r->value ? r->value : 2));
    // By default, a normal FC16 reply to start 1001 echoes 1002.
    if (const FaultRule* r = has(FaultKind::WrongEcho);
        r && req.function == 16 && reply.size() >= 5 && !(reply[0] & 0x80)) {
        const int start = Word(&reply[1]) + (r->value ? r->value : 1);
        reply[1] = static_cast<std::uint8_t>((start >> 8) & 0xFF);
        reply[2] = static_cast<std::uint8_t>(start & 0xFF);
    }
    int replyAddress = req.address;
    // The default stays within 1 to 254: address 1 answers as 2, and 254 answers as 1.
    if (const FaultRule* r = has(FaultKind::OtherAddress))
        replyAddress = r->value ? r->value : (req.address % 254) + 1;

    // The frame.
    std::vector<std::uint8_t> adu;
    if (tcp) {
        adu.reserve(reply.size() + 7);
        // The transaction id is copied from the request and the protocol id is 0. Then comes the
        // length of the unit id plus the PDU, so a 6-byte PDU gives length 7.
        adu = {frame[0], frame[1], 0, 0};
        PushWord(adu, static_cast<int>(reply.size()) + 1);
        adu.push_back(static_cast<std::uint8_t>(replyAddress));
        adu.insert(adu.end(), reply.begin(), reply.end());
        // Only the low byte of the transaction id changes, wrapping at 256.
        if (has(FaultKind::MbapTransaction))
            adu[1] = static_cast<std::uint8_t>(adu[1] + 1);
        if (const FaultRule* r = has(FaultKind::MbapProtocol))
            adu[3] = static_cast<std::uint8_t>(r->value ? r->value : 1);
        if (const FaultRule* r = has(FaultKind::MbapLength)) {
            const int length = Word(&adu[4]) + (r->value ? r->value : 1);
            adu[4] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
            adu[5] = static_cast<std::uint8_t>(length & 0xFF);
        }
        if (has(FaultKind::MbapUnit))
            adu[6] = static_cast<std::uint8_t>(adu[6] + 1);
    } else {
        adu.reserve(reply.size() + 3);
        adu.push_back(static_cast<std::uint8_t>(replyAddress));
        adu.insert(adu.end(), reply.begin(), reply.end());
        AppendCrc(adu);
        const std::size_t n = adu.size();
        // Flips the lowest bit of the CRC's high byte, which is the last byte on the wire.
        if (has(FaultKind::BadCrc))
            adu[n - 1] ^= 0x01;
        if (has(FaultKind::CrcSwapped))
            std::swap(adu[n - 2], adu[n - 1]);
    }
    if (const FaultRule* r = has(FaultKind::Short)) {
        // At least one byte is always left: a 7-byte reply cut by 10 keeps 1 byte.
        const std::size_t cut = std::min<std::size_t>(adu.size() - 1, r->value ? r->value : 1);
        adu.resize(adu.size() - cut);
    }

    Outgoing out;
    out.reply = adu;
    out.requestBytes = static_cast<int>(frame.size());
    if (has(FaultKind::Echo))
        out.echo = frame;
    if (const FaultRule* r = has(FaultKind::Delay))
        out.delayMs = r->value;
    if (const FaultRule* r = has(FaultKind::Split))
        out.splitGapMs = r->value ? r->value : 50;
    out.twice = has(FaultKind::Double) != nullptr;
    // The log holds the reply bytes as the line carries them, both copies for Double, with the
    // echo left out.
    entry.reply = adu;
    if (out.twice)
        entry.reply.insert(entry.reply.end(), adu.begin(), adu.end());
    // Logged before the bytes leave, so a test that has its reply finds the
    // request in the log.
    append(std::move(entry));
    // Timing counts from when handling began, not from when the write starts.
    transmit(c, out, received);
}

} // namespace zen60sim
