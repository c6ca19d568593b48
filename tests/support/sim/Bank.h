#pragma once
// One simulated KX-ZEN60 at one slave address: its holding registers and how
// the device reacts to reads and writes of them (clock, factory reset,
// service access, fault and event history, live signals).
//
// Every member is safe to call from any thread: the server thread reads and
// writes through read() and write(), tests prepare and inspect through the
// rest.

#include "Zen60Registers.h"

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace zen60sim {

// Four words of a fault- or event-history record.
struct HistoryRecord {
    std::uint16_t code = 0;
    std::uint16_t level = 0; // 0 alarm, 1 trip
    std::uint16_t time = 0;  // hour x 100 + minute
    std::uint16_t date = 0;  // month x 100 + day
    bool operator==(const HistoryRecord&) const = default;
};

// How the device guards its writes.
struct UnlockConfig {
    // Strict: writes to anything but the clock and the service register are
    // refused until the service code has been written to 1103.
    bool strict = false;
    std::uint8_t refuseException = 4;
    std::uint16_t code = kDefaultServiceCode;
    int expiryWrites = 0;       // locks again after this many guarded writes (0 = never)
    int expiryMs = 0;           // locks again this long after the unlock (0 = never)
    bool codeReadsZero = false; // 1103 reads 0 instead of the code
};

// What the device answers to one read or write.
struct BankAnswer {
    std::uint8_t exception = 0; // 0 = normal reply
    std::vector<std::uint16_t> values;
    bool unlockedBefore = false; // lock state when the request arrived
};

class Bank {
public:
    explicit Bank(int address, int firmware = kDefaultFirmware);
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    int address() const { return m_address; }

    // On the wire.
    BankAnswer read(int start, int count);
    BankAnswer write(int start, const std::vector<std::uint16_t>& values);

    // What a read of the register would give now, without side effects.
    std::uint16_t value(int reg);
    // Stores a register value as a write would, bypassing the unlock.
    void setValue(int reg, std::uint16_t value);
    // Forces what reads of a register give (any register, signals included).
    void pin(int reg, std::uint16_t value);
    void unpin(int reg);

    int firmware() const;
    // Changes the firmware number in 1104; with resetParameters the
    // parameters take that firmware's defaults.
    void setFirmware(int firmware, bool resetParameters = true);
    void restoreDefaults();

    // Unlock.
    void setUnlock(const UnlockConfig& config);
    UnlockConfig unlockConfig() const;
    bool isUnlocked();
    void lock();

    // Factory-reset commands written to 1101, in order.
    std::vector<int> commands() const;

    // Registers outside the map answer this exception (2 unless set).
    void setOutOfMapException(std::uint8_t code);

    // Clock 1088..1093: runs from the given moment on.
    void setClock(const QDateTime& moment);
    QDateTime clock() const;

    // Signals vary with the seconds since the bank was made; freezing them
    // at a given second makes their values repeatable.
    void freezeSignals(double seconds);
    void unfreezeSignals();

    // Fault history 1107..1118; index 0 is the latest.
    void setFaultRecord(int index, const HistoryRecord& record);
    HistoryRecord faultRecord(int index) const;

    // Event history. fillEvents stores `count` generated events numbered
    // present, present-1, ... (wrapping from 1 to 447); other numbers hold
    // the empty code. present 0 empties the store.
    void fillEvents(int count, int present);
    void setEvent(int number, const HistoryRecord& record);
    HistoryRecord event(int number) const;
    static HistoryRecord GeneratedEvent(int number);
    void setPresentEvent(int present);
    int presentEvent() const;
    int selectedEvent() const;
    // The code that stored-nothing records carry (0 unless set; 65535 also means none).
    void setEmptyEventCode(std::uint16_t code);
    // The selection register reads back a wrong number for the next `times`
    // reads (-1: always).
    void setEventMisEcho(int times);

private:
    using Clock = std::chrono::steady_clock;

    bool inMap(int reg) const;
    std::uint16_t readLocked(int reg);
    void writeLocked(int reg, std::uint16_t value);
    bool isUnlockedLocked();
    void restoreDefaultsLocked();
    double signalSeconds() const;
    double rtdCelsius(int rtd, double seconds) const;
    std::uint16_t temperatureRegister(double celsius) const;
    std::uint16_t signalRegister(int reg);
    QDateTime clockLocked() const;
    bool setClockField(int reg, std::uint16_t value);

    mutable std::mutex m_mutex;
    const int m_address;
    std::map<int, std::uint16_t> m_registers; // parameters 1001..1124 as stored
    std::map<int, std::uint16_t> m_pins;
    UnlockConfig m_unlock;
    bool m_unlocked = false;
    int m_writesSinceUnlock = 0;
    Clock::time_point m_unlockedAt;
    std::vector<int> m_commands;
    std::uint8_t m_outOfMapException = 2;
    QDateTime m_clockBase;
    Clock::time_point m_clockSetAt;
    Clock::time_point m_created;
    bool m_frozen = false;
    double m_frozenSeconds = 0;
    double m_highest[12] = {};
    bool m_highestValid = false;
    Clock::time_point m_relayTestUntil;
    int m_relayTest = 0;
    HistoryRecord m_faults[3];
    std::vector<HistoryRecord> m_events; // index = event number, 1..447
    int m_present = 0;
    int m_selected = 0;
    std::uint16_t m_emptyCode = 0;
    int m_misEcho = 0;
};

} // namespace zen60sim
