#include "TrendRun.h"

#include "DeviceState.h"
#include "RowChecks.h"
#include "SignalScaling.h"
#include "TrendTime.h"
#include "ValueAccess.h"

#include <QDateTime>
#include <algorithm>

void BuildTrendChannels(TTrendChannels& channels,
                        const NumberedArray<int, TrendChannelCount>& nodes,
                        const NumberedArray<int, TrendChannelCount>& signalRows) {
    ApplyNodeReadPlan(PlanNodeReads(nodes, signalRows), channels, &TrendChannel::GroupChannel);
    for (TrendChannel& c : channels)
        c.Value = 0;
}

bool TrendChannelHasSignal(const TTrendChannels& channels, int n) {
    if (n < 1 || n > TrendChannelCount)
        return false;
    const TrendChannel& c = channels[n];
    return c.Active && ValidSignalIndex(TRowTable(SignalTable), c.Signal);
}

bool NoTrendSignals(const TTrendChannels& channels) {
    for (int n = 1; n <= TrendChannelCount; ++n)
        if (TrendChannelHasSignal(channels, n))
            return false;
    return true;
}

Fixed4 TrendChannelValue(const TTrendChannels& channels, int n) {
    if (n < 1 || n > TrendChannelCount)
        return 0;
    const TRowTable table(SignalTable);
    const TrendChannel& c = channels[n];
    if (!ValidSignalIndex(table, c.Signal))
        return 0;
    SetSignalValue(table, c.Signal, c.Value);
    return SignalValue(table, c.Signal, false);
}

bool ReadTrendChannel(TTrendChannels& channels, TrendCycleReads& reads, int k,
                      const TrendBlockReader& readBlocks) {
    if (k < 1 || k > TrendChannelCount)
        return false;
    SelectScalingSlot(SignalScaling, k);
    TrendChannel& c = channels[k];
    if (!c.Active || reads.IsRead(c.Node))
        return true;
    // The other channels of a group take their values from the group's first
    // channel's read: when that failed this cycle, theirs has failed too
    // (their values are last cycle's).
    if (c.GroupChannel != k)
        return false;
    if (!readBlocks || !readBlocks(static_cast<quint8>(c.Node), c.BlockMask))
        return false;
    reads.MarkRead(c.Node);
    const TRowTable table(SignalTable);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        TrendChannel& member = channels[n];
        if (member.GroupChannel == k && ValidSignalIndex(table, member.Signal))
            member.Value = SignalValue(table, member.Signal, false);
    }
    return true;
}

void ApplyTriggerTest(TrendPassState& pass, bool readsOk, Fixed4 value, bool singleShot) {
    if (!readsOk) {
        pass.Accepted = false;
        return;
    }
    const bool fires = TriggerOnFall ? value <= TriggerLevel : value >= TriggerLevel;
    if (!fires) {
        pass.Accepted = false;
        pass.TriggerMark = false;
        TrendContinuous = 0;
        return;
    }
    TriggerArmed = singleShot ? 0 : 1;
    pass.TriggerMark = true;
}

void ApplyLongTermWindow(TrendPassState& pass, bool enabled, TDateTime now, TDateTime start,
                         TDateTime stop) {
    if (!enabled || (now >= start && now < stop))
        return;
    pass.Accepted = false;
    pass.TriggerMark = false;
    TrendContinuous = 0;
}

Fixed4 TrendPercent(Fixed4 value, Fixed4 maximum, Fixed4 minimum) {
    if (minimum == -maximum) {
        if (maximum == 0)
            return 0;
        return IntToFixed4(DivRoundHalfEven(100 * value, maximum));
    }
    if (maximum == minimum)
        return 0;
    return DivRoundHalfEven(100 * value * Fixed4One, maximum - minimum);
}

bool CountRecordCycle() {
    ++SampleCounter;
    if (SampleCounter < std::max<quint16>(SampleDivisor, 1))
        return false;
    SampleCounter = 0;
    return true;
}

// ---------------------------------------------------------------- the loop

TDateTime TrendRecordingLoop::now() const {
    return m_hooks.now ? m_hooks.now() : ToTrendDateTime(QDateTime::currentDateTime());
}

void TrendRecordingLoop::begin() {
    if (m_bracketOpen)
        return;
    m_bracketOpen = true;
    if (m_hooks.beginUpdate)
        m_hooks.beginUpdate();
}

void TrendRecordingLoop::end() {
    if (!m_bracketOpen)
        return;
    m_bracketOpen = false;
    if (m_hooks.endUpdate)
        m_hooks.endUpdate();
}

// The trigger test reads every channel that has a signal; false at the first
// failed read (or when the stop flag cut a read short).
bool TrendRecordingLoop::triggerReads() {
    for (int n = 1; n <= TrendChannelCount; ++n) {
        if (!TrendChannelHasSignal(TrendChannels, n))
            continue;
        if (!ReadTrendChannel(TrendChannels, m_reads, n, m_hooks.readBlocks))
            return false;
        if (gone() || TrendStopRequested)
            return false;
    }
    return true;
}

