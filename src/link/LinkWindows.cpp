/*
 * Tears down the link's global windows and the register link, emptying the link's hooks first so
 * that no callback reaches a freed window.
 */
#include "LinkWindows.h"

#include "ErrForm.h"
#include "NwT.h"
#include "RegisterLink.h"
#include "SerialSetup.h"
#include "StatusWin.h"
#include "WinV.h"
#include "WuvoUiHelper.h"

void FreeLinkWindows() {
    if (ProgramLink)
        ProgramLink->hooks = RegisterLinkHooks{};
    FreeInstance(NwT);
    FreeInstance(SerialSetup);
    FreeInstance(ErrForm);
    FreeInstance(StatusWin);
    FreeInstance(WinV);
    FreeInstance(ProgramLink);
}
