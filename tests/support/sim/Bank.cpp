/*
 * Simulates the register bank of one slave: stored parameters plus registers computed afresh on
 * each read, fault and event stores, and the unlock state. read() and write() serve requests from
 * the wire. Each first checks the whole range against the map, then goes register by register
 * through readLocked() or writeLocked(), which give special registers their device behaviour. The
 * test-facing setters and getters take the same mutex, and every *Locked helper expects the caller
 * to hold it already. Live signals are sine waves over the seconds since construction, or over a
 * frozen second.
 */
#include "Bank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zen60sim {

namespace {

bool IsClock(int reg) {
    return reg >= kRegYear && reg <= kRegSecond;
}

// Registers the device keeps to itself: writes to them are accepted and
// change nothing.
bool IsReadOnly(int reg) {
    return (reg >= kRegCommunications && reg <= kRegModbusAddress) ||
           (reg >= 1105 && reg <= kRegPresentEvent) || (reg >= kRegEventRecord && reg <= 1124);
}

// Folds any number onto the ring 1..kEventCapacity: 0 gives kEventCapacity, -1 gives
// kEventCapacity - 1, and kEventCapacity + 1 gives 1.
int WrapEvent(int number) {
    while (number < 1)
        number += kEventCapacity;
    while (number > kEventCapacity)
        number -= kEventCapacity;
    return number;
}

// Base temperature, swing and period in seconds of RTD 1..12: stator
// windings, the two bearings, the bearing box, the ambient (which goes below
// zero) and two spare inputs.
struct Wave {
    double base;
    double swing;
    double period;
};
// Index i is RTD i + 1; signalRegister treats 0..5 and 6..11 as two groups.
constexpr Wave kRtdWaves[12] = {
    {62, 8, 120}, {64, 8, 130}, {66, 8, 140}, {68, 8, 150},  {70, 8, 160}, {72, 8, 170},
    {45, 5, 200}, {43, 5, 210}, {40, 3, 240}, {-4, 10, 300}, {30, 3, 90},  {31, 3, 100},
};

// One full cycle every period seconds, in -1..1; with phase 0, seconds = period / 4 gives 1.
double Sine(double seconds, double period, double phase) {
    return std::sin(2 * std::numbers::pi * seconds / period + phase);
}

} // namespace

// m_events has one slot more than the capacity, so an event number indexes it directly and slot 0
// stays unused.
Bank::Bank(int address, int firmware)
    : m_address(address), m_created(Clock::now()), m_events(kEventCapacity + 1) {
    // Firmware is stored before the defaults, because restoreDefaultsLocked reads it from
    // m_registers.
    m_registers[kRegFirmware] = static_cast<std::uint16_t>(firmware);
    restoreDefaultsLocked();
    // The device clock starts at the host's wall-clock time and then runs on the steady clock.
    m_clockBase = QDateTime::currentDateTime();
    m_clockSetAt = Clock::now();
    m_faults[0] = {12, 1, 1430, 315};
    m_faults[1] = {7, 0, 905, 228};
    m_faults[2] = {3, 0, 2359, 1231};
    m_present = 0;
    // Every slot holds a generated record, and event 5 is the present one.
    for (int n = 1; n <= kEventCapacity; ++n)
        m_events[n] = GeneratedEvent(n);
    m_present = 5;
}

// Anything between the last parameter and the first signal is outside the map.
bool Bank::inMap(int reg) const {
    return (reg >= kFirstParameter && reg <= kLastParameter) ||
           (reg >= kFirstSignal && reg <= kLastSignal);
}

BankAnswer Bank::read(int start, int count) {
    std::lock_guard lock(m_mutex);
    BankAnswer answer;
    // The lock state is taken before any register is touched, so it describes the request as it
    // arrived.
    answer.unlockedBefore = isUnlockedLocked();
    // The whole range is checked first. An out-of-map register yields only the exception, and no
    // read side effects happen (relay-test expiry, mis-echo countdown, highest temperatures). A
    // count of zero gives an empty normal reply.
    for (int reg = start; reg < start + count; ++reg) {
        if (!inMap(reg)) {
            answer.exception = m_outOfMapException;
            answer.values.clear();
            return answer;
        }
    }
    for (int reg = start; reg < start + count; ++reg)
        answer.values.push_back(readLocked(reg));
    return answer;
}

