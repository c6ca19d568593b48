#pragma once
// A transport of the link wrapped so that a test sees, for every frame
// written, the reply deadline the link handed over and sound times around it,
// all on the monotonic clock QDeadlineTimer counts in (nanoseconds):
// - a write is stamped before it starts and after it returns;
// - a read that brought bytes is stamped when it returned with them, so the
//   stamp is never earlier than the input arrived.
// The link makes the reply's deadline after the write returned and before the
// first read, so the response time-out it asked for lies between
// deadline - first read call and deadline - write end, whatever the load.

#include "WuvoModbusTransport.h"

#include <QDeadlineTimer>

#include <memory>
#include <vector>

struct TransportExchange {
    qint64 writeStart = 0;
    qint64 writeEnd = 0;
    qint64 firstReadCall = -1;        // -1: no read after this write
    std::vector<qint64> deadlines;    // of every read of this exchange
    std::vector<qint64> inputReturns; // reads that brought bytes, on return

    // The bounds of the response time-out in milliseconds (see above).
    double TimeoutAtLeast() const {
        return deadlines.empty() ? -1 : double(deadlines.front() - firstReadCall) / 1e6;
    }
    double TimeoutAtMost() const {
        return deadlines.empty() ? -1 : double(deadlines.front() - writeEnd) / 1e6;
    }
};

struct TransportRecord {
    std::vector<TransportExchange> exchanges;
    static qint64 Now() { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); }
    void Clear() { exchanges.clear(); }
};

class RecordingTransport : public TWuvoModbus_Transport {
public:
    RecordingTransport(std::unique_ptr<TWuvoModbus_Transport> inner, TransportRecord& record)
        : m_inner(std::move(inner)), m_record(record) {}
    bool Open() override { return m_inner->Open(); }
    bool Close() override { return m_inner->Close(); }
    bool IsConnected() const override { return m_inner->IsConnected(); }
    void DiscardInput() override { m_inner->DiscardInput(); }
    bool Write(const TWuvoBuffer& frame) override {
        TransportExchange exchange;
        exchange.writeStart = TransportRecord::Now();
        const bool written = m_inner->Write(frame);
        exchange.writeEnd = TransportRecord::Now();
        m_record.exchanges.push_back(exchange);
        return written;
    }
    qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer deadline) override {
        const qint64 called = TransportRecord::Now();
        const qsizetype n = m_inner->Read(into, maxBytes, deadline);
        const qint64 returned = TransportRecord::Now();
        if (!m_record.exchanges.empty()) {
            TransportExchange& exchange = m_record.exchanges.back();
            if (exchange.firstReadCall < 0)
                exchange.firstReadCall = called;
            exchange.deadlines.push_back(deadline.deadlineNSecs());
            if (n > 0)
                exchange.inputReturns.push_back(returned);
        }
        return n;
    }
    void Reset() override { m_inner->Reset(); }

private:
    std::unique_ptr<TWuvoModbus_Transport> m_inner;
    TransportRecord& m_record;
};
