#pragma once
// The monitor panel's unit state: its stop flag (also the cancel flag of
// every read of its loop), keypad trigger, the firmware its signal lists were
// filled for, the node remembered per list, the demo flag, and the timing of
// its loop. MonitorActive, which keeps the heartbeat off the link, is shared
// state (DeviceState.h).

#include "MonitorMeters.h"

#include <QtGlobal>

// Stop flag of the polling loop; the loop's reads take it as cancel flag.
extern bool MonitorStopRequested;
// The panel's keypad trigger (OperatorPanel.h), cleared at every stop.
extern bool MonitorPanelTrigger;
// FlashNumber the signal lists were last filled for; 1000 before the first.
extern quint16 MonitorCombosFirmware;
// Index of the device's own node in each node list (1..4), kept between
// showings.
extern NumberedArray<int, MonitorMeterCount> MonitorNodePreselect;
// The demo runs (status text).
extern quint8 MonitorDemoRunning;
// The meter (1..4) the next demo tick draws.
extern int MonitorDemoStep;
// A meter's set-up shows the selection dialog; cleared while a setup file's
// meter types are applied.
extern quint8 MeterSetupDialogOn;
// What the last monitor setup file read gave (index 1..4): the signal row of
// each meter (kept from an earlier read when the file names no signal) and
// each meter type (x 10000).
extern NumberedArray<int, MonitorMeterCount> MonitorFileSignals;
extern NumberedArray<qint64, MonitorMeterCount> MonitorFileMeterTypes;

// Waits of the loop, shortened by tests.
struct TMonitorTiming {
    // A cycle that made no request at all (no meter in use) waits this long
    // before the next one, so an idle loop keeps the window responsive
    // without spinning the processor.
    quint16 IdleCyclePause = 50;
};
extern TMonitorTiming MonitorTiming;

// The start values of the state above.
void InitializeMonitorState();