BankAnswer Bank::write(int start, const std::vector<std::uint16_t>& values) {
    std::lock_guard lock(m_mutex);
    BankAnswer answer;
    answer.unlockedBefore = isUnlockedLocked();
    const int count = static_cast<int>(values.size());
    bool guarded = false;
    for (int reg = start; reg < start + count; ++reg) {
        // Signals are readable but never writable, so writing one gets the out-of-map exception.
        if (!inMap(reg) || reg >= kFirstSignal) {
            answer.exception = m_outOfMapException;
            return answer;
        }
        // Guarded means the request touches at least one register other than the clock and service
        // access.
        if (!IsClock(reg) && reg != kRegServiceAccess)
            guarded = true;
    }
    // The check uses the state before the request. In strict mode, a locked device refuses one
    // request that writes the code and a guarded register together.
    if (m_unlock.strict && guarded && !answer.unlockedBefore) {
        answer.exception = m_unlock.refuseException;
        return answer;
    }
    // Registers are applied in order. A bad clock value stops with exception 3, and anything
    // earlier in the request stays written.
    for (int i = 0; i < count; ++i) {
        const int reg = start + i;
        if (IsClock(reg)) {
            if (!setClockField(reg, values[i])) {
                answer.exception = 3;
                return answer;
            }
            continue;
        }
        writeLocked(reg, values[i]);
    }
    // Counts guarded requests, not registers. With expiryWrites 2, the second guarded request
    // after an unlock locks the device again.
    if (guarded && m_unlocked) {
        ++m_writesSinceUnlock;
        if (m_unlock.expiryWrites > 0 && m_writesSinceUnlock >= m_unlock.expiryWrites)
            m_unlocked = false;
    }
    // A normal write reply echoes the values.
    answer.values = values;
    return answer;
}

void Bank::writeLocked(int reg, std::uint16_t value) {
    if (reg == kRegServiceAccess) {
        // A wrong code locks; the right one unlocks and restarts the expiry.
        m_unlocked = value == m_unlock.code;
        // Any code write, right or wrong, restarts both the write count and the time expiry.
        m_writesSinceUnlock = 0;
        m_unlockedAt = Clock::now();
        return;
    }
    if (reg == kRegFactoryReset) {
        // Every value is recorded, including ones with no effect. The register itself always reads
        // 0.
        m_commands.push_back(value);
        if (value == 1)
            m_highestValid = false; // clears the highest temperatures
        else if (value >= 2 && value <= 4)
            restoreDefaultsLocked();
        return;
    }
    if (reg == kRegSelectEvent) {
        // The selection is stored unchecked; the event-record reads are the ones that check its
        // range.
        m_selected = value;
        return;
    }
    if (reg == kRegRelayTest) {
        // Values above 3 become 0. Even 0 restarts the test window.
        m_relayTest = value <= 3 ? value : 0;
        m_relayTestUntil = Clock::now() + std::chrono::seconds(kRelayTestSeconds);
        return;
    }
    // Read-only writes still succeed; they are just ignored.
    if (IsReadOnly(reg))
        return;
    m_registers[reg] = value;
}

bool Bank::isUnlockedLocked() {
    // Time expiry is only checked when the state is asked for. Once expired, the device stays
    // locked until the code is written again.
    if (m_unlocked && m_unlock.expiryMs > 0 &&
        Clock::now() - m_unlockedAt >= std::chrono::milliseconds(m_unlock.expiryMs))
        m_unlocked = false;
    return m_unlocked;
}