// One pass, in order: messages; acceptance (trigger, long-term window); at
// channel 1 a new chart point inside the cycle's bracket; channel k's read and
// plot; the sample (and, at channel 6, the record); at channel 6 the bracket
// closes; the stop flag.
//
// A failed read skips only what it would have produced: the channel is not
// plotted, the pass is not stored, and a cycle with a failed read writes no
// record; the rest of the pass, the bracket's end among it, runs as always.
// An accepted pass in a cycle that has no chart point yet (channel 1 was
// rejected by the trigger) starts the cycle's point, so it never draws over
// the previous cycle's point.
TrendRunResult TrendRecordingLoop::Run() {
    TrendRunResult result;
    m_reads.BeginCycle();
    m_pointThisCycle = false;
    m_cycleFailed = false;
    int k = 1;
    for (;;) {
        result.channel = k;
        if (m_hooks.processMessages)
            m_hooks.processMessages();
        if (gone()) {
            result.end = TrendRunEnd::WindowGone;
            return result;
        }
        if (TrendStopRequested) {
            end();
            result.end = TrendRunEnd::AtPassEnd;
            return result;
        }
        if (k == 1) {
            m_reads.BeginCycle();
            m_pointThisCycle = false;
            m_cycleFailed = false;
        }
        TrendPassState pass;
        if (TriggerArmed && KeypadState == 1) {
            const bool readsOk = triggerReads();
            if (gone()) {
                result.end = TrendRunEnd::WindowGone;
                return result;
            }
            const Fixed4 value = readsOk ? TrendChannelValue(TrendChannels, TriggerChannel) : 0;
            ApplyTriggerTest(pass, readsOk, value, m_hooks.singleShot && m_hooks.singleShot());
        }
        if (m_hooks.outsideLongTermWindow && m_hooks.outsideLongTermWindow(now())) {
            pass.Accepted = false;
            pass.TriggerMark = false;
            TrendContinuous = 0;
        }
        SampleAccepted = pass.Accepted ? 1 : 0;

        bool repeat = false;
        if (KeypadState == 1 && SampleAccepted && (k == 1 || !m_pointThisCycle)) {
            begin();
            ChartPointIndex = m_hooks.addChartPoint ? m_hooks.addChartPoint() : 0;
            if (ChartPointIndex >= TrendChartPointLimit) {
                if (m_hooks.clearChart)
                    m_hooks.clearChart();
                ChartPointIndex = m_hooks.addChartPoint ? m_hooks.addChartPoint() : 0;
                SampleCounter = 0;
            }
            m_pointThisCycle = true;
        }

        bool readOk = true;
        if (SampleAccepted) {
            if (!TrendChannelHasSignal(TrendChannels, k)) {
                CurrentSample[k] = 0;
            } else if (KeypadState != 1) {
                repeat = true; // read nothing; the channel comes again
                readOk = false;
            } else {
                readOk = ReadTrendChannel(TrendChannels, m_reads, k, m_hooks.readBlocks);
                if (gone()) {
                    result.end = TrendRunEnd::WindowGone;
                    return result;
                }
                if (readOk) {
                    if (TrendStopRequested) {
                        end();
                        result.end = TrendRunEnd::AfterRead;
                        return result;
                    }
                    const Fixed4 value = TrendChannelValue(TrendChannels, k);
                    CurrentSample[k] = value;
                    if (m_hooks.plot)
                        m_hooks.plot(k, value);
                    if (gone()) {
                        result.end = TrendRunEnd::WindowGone;
                        return result;
                    }
                } else {
                    m_cycleFailed = true;
                    if (m_hooks.isOnline && !m_hooks.isOnline()) {
                        if (m_hooks.communicationLost)
                            m_hooks.communicationLost();
                        TrendStopRequested = true;
                        if (gone()) {
                            result.end = TrendRunEnd::WindowGone;
                            return result;
                        }
                    }
                }
            }
        }

        // A repeated channel 1 ends the cycle as channel 6 would.
        const bool cycleEnd = k == TrendChannelCount || (repeat && k == 1);
        if (cycleEnd && ChartPointIndex >= TrendChartPointLimit)
            ChartPointIndex = 0;
        if (SampleAccepted && readOk) {
            if (m_hooks.storeSample)
                m_hooks.storeSample(CurrentSample, now());
            if (RecordingOn && k == TrendChannelCount && !m_cycleFailed && CountRecordCycle() &&
                m_hooks.writeRecord)
                m_hooks.writeRecord(CurrentSample, pass.TriggerMark);
        }
        if (cycleEnd) {
            end();
            if (m_hooks.cycleDone)
                m_hooks.cycleDone();
            if (gone()) {
                result.end = TrendRunEnd::WindowGone;
                return result;
            }
            ++result.cycles;
        }
        if (TrendStopRequested) {
            end();
            result.end = TrendRunEnd::AtPassEnd;
            return result;
        }
        if (cycleEnd)
            k = 1;
        else if (!repeat)
            ++k;
    }
}
