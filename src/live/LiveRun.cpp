/*
 * Checks that come before a live loop starts, and the guard that marks the loop running and ends
 * it, writing into the window's state only while the window is still there.
 */
#include "LiveRun.h"

#include "DeviceState.h"
#include "Messages.h"
#include "RegisterLink.h"

#include <utility>

bool LiveRunOnline(const QString& offlineText) {
    if (OnlineFlag)
        return true;
    ShowMessage(TMsgDlgType::mtConfirmation, offlineText, mbOK);
    return false;
}

bool LiveRunMultiDrop() {
    return ProgramLinkIsMultiDrop();
}

bool LiveRunNetworkReady(const QString& scanFirstText, bool nodeChosen) {
    if (!LiveRunMultiDrop() || (NetworkScanned && nodeChosen))
        return true;
    ShowMessage(TMsgDlgType::mtInformation, scanFirstText, mbOK);
    return false;
}

LiveRun::LiveRun(QObject* window, LiveRunState& state) : m_window(window), m_state(state) {
    m_state.m_running = true;
    // A close left over from an earlier run must not end this one.
    m_state.m_closePending = false;
}

LiveRun::~LiveRun() {
    // Covers a run left without End.
    if (!WindowGone())
        m_state.m_running = false;
}

bool LiveRun::End(const std::function<void()>& restore, const std::function<void()>& close) {
    if (WindowGone())
        return false;
    m_state.m_running = false;
    if (restore) {
        restore();
        if (WindowGone())
            return false;
    }
    // Reads and clears the remembered close in one step; after close the answer is false, so the
    // caller leaves the closing window alone.
    if (!std::exchange(m_state.m_closePending, false))
        return true;
    if (close)
        close();
    return false;
}