std::uint16_t Bank::readLocked(int reg) {
    // Pins override everything, including the clock and live signals.
    if (auto pin = m_pins.find(reg); pin != m_pins.end())
        return pin->second;
    if (reg >= kFirstSignal)
        return signalRegister(reg);
    if (IsClock(reg)) {
        const QDateTime now = clockLocked();
        switch (reg) {
        case kRegYear:
            return static_cast<std::uint16_t>(now.date().year());
        case kRegMonth:
            return static_cast<std::uint16_t>(now.date().month());
        case kRegDay:
            return static_cast<std::uint16_t>(now.date().day());
        case kRegHour:
            return static_cast<std::uint16_t>(now.time().hour());
        case kRegMinute:
            return static_cast<std::uint16_t>(now.time().minute());
        default:
            return static_cast<std::uint16_t>(now.time().second());
        }
    }
    if (reg == kRegServiceAccess)
        return m_unlock.codeReadsZero ? 0 : m_unlock.code;
    if (reg == kRegFactoryReset)
        return 0;
    if (reg == kRegRelayTest) {
        // The test relay falls back to 0 on the first read after its window.
        if (m_relayTest != 0 && Clock::now() >= m_relayTestUntil)
            m_relayTest = 0;
        return static_cast<std::uint16_t>(m_relayTest);
    }
    // Three records of four words each. For example, kRegFaultHistory + 5 is record 1, word 1 (its
    // level).
    if (reg >= kRegFaultHistory && reg < kRegFaultHistory + 12) {
        const HistoryRecord& r = m_faults[(reg - kRegFaultHistory) / 4];
        const std::uint16_t words[4] = {r.code, r.level, r.time, r.date};
        return words[(reg - kRegFaultHistory) % 4];
    }
    if (reg == kRegPresentEvent)
        return static_cast<std::uint16_t>(m_present);
    if (reg == kRegSelectEvent) {
        // A positive count drops by one per read; a negative one never runs out. The wrong answer
        // is selection + 1 wrapped, so selection kEventCapacity reads as 1.
        if (m_misEcho != 0) {
            if (m_misEcho > 0)
                --m_misEcho;
            return static_cast<std::uint16_t>(WrapEvent(m_selected + 1));
        }
        return static_cast<std::uint16_t>(m_selected);
    }
    if (reg >= kRegEventRecord && reg < kRegEventRecord + 4) {
        HistoryRecord r;
        // A selection outside 1..kEventCapacity reads as an empty record with the current empty
        // code.
        if (m_selected >= 1 && m_selected <= kEventCapacity)
            r = m_events[m_selected];
        else
            r.code = m_emptyCode;
        const std::uint16_t words[4] = {r.code, r.level, r.time, r.date};
        return words[reg - kRegEventRecord];
    }
    auto it = m_registers.find(reg);
    // Registers never stored read 0.
    return it == m_registers.end() ? 0 : it->second;
}

double Bank::signalSeconds() const {
    if (m_frozen)
        return m_frozenSeconds;
    return std::chrono::duration<double>(Clock::now() - m_created).count();
}

double Bank::rtdCelsius(int rtd, double seconds) const {
    const Wave& w = kRtdWaves[rtd];
    // The phase differs per RTD and per slave address. RTD 0 at address 1 and second 0 gives 62 +
    // 8 × sin(0.7) ≈ 67.2.
    return w.base + w.swing * Sine(seconds, w.period, rtd + m_address * 0.7);
}

std::uint16_t Bank::temperatureRegister(double celsius) const {
    const auto unit = m_registers.find(kRegUnitOfTemperature);
    // Only a stored unit of 1 gives Fahrenheit; anything else, or no value, gives Celsius. 20 °C
    // becomes 68.
    const bool fahrenheit = unit != m_registers.end() && unit->second == 1;
    const double value = fahrenheit ? celsius * 9 / 5 + 32 : celsius;
    // Two's complement: -10 travels as 65526.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value)));
}

std::uint16_t Bank::signalRegister(int reg) {
    // All twelve RTDs are computed and rounded to whole degrees on every signal read, so each read
    // of any signal also updates the highest values.
    const double t = signalSeconds();
    double celsius[12];
    for (int i = 0; i < 12; ++i)
        celsius[i] = std::round(rtdCelsius(i, t));
    if (!m_highestValid) {
        std::copy(std::begin(celsius), std::end(celsius), m_highest);
        m_highestValid = true;
    }
    for (int i = 0; i < 12; ++i)
        m_highest[i] = std::max(m_highest[i], celsius[i]);

    // Gives the index of the hottest RTD in the inclusive range; on a tie it returns the first.
    const auto hottest = [&](int first, int last) {
        return static_cast<int>(std::max_element(celsius + first, celsius + last + 1) - celsius);
    };
    switch (reg) {
    case 2001:
        // 2001 and 2003 give the 1-based number of the hottest RTD in each group; 2002 and 2004
        // give its temperature.
        return static_cast<std::uint16_t>(hottest(0, 5) + 1);
    case 2002:
        return temperatureRegister(celsius[hottest(0, 5)]);
    case 2003:
        return static_cast<std::uint16_t>(hottest(6, 11) + 1);
    case 2004:
        return temperatureRegister(celsius[hottest(6, 11)]);
    case 2029:
        return static_cast<std::uint16_t>(std::lround(5000 + 3000 * Sine(t, 180, 0)));
    case 2030:
        return static_cast<std::uint16_t>(std::lround(2000 + 1000 * Sine(t, 240, 1)));
    case 2031:
        // Rounded in Celsius before any Fahrenheit conversion.
        return temperatureRegister(std::round(38 + 2 * Sine(t, 600, 0)));
    case 2032:
    case 2033:
    case 2034:
        // Three registers share one wave, phase-shifted by 0, 1 and 2 radians.
        return static_cast<std::uint16_t>(std::lround(12 + 4 * Sine(t, 60, reg - 2032)));
    case 2035:
    case 2036:
        return 0;
    case kRegRelayStatus: {
        // Relay 1 closed, relay 2 and 3 switching every 15 and 40 seconds,
        // and the relay under test energised.
        std::uint16_t bits = 1;
        // At t = 20 s: 20 / 15 = 1 is odd, so bit 2 is set; 20 / 40 = 0 is not. The result is 3.
        if (static_cast<long>(t / 15) % 2 == 1)
            bits |= 2;
        if (static_cast<long>(t / 40) % 2 == 1)
            bits |= 4;
        if (m_relayTest != 0 && Clock::now() < m_relayTestUntil)
            bits |= static_cast<std::uint16_t>(1u << (m_relayTest - 1));
        return bits;
    }
    default:
        break;
    }
    // 2005..2016 are RTDs 1..12 in order.
    if (reg >= 2005 && reg <= 2016)
        return temperatureRegister(celsius[reg - 2005]);
    if (reg >= kRegHighestTemperatures && reg < kRegHighestTemperatures + 12)
        return temperatureRegister(m_highest[reg - kRegHighestTemperatures]);
    return 0;
}

