#pragma once
// A clock for the serial line's silence that moves only when the line sleeps
// on it or a test moves it: every silence the transport asks for is recorded
// in microseconds, exactly as computed, however busy the machine is.

#include "WuvoModbusSerialTransport.h"

#include <vector>

class FakeLineClock {
public:
    FakeLineClock() = default;
    // The clock handed out refers to this object.
    FakeLineClock(const FakeLineClock&) = delete;
    FakeLineClock& operator=(const FakeLineClock&) = delete;

    TSerialLineClock Clock() {
        return {[this] { return m_now; },
                [this](qint64 microseconds) {
                    m_sleeps.push_back(microseconds);
                    Advance(microseconds);
                }};
    }
    // Lets time pass on the line without a sleep (the line was quiet).
    void Advance(qint64 microseconds) { m_now += microseconds * 1000; }
    const std::vector<qint64>& Sleeps() const { return m_sleeps; }

private:
    qint64 m_now = 1000000000; // any time: only differences count
    std::vector<qint64> m_sleeps;
};
