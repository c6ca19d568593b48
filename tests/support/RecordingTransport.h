#pragma once
// A transport of the link wrapped so that a test sees, for every frame
// written, the reply deadline the link handed over and sound times around it,
// all on the monotonic clock QDeadlineTimer counts in (nanoseconds):
// - a write is stamped when it returned (after the frame went out);
// - a read that brought bytes is stamped when it was called (never later
//   than the transport took the input).
// The link makes the reply's deadline after the write returned and before the
// first read, so the response time-out it asked for lies between
// deadline - first read call and deadline - write end, whatever the load.
//
// A read call stamped long before its bytes arrived says little about when
// they came. Given a slice, every read of the link is made of reads of at
// most that length, each stamped at its call; the one that brought the bytes
// was called at most a slice before they arrived, and still no later than the
// transport took them.

#include "WuvoModbusTransport.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

struct TransportExchange {
    qint64 writeEnd = 0;
    qint64 firstReadCall = -1;      // -1: no read after this write
    std::vector<qint64> deadlines;  // of every read of this exchange
    std::vector<qint64> inputCalls; // reads that brought bytes, on call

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

// Each of the attempts recorded gave its reply the response time-out, with
// one deadline for all its reads.
inline void ExpectResponseTimeoutOfEachAttempt(const TransportRecord& record, std::size_t attempts,
                                               double timeoutMs) {
    ASSERT_EQ(record.exchanges.size(), attempts);
    for (std::size_t i = 0; i < attempts; ++i) {
        SCOPED_TRACE(testing::Message() << "attempt " << i + 1);
        const TransportExchange& exchange = record.exchanges[i];
        ASSERT_FALSE(exchange.deadlines.empty());
        EXPECT_LE(exchange.TimeoutAtLeast(), timeoutMs);
        EXPECT_GE(exchange.TimeoutAtMost(), timeoutMs);
        for (const qint64 deadline : exchange.deadlines)
            EXPECT_EQ(deadline, exchange.deadlines.front());
    }
}

class RecordingTransport : public TWuvoModbus_Transport {
public:
    // slice: the longest read handed to the inner transport; zero passes
    // each read on whole.
    RecordingTransport(std::unique_ptr<TWuvoModbus_Transport> inner, TransportRecord& record,
                       std::chrono::milliseconds slice = std::chrono::milliseconds(0))
        : m_inner(std::move(inner)), m_record(record), m_slice(slice) {}
    bool Open() override { return m_inner->Open(); }
    bool Close() override { return m_inner->Close(); }
    bool IsConnected() const override { return m_inner->IsConnected(); }
    void DiscardInput() override { m_inner->DiscardInput(); }
    bool Write(const TWuvoBuffer& frame) override {
        TransportExchange exchange;
        const bool written = m_inner->Write(frame);
        exchange.writeEnd = TransportRecord::Now();
        m_record.exchanges.push_back(exchange);
        return written;
    }
    qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer deadline) override {
        TransportExchange* exchange =
            m_record.exchanges.empty() ? nullptr : &m_record.exchanges.back();
        if (exchange) {
            if (exchange->firstReadCall < 0)
                exchange->firstReadCall = TransportRecord::Now();
            exchange->deadlines.push_back(deadline.deadlineNSecs());
        }
        for (;;) {
            QDeadlineTimer part = deadline;
            if (m_slice.count() > 0) {
                const QDeadlineTimer slice(m_slice, Qt::PreciseTimer);
                if (slice.deadlineNSecs() < deadline.deadlineNSecs())
                    part = slice;
            }
            const qint64 called = TransportRecord::Now();
            const qsizetype n = m_inner->Read(into, maxBytes, part);
            if (n > 0 && exchange)
                exchange->inputCalls.push_back(called);
            if (n != 0 || part.deadlineNSecs() == deadline.deadlineNSecs() || deadline.hasExpired())
                return n;
        }
    }
    void Reset() override { m_inner->Reset(); }

private:
    std::unique_ptr<TWuvoModbus_Transport> m_inner;
    TransportRecord& m_record;
    std::chrono::milliseconds m_slice;
};
