#pragma once
// The main window's "Monitor Panel" command: offline it opens the panel for
// its demo, online for real-time monitoring; the panel is shown modally.

class TMainForm;

// Sets DemoMode from the link state and shows the monitor panel modally.
void MonitorPanelClick();
// Enables the command (which the network bar's "Go!" also triggers), binds it
// to MonitorPanelClick and gives the panel the main window's help and network
// scan. Nothing happens when the panel was not created.
void ConnectMonitorPanel(TMainForm& form);
