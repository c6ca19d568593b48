#pragma once
// A byte pipe for the link's tests: records every frame written and answers
// each with scripted replies, split into the reads the test asks for.

#include "WuvoModbusTransport.h"

#include <QList>
#include <deque>
#include <functional>

struct FakeTransportState {
    QList<TWuvoBuffer> Written;
    // Replies, one per write, each as the chunks successive reads return.
    std::deque<QList<TWuvoBuffer>> Replies;
    // Input that is already waiting before the next write (stale bytes).
    TWuvoBuffer Waiting;
    bool OpenFails = false;
    bool WriteFails = false;
    bool Connected = false;
    int Opens = 0;
    int Closes = 0;
    int Reads = 0;
    int Resets = 0;
    // Called with the number of frames written so far, after each write.
    std::function<void(int)> OnWrite;
};

class FakeTransport : public TWuvoModbus_Transport {
public:
    explicit FakeTransport(FakeTransportState& state) : m_state(state) {}

    bool Open() override {
        ++m_state.Opens;
        m_state.Connected = !m_state.OpenFails;
        return m_state.Connected;
    }
    bool Close() override {
        ++m_state.Closes;
        m_state.Connected = false;
        return true;
    }
    bool IsConnected() const override { return m_state.Connected; }
    void DiscardInput() override {
        m_state.Waiting.clear();
        m_pending.clear();
    }
    bool Write(const TWuvoBuffer& frame) override {
        if (m_state.WriteFails)
            return false;
        m_state.Written.append(frame);
        if (!m_state.Waiting.isEmpty())
            m_pending.append(m_state.Waiting);
        if (!m_state.Replies.empty()) {
            m_pending.append(m_state.Replies.front());
            m_state.Replies.pop_front();
        }
        if (m_state.OnWrite)
            m_state.OnWrite(static_cast<int>(m_state.Written.size()));
        return true;
    }
    void Reset() override {
        ++m_state.Resets;
        m_pending.clear();
    }
    // Never waits: an empty script stands for a deadline that has passed.
    qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer) override {
        ++m_state.Reads;
        if (m_pending.isEmpty())
            return 0;
        TWuvoBuffer& chunk = m_pending.front();
        const qsizetype n = qMin(maxBytes, chunk.size());
        into.append(chunk.left(n));
        chunk.remove(0, n);
        if (chunk.isEmpty())
            m_pending.removeFirst();
        return n;
    }

private:
    FakeTransportState& m_state;
    QList<TWuvoBuffer> m_pending;
};
