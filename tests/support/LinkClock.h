#pragma once
// When the link hands each request to its transport and when each reply has
// come, on the program's own monotonic clock. The link's send event fires
// right after a frame was written, before the reply's deadline starts; its
// receive event right after a reply's last byte was taken, before any wait
// that follows it. So a specified wait shows here as a lower bound on the gap
// between two of these times whatever the machine's load, which is not true of
// the times a peer stamps on arrival (one late stamp makes the next gap short).

#include "WuvoModbus.h"

#include <QElapsedTimer>
#include <memory>
#include <vector>

class LinkClock {
public:
    explicit LinkClock(TWuvoModbus& link) : m_link(link), m_times(std::make_shared<Times>()) {
        m_times->clock.start();
        link.m_evtSend = [times = m_times](const TWuvoBuffer&) {
            times->sends.push_back(times->now());
        };
        link.m_evtReceive = [times = m_times](const TWuvoBuffer&) {
            times->receives.push_back(times->now());
        };
    }
    ~LinkClock() {
        m_link.m_evtSend = nullptr;
        m_link.m_evtReceive = nullptr;
    }
    LinkClock(const LinkClock&) = delete;
    LinkClock& operator=(const LinkClock&) = delete;

    // Milliseconds since the clock started, one per request sent (attempts
    // included) and one per reply taken, in their order.
    const std::vector<double>& Sends() const { return m_times->sends; }
    const std::vector<double>& Receives() const { return m_times->receives; }
    double Now() const { return m_times->now(); }
    // Forgets what was recorded (as a simulator's log is cleared).
    void Clear() {
        m_times->sends.clear();
        m_times->receives.clear();
    }

private:
    struct Times {
        QElapsedTimer clock;
        std::vector<double> sends;
        std::vector<double> receives;
        double now() const { return double(clock.nsecsElapsed()) / 1e6; }
    };

    TWuvoModbus& m_link;
    std::shared_ptr<Times> m_times;
};
