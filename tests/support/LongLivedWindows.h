#pragma once
// One guard for the long-lived link windows a test creates (the
// communication setup, "Error Detected", the transfer window, "Scan Results",
// the network choice) and the program's register link: when it goes, the
// windows' answer hooks are emptied and every window and the link are freed
// and their global instances set back to null, so nothing a test created
// outlives it. Header only: each test program links the link library itself.

#include "ErrForm.h"
#include "LinkWindows.h"
#include "NetwScan.h"
#include "NwT.h"
#include "RegisterLink.h"
#include "WinV.h"

class LongLivedWindowsGuard {
public:
    LongLivedWindowsGuard() : m_oldTiming(RegisterLink::Timing) {}
    ~LongLivedWindowsGuard() { release(); }
    LongLivedWindowsGuard(const LongLivedWindowsGuard&) = delete;
    LongLivedWindowsGuard& operator=(const LongLivedWindowsGuard&) = delete;

    // Frees now (a test that must see the link closed before it ends).
    void release() {
        TErrForm::SetAnswerHook({});
        TWinV::SetAnswerHook({});
        TNwT::SetAnswerHook({});
        TNetwScan::SetAnswerHook({});
        FreeLinkWindows();
        RegisterLink::Timing = m_oldTiming;
    }

private:
    RegisterLinkTiming m_oldTiming;
};
