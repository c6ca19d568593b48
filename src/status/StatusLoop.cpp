/*
 * Runs the status window's passes in a loop until the stop flag, a failed read or the loss of the
 * window ends it, and reaches the window only through the hooks. Each turn first handles pending
 * messages. When KeypadState is 1 it then checks the link, picks the node, reads one pass through
 * ReadStatusPass and shows the values after a good pass; otherwise it only waits PassWait. gone()
 * is checked again after each step that can close the window.
 */
#include "StatusLoop.h"

#include "DeviceState.h"
#include "StatusPass.h"
#include "WuvoShared.h"

StatusLoopEnd StatusPollingLoop::Run() {
    for (;;) {
        // Messages are handled first, so a Stop or Close clicked during the last pass is seen
        // before the next pass begins.
        if (m_hooks.processMessages)
            m_hooks.processMessages();
        if (gone())
            return StatusLoopEnd::WindowGone;
        if (StatusStopRequested)
            return StatusLoopEnd::Stopped;
        if (KeypadState == 1) {
            // A missing isOnline hook counts as online.
            if (m_hooks.isOnline && !m_hooks.isOnline()) {
                if (m_hooks.communicationLost)
                    m_hooks.communicationLost();
                // The loop does not return here. The turn still reaches passDone, showValues is
                // skipped because the flag is set, and the next turn returns Stopped at the flag
                // check.
                StatusStopRequested = true;
            } else {
                StatusNode = m_hooks.node ? m_hooks.node() : DeviceAddress;
                if (m_hooks.beforePass)
                    m_hooks.beforePass();
                // gone() is tested before reading, so a window closed by the node or beforePass
                // hook causes no device request.
                const bool read = !gone() && ReadStatusPass(StatusNode, [this](int step) {
                    if (m_hooks.progress)
                        m_hooks.progress(step);
                });
                if (gone())
                    return StatusLoopEnd::WindowGone;
                // A failure caused by the stop flag skips passFailed but still ends as ReadFailed,
                // not Stopped.
                if (!read) {
                    if (!StatusStopRequested && m_hooks.passFailed)
                        m_hooks.passFailed();
                    return StatusLoopEnd::ReadFailed;
                }
            }
            if (gone())
                return StatusLoopEnd::WindowGone;
            if (!StatusStopRequested && m_hooks.showValues)
                m_hooks.showValues();
        } else {
            // The keypad holds the link: turn without reading.
            WaitMilliseconds(StatusTiming.PassWait, &StatusStopRequested);
            if (gone())
                return StatusLoopEnd::WindowGone;
        }
        // passDone runs at the end of every turn, keypad waits included.
        if (m_hooks.passDone)
            m_hooks.passDone();
    }
}
