#pragma once
// Every wait the program asks WaitMilliseconds for while the recorder lives,
// in milliseconds and in order. The waits still take their time; what is
// recorded is what was asked, so a test can hold it to the exact figure on
// any machine, loaded or not.

#include "WaitSteps.h"

#include <QtGlobal>

#include <vector>

class WaitRecorder {
public:
    WaitRecorder() {
        m_previous = SetWaitObserver([this](quint16 milliseconds) {
            m_waits.push_back(milliseconds);
            if (m_previous)
                m_previous(milliseconds);
        });
    }
    ~WaitRecorder() { SetWaitObserver(std::move(m_previous)); }
    WaitRecorder(const WaitRecorder&) = delete;
    WaitRecorder& operator=(const WaitRecorder&) = delete;

    const std::vector<quint16>& Waits() const { return m_waits; }

private:
    std::vector<quint16> m_waits;
    TWaitObserver m_previous;
};