QDateTime Bank::clockLocked() const {
    // Base time plus steady elapsed time, so changes to the host's clock do not move the device
    // clock.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_clockSetAt);
    return m_clockBase.addMSecs(elapsed.count());
}

bool Bank::setClockField(int reg, std::uint16_t value) {
    // Starts from the running clock and replaces one field. The new base drops the milliseconds,
    // since QTime is built from whole seconds.
    const QDateTime now = clockLocked();
    int year = now.date().year();
    int month = now.date().month();
    int day = now.date().day();
    int hour = now.time().hour();
    int minute = now.time().minute();
    int second = now.time().second();
    switch (reg) {
    case kRegYear:
        year = value;
        break;
    case kRegMonth:
        month = value;
        break;
    case kRegDay:
        day = value;
        break;
    case kRegHour:
        hour = value;
        break;
    case kRegMinute:
        minute = value;
        break;
    default:
        second = value;
        break;
    }
    // The check runs after the field is replaced, so a bad value leaves the clock unchanged.
    if (year < 2000 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 59)
        return false;
    // The fields arrive one by one: a day the month lacks is cut to its last.
    day = std::min(day, QDate(year, month, 1).daysInMonth());
    // For example, with the clock at 31 January 2023, writing month 2 sets the day to 28.
    m_clockBase = QDateTime(QDate(year, month, day), QTime(hour, minute, second));
    m_clockSetAt = Clock::now();
    return true;
}

std::uint16_t Bank::value(int reg) {
    std::lock_guard lock(m_mutex);
    // The selection is returned as stored, without the mis-echo or its countdown.
    if (reg == kRegSelectEvent)
        return static_cast<std::uint16_t>(m_selected);
    return readLocked(reg);
}

void Bank::setValue(int reg, std::uint16_t value) {
    std::lock_guard lock(m_mutex);
    if (IsClock(reg))
        setClockField(reg, value);
    else if (reg == kRegFirmware || !IsReadOnly(reg))
        writeLocked(reg, value);
    else
        m_registers[reg] = value;
}

void Bank::pin(int reg, std::uint16_t value) {
    std::lock_guard lock(m_mutex);
    m_pins[reg] = value;
}

void Bank::unpin(int reg) {
    std::lock_guard lock(m_mutex);
    m_pins.erase(reg);
}

int Bank::firmware() const {
    std::lock_guard lock(m_mutex);
    // at() can rely on the key, since the constructor always stores the firmware.
    return m_registers.at(kRegFirmware);
}

void Bank::setFirmware(int firmware, bool resetParameters) {
    std::lock_guard lock(m_mutex);
    m_registers[kRegFirmware] = static_cast<std::uint16_t>(firmware);
    if (resetParameters)
        restoreDefaultsLocked();
}

void Bank::restoreDefaults() {
    std::lock_guard lock(m_mutex);
    restoreDefaultsLocked();
}

void Bank::restoreDefaultsLocked() {
    // Only kFirstParameter..1099 are reset, clock excluded; registers above 1099 keep their
    // values.
    const int firmware = m_registers[kRegFirmware];
    for (int reg = kFirstParameter; reg <= 1099; ++reg) {
        if (IsClock(reg))
            continue;
        m_registers[reg] = DefaultRegisterValue(reg, firmware, m_address, m_unlock.code);
    }
}

void Bank::setUnlock(const UnlockConfig& config) {
    std::lock_guard lock(m_mutex);
    m_unlock = config;
    // A new configuration always starts locked with a fresh write count.
    m_unlocked = false;
    m_writesSinceUnlock = 0;
}

