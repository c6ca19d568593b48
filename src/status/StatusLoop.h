#pragma once
// The status window's polling loop without its window: pass after pass, the
// device reads of one node (StatusPass.h) and the values shown, until the
// stop flag is set. While the keypad holds the link (KeypadState not 1) a
// pass reads nothing and only waits. The loop reaches the window only
// through hooks, so it runs and is tested without a window; the window fills
// the hooks.

#include <QtGlobal>
#include <functional>

struct StatusLoopHooks {
    // Handles pending window messages (Stop, Close and the other handlers).
    std::function<void()> processMessages;
    // False once the window that runs the loop is gone: the loop returns at
    // once and calls no other hook.
    std::function<bool()> alive;
    // The node a pass reads (StatusNode is set to it); DeviceAddress without.
    std::function<quint16()> node;
    // Before a pass's reads (the event history when asked for; the progress
    // bar back to its start).
    std::function<void()> beforePass;
    // After each step of a pass's reads (1..StatusPassSteps).
    std::function<void(int step)> progress;
    std::function<bool()> isOnline;
    // Offline at a pass's start: "Communication has been lost." and the stop
    // flag set.
    std::function<void()> communicationLost;
    // A read failed without a stop asked for: the window says so.
    std::function<void()> passFailed;
    // After a good pass while no stop is asked for: the values shown.
    std::function<void()> showValues;
    // At the end of every pass: the keypad follows the loop.
    std::function<void()> passDone;
};

enum class StatusLoopEnd {
    Stopped,    // the stop flag was seen as a pass began
    ReadFailed, // a pass's read failed (the stop flag, when set, failed it)
    WindowGone, // the window was closed for good under the loop
};

class StatusPollingLoop {
public:
    explicit StatusPollingLoop(StatusLoopHooks hooks) : m_hooks(std::move(hooks)) {}

    // Runs passes until StatusStopRequested is set or a read fails.
    StatusLoopEnd Run();

private:
    bool gone() const { return m_hooks.alive && !m_hooks.alive(); }

    StatusLoopHooks m_hooks;
};
