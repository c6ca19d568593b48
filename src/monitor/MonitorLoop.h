#pragma once
// The monitor panel's polling loop without its window: one meter a pass, its
// node's blocks read through the acquisition (once a cycle per node), the
// meter drawn after a good read, and a short wait after a cycle that made no
// request. The loop reaches the panel only through hooks, so it runs and is
// tested without a window; the panel fills the hooks.

#include "MonitorMeters.h"

#include <functional>

struct MonitorLoopHooks {
    // Handles pending window messages (Stop, Close and the other handlers).
    std::function<void()> processMessages;
    // False once the window that runs the loop is gone: the loop returns at
    // once and calls no other hook.
    std::function<bool()> alive;
    // At the start of every pass: the meters' unit texts.
    std::function<void()> showUnits;
    // Draws meter n (1..4) with the present value of its signal row.
    std::function<void(int n, int signal)> draw;
    // The link is still there (online, and the line or connection open).
    std::function<bool()> linkUp;
    // "Communication has been lost."
    std::function<void()> communicationLost;
    // After the last meter of a cycle, or a pass that stopped the loop: the
    // meters read in the cycle are shown together.
    std::function<void()> cycleDone;
    // A read failed while the link is still there (the device did not
    // answer, or answered wrongly) and the user did not stop the loop.
    std::function<void()> readFailed;
    // At the end of every pass: the keypad follows the loop.
    std::function<void()> passDone;
};

enum class MonitorLoopEnd {
    Stopped,    // the stop flag was seen as the pass began
    AtPassEnd,  // the stop flag was seen at the end of a pass (a failed read sets it)
    WindowGone, // the window was closed for good under the loop
};

class MonitorPollingLoop {
public:
    MonitorPollingLoop(TMonitorAcquisition& acquisition, MonitorLoopHooks hooks)
        : m_acquisition(acquisition), m_hooks(std::move(hooks)) {}

    // Runs passes until MonitorStopRequested is set. A meter whose signal is
    // not read from the device is skipped, and nothing is read while the
    // keypad holds the link (KeypadState not 1). A failed read stops the
    // loop, with the lost-link message when the link is gone and the
    // read-failure report when it is still there.
    MonitorLoopEnd Run();

private:
    bool gone() const { return m_hooks.alive && !m_hooks.alive(); }

    TMonitorAcquisition& m_acquisition;
    MonitorLoopHooks m_hooks;
};
