#pragma once
// The main window's "Basic Startup Wizard" command (also run when the
// start-up question "Open the KX-ZEN60 Quick setup?" is answered Yes): the
// wizard is shown for the firmware and node it will work on. Offline the
// user first confirms and picks the firmware; online on a multi-drop link
// the user picks the node. Afterwards the grid and the status strip show
// what the wizard changed.

#include <QString>

class TMainForm;

inline const QString QuickSetupFirmwareText =
    QStringLiteral("Please select KX-ZEN60 Firmware Version in the next screen to configure the "
                   "basic start-up wizard.");

// The command's steps; nothing happens when the wizard was not created.
void QuickClick(TMainForm& form);
// Enables the command and binds it, and the start-up question's Yes, to
// QuickClick.
void ConnectQuickSetup(TMainForm& form);
