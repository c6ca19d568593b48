#pragma once
// What the live loops of the monitor panel, the status window and the trend
// recorder share. Each loop runs on the window thread inside its own Start
// handler; every other handler (Stop, Close, Scan, ...) runs nested in the
// loop's event handling and only sets the loop's stop flag, a plain bool that
// every read and wait of the loop takes as its cancel flag.
//
// Start checks once, before anything else happens, that the program is
// online and, on a network of several devices, that the network was
// scanned. While the loop runs, LiveRun holds BusyCounter (so the heartbeat
// keeps off the link), marks the window's run state as running, and watches
// the window: a close asked for meanwhile is remembered and carried out by
// Start once the loop has returned, and a window gone for good under the
// loop ends it at once without touching the window again. Every message box
// may outlive the window that showed it, so the end of a run looks for
// itself whether the window is still there.

#include "LinkState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// Offline: shows offlineText (OK only) and gives false.
bool LiveRunOnline(const QString& offlineText);
// On a network of several devices without a scan (or, for a loop that reads
// one chosen node, without one chosen): shows scanFirstText and gives false.
bool LiveRunNetworkReady(const QString& scanFirstText, bool nodeChosen = true);
// Whether the link in use serves several devices.
bool LiveRunMultiDrop();

// What a window keeps about its live loop between runs.
class LiveRunState {
public:
    bool Running() const { return m_running; }
    // A close asked for while the loop runs is remembered for the loop's end
    // (true: the caller closes nothing now); otherwise false.
    bool DeferClose() {
        if (m_running)
            m_closePending = true;
        return m_running;
    }
    bool ClosePending() const { return m_closePending; }

private:
    friend class LiveRun;
    bool m_running = false;
    bool m_closePending = false;
};

// Held by Start for the lifetime of its loop.
class LiveRun {
public:
    LiveRun(QObject* window, LiveRunState& state);
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // The window was destroyed under the loop: nothing of it may be touched.
    bool WindowGone() const { return m_window.isNull(); }
    // The loop (or the setup before it) has returned. Unless the window is
    // gone, its state says so again and restore puts the window back to rest
    // (a message it shows may outlive the window too); then a close asked for
    // during the run is carried out through close. True when the window is
    // still there and open: only then may the caller touch it again.
    bool End(const std::function<void()>& restore = {}, const std::function<void()>& close = {});

private:
    TBusyHold m_hold;
    QPointer<QObject> m_window;
    LiveRunState& m_state;
};
