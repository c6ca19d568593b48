#include "MonitorLoop.h"

#include "DeviceState.h"
#include "MonitorState.h"
#include "RowChecks.h"
#include "WuvoShared.h"

MonitorLoopEnd MonitorPollingLoop::Run() {
    const TRowTable table(SignalTable);
    for (;;) {
        if (m_hooks.processMessages)
            m_hooks.processMessages();
        if (gone())
            return MonitorLoopEnd::WindowGone;
        if (m_hooks.showUnits)
            m_hooks.showUnits();
        const int step = m_acquisition.Advance();
        if (MonitorStopRequested)
            return MonitorLoopEnd::Stopped;
        const int signal = m_acquisition.Meter(step).Signal;
        if (!IsPlainSignal(table, signal)) {
            if (KeypadState == 1) {
                const bool read = m_acquisition.ReadMeter(step, &MonitorStopRequested);
                if (gone())
                    return MonitorLoopEnd::WindowGone;
                if (read) {
                    if (m_hooks.draw)
                        m_hooks.draw(step, signal);
                    if (gone())
                        return MonitorLoopEnd::WindowGone;
                } else {
                    // Offline by now, or the link itself gone (the line or
                    // connection closed): the user is told why it stopped.
                    // Still online, a read the user did not cancel failed:
                    // that is said too, so the meters never just stop.
                    if (!m_hooks.linkUp || !m_hooks.linkUp()) {
                        if (m_hooks.communicationLost)
                            m_hooks.communicationLost();
                    } else if (!MonitorStopRequested && m_hooks.readFailed) {
                        m_hooks.readFailed();
                    }
                    MonitorStopRequested = true;
                    if (gone())
                        return MonitorLoopEnd::WindowGone;
                }
            }
            // The keypad never holds the loop back (KeypadState stays 1).
        }
        if ((step == MonitorMeterCount || MonitorStopRequested) && m_hooks.cycleDone) {
            m_hooks.cycleDone();
            if (gone())
                return MonitorLoopEnd::WindowGone;
        }
        if (m_hooks.passDone)
            m_hooks.passDone();
        // A cycle with nothing to read waits a little, handling events, so an
        // idle panel does not keep the processor busy.
        if (!MonitorStopRequested && m_acquisition.CycleWasIdle()) {
            WaitMilliseconds(MonitorTiming.IdleCyclePause, &MonitorStopRequested);
            if (gone())
                return MonitorLoopEnd::WindowGone;
        }
        if (MonitorStopRequested)
            return MonitorLoopEnd::AtPassEnd;
    }
}