UnlockConfig Bank::unlockConfig() const {
    std::lock_guard lock(m_mutex);
    return m_unlock;
}

bool Bank::isUnlocked() {
    std::lock_guard lock(m_mutex);
    return isUnlockedLocked();
}

void Bank::lock() {
    std::lock_guard lock(m_mutex);
    m_unlocked = false;
}

std::vector<int> Bank::commands() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void Bank::setOutOfMapException(std::uint8_t code) {
    std::lock_guard lock(m_mutex);
    m_outOfMapException = code;
}

void Bank::setClock(const QDateTime& moment) {
    std::lock_guard lock(m_mutex);
    m_clockBase = moment;
    m_clockSetAt = Clock::now();
}

QDateTime Bank::clock() const {
    std::lock_guard lock(m_mutex);
    return clockLocked();
}

void Bank::freezeSignals(double seconds) {
    std::lock_guard lock(m_mutex);
    m_frozen = true;
    m_frozenSeconds = seconds;
}

void Bank::unfreezeSignals() {
    std::lock_guard lock(m_mutex);
    m_frozen = false;
}

void Bank::setFaultRecord(int index, const HistoryRecord& record) {
    std::lock_guard lock(m_mutex);
    // Indexes outside 0..2 are ignored; faultRecord gives a zeroed record for them.
    if (index >= 0 && index < 3)
        m_faults[index] = record;
}

HistoryRecord Bank::faultRecord(int index) const {
    std::lock_guard lock(m_mutex);
    return index >= 0 && index < 3 ? m_faults[index] : HistoryRecord{};
}

// A pure function of the number. The code is in 1..50, the level alternates, the hour is 0..23,
// the minute 0..59, the month 1..12 and the day 1..28. Number 5 gives code 36, level 1, time 105,
// date 616.
HistoryRecord Bank::GeneratedEvent(int number) {
    HistoryRecord r;
    r.code = static_cast<std::uint16_t>(1 + (number * 7) % 50);
    r.level = static_cast<std::uint16_t>(number % 2);
    r.time = static_cast<std::uint16_t>(((number * 5) % 24) * 100 + (number * 13) % 60);
    r.date = static_cast<std::uint16_t>((1 + number % 12) * 100 + 1 + (number * 3) % 28);
    return r;
}

void Bank::fillEvents(int count, int present) {
    std::lock_guard lock(m_mutex);
    // The store is emptied first, so events from earlier fills never survive.
    for (int n = 1; n <= kEventCapacity; ++n)
        m_events[n] = HistoryRecord{m_emptyCode, 0, 0, 0};
    // A present number outside 0..kEventCapacity counts as 0 and leaves the store empty.
    m_present = present >= 0 && present <= kEventCapacity ? present : 0;
    if (m_present == 0)
        return;
    count = std::clamp(count, 0, kEventCapacity);
    for (int i = 0; i < count; ++i) {
        // Walks back from the present number and wraps. Present 2 with count 3 fills 2, 1 and
        // kEventCapacity.
        const int n = WrapEvent(m_present - i);
        m_events[n] = GeneratedEvent(n);
    }
}

void Bank::setEvent(int number, const HistoryRecord& record) {
    std::lock_guard lock(m_mutex);
    if (number >= 1 && number <= kEventCapacity)
        m_events[number] = record;
}

HistoryRecord Bank::event(int number) const {
    std::lock_guard lock(m_mutex);
    if (number >= 1 && number <= kEventCapacity)
        return m_events[number];
    return HistoryRecord{m_emptyCode, 0, 0, 0};
}

void Bank::setPresentEvent(int present) {
    std::lock_guard lock(m_mutex);
    // Stored without a range check, unlike in fillEvents.
    m_present = present;
}

int Bank::presentEvent() const {
    std::lock_guard lock(m_mutex);
    return m_present;
}

int Bank::selectedEvent() const {
    std::lock_guard lock(m_mutex);
    return m_selected;
}

void Bank::setEmptyEventCode(std::uint16_t code) {
    std::lock_guard lock(m_mutex);
    // Only records that look empty are relabelled: the old code with time and date 0. Generated
    // records always have a date of at least 101, so they are never touched.
    for (int n = 1; n <= kEventCapacity; ++n)
        if (m_events[n].code == m_emptyCode && m_events[n].time == 0 && m_events[n].date == 0)
            m_events[n].code = code;
    m_emptyCode = code;
}

void Bank::setEventMisEcho(int times) {
    std::lock_guard lock(m_mutex);
    // A negative count makes every read wrong.
    m_misEcho = times;
}

} // namespace zen60sim
