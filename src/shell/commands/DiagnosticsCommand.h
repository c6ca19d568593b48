#pragma once
// The main window's "Diagnostics" command (and the network bar's
// "NNN: Diagnostics" entry, which triggers it): the status window, shown
// modally, live when the program is online and for its demo when offline.

class TMainForm;

// Enables the command, connects it to the status window and gives that
// window what it asks of the main window (network scan, help, file choice).
void ConnectStatFault(TMainForm& form);

// DemoMode := not OnlineFlag, then the status window modally.
void DiagnosticsClick();
