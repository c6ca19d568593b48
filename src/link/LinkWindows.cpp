#include "LinkWindows.h"

#include "ErrForm.h"
#include "NwT.h"
#include "RegisterLink.h"
#include "SerialSetup.h"
#include "StatusWin.h"
#include "WinV.h"

namespace {
template <typename Window> void Free(Window*& window) {
    delete window;
    window = nullptr;
}
} // namespace

void FreeLinkWindows() {
    if (ProgramLink)
        ProgramLink->hooks = RegisterLinkHooks{};
    Free(NwT);
    Free(SerialSetup);
    Free(ErrForm);
    Free(StatusWin);
    Free(WinV);
    Free(ProgramLink);
}
