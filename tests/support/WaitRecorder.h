#pragma once
// Every wait the program asks WaitMilliseconds for while the recorder lives,
// in milliseconds and in order. The waits still take their time; what is
// recorded is what was asked, so a test can hold it to the exact figure on
// any machine, loaded or not.

#include "WaitSteps.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

class WaitRecorder {
public:
    WaitRecorder() : m_waits(std::make_shared<std::vector<quint16>>()) {
        m_previous = SetWaitObserver([waits = m_waits, this](quint16 milliseconds) {
            waits->push_back(milliseconds);
            if (m_previous)
                m_previous(milliseconds);
        });
    }
    ~WaitRecorder() { SetWaitObserver(std::move(m_previous)); }
    WaitRecorder(const WaitRecorder&) = delete;
    WaitRecorder& operator=(const WaitRecorder&) = delete;

    const std::vector<quint16>& Waits() const { return *m_waits; }
    // The waits other than those of the given length (a command delay that
    // comes before every request, say), in their order.
    std::vector<quint16> Without(quint16 milliseconds) const {
        std::vector<quint16> rest;
        std::copy_if(m_waits->begin(), m_waits->end(), std::back_inserter(rest),
                     [milliseconds](quint16 wait) { return wait != milliseconds; });
        return rest;
    }
    void Clear() { m_waits->clear(); }

private:
    std::shared_ptr<std::vector<quint16>> m_waits;
    TWaitObserver m_previous;
};
