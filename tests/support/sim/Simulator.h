#pragma once
// The KX-ZEN60 simulator: one register bank per slave address, served over
// Modbus TCP (libmodbus receives the requests; the unit id selects the bank),
// RTU over TCP, or RTU on a serial line or pty end (the simulator's own RTU
// framing: absent addresses stay silent as on a real bus). It runs in its own
// thread, injects faults on demand and logs every request.
//
//   zen60sim::Simulator sim;                 // Modbus TCP on a free port
//   sim.addDevice(1);                        // firmware 136
//   sim.addDevice(7, 202);
//   ASSERT_TRUE(sim.start());
//   connect to 127.0.0.1:sim.port() ...
//   sim.addFault({.kind = FaultKind::BadCrc, .remaining = 1});
//   sim.waitForRequests(3, 2000);
//   auto log = sim.log();

#include "Bank.h"
#include "Fault.h"
#include "RequestLog.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zen60sim {

enum class Medium {
    Tcp,        // Modbus TCP (MBAP)
    RtuOverTcp, // RTU frames on a TCP stream
    RtuSerial,  // RTU frames on a serial device or one end of a pty pair
};

struct SimConfig {
    Medium medium = Medium::Tcp;
    std::string host = "127.0.0.1";
    int port = 0;       // TCP media; 0: a free port chosen by the system
    std::string device; // RtuSerial: the device path to open
    // TCP: exception for a unit id without a bank (10 or 11, gateway style);
    // 0 keeps such requests silent.
    std::uint8_t absentUnitException = 0;
    // Exception for registers outside 1001..1124 and 2001..2037.
    std::uint8_t outOfMapException = 2;
    // Also serve Write Single Register (6); the program itself never sends it.
    bool acceptWriteSingle = false;
    // Pace replies as a line at this baud rate would (11 bits a character);
    // 0: as fast as possible.
    int pacingBaud = 0;
    // RTU: silence after which a partial frame is given up.
    int frameGapMs = 20;
};

class Simulator {
public:
    explicit Simulator(SimConfig config = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Devices may be added and removed at any time.
    Bank& addDevice(int address, int firmware = kDefaultFirmware);
    void removeDevice(int address);
    Bank* device(int address);
    std::vector<int> addresses() const;

    // Opens the port or device and starts the server thread.
    bool start(std::string* error = nullptr);
    void stop();
    bool isRunning() const { return m_thread.joinable(); }
    const SimConfig& config() const { return m_config; }
    // The TCP port in use (after start).
    int port() const { return m_port; }

    // Applies to every device, present and later.
    void setUnlock(const UnlockConfig& config);
    void setPacing(int baud);

    void addFault(const FaultRule& rule);
    void clearFaults();
    std::vector<FaultRule> faults() const;

    std::vector<LogEntry> log() const;
    std::size_t logSize() const;
    void clearLog();
    // Waits until the log holds at least `count` entries.
    bool waitForRequests(std::size_t count, int timeoutMs) const;
    // Closes every open TCP connection (the listener stays).
    void dropConnections();

private:
    struct Connection;
    struct Request;
    struct Outgoing;

    void run();
    bool openSerial(std::string* error);
    void acceptClient();
    void readTcp(Connection& c);
    void readRtu(Connection& c);
    void extractRtuFrames(Connection& c, bool gap);
    void handle(Connection& c, const std::vector<std::uint8_t>& frame, bool tcp);
    void closeConnection(Connection& c);
    bool sleepUntil(std::chrono::steady_clock::time_point when);
    void transmit(Connection& c, const Outgoing& out, std::chrono::steady_clock::time_point at);
    bool writeAll(int fd, const std::uint8_t* data, std::size_t size);
    void append(LogEntry entry);

    SimConfig m_config;
    int m_port = 0;
    mutable std::mutex m_mutex; // banks, faults, log, settings
    mutable std::condition_variable m_logChanged;
    std::map<int, std::unique_ptr<Bank>> m_banks;
    UnlockConfig m_unlock;
    std::vector<FaultRule> m_faults;
    std::vector<LogEntry> m_log;
    std::chrono::steady_clock::time_point m_started;

    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_dropRequested{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepWake;
    int m_wakePipe[2] = {-1, -1};
    int m_listenFd = -1;
    void* m_modbus = nullptr; // modbus_t of the TCP medium
    std::vector<std::unique_ptr<Connection>> m_connections;
    int m_nextConnection = 1;
};

} // namespace zen60sim
