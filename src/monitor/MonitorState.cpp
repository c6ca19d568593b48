/*
 * Defines the monitor panel's shared globals with their start values. InitializeMonitorState
 * writes the same values back, so a reset leaves the same state as a fresh start.
 */
#include "MonitorState.h"

bool MonitorStopRequested = false;
bool MonitorPanelTrigger = false;
quint16 MonitorCombosFirmware = 1000;
NumberedArray<int, MonitorMeterCount> MonitorNodePreselect{};
quint8 MonitorDemoRunning = 0;
int MonitorDemoStep = 1;
quint8 MeterSetupDialogOn = 1;
NumberedArray<int, MonitorMeterCount> MonitorFileSignals{};
NumberedArray<qint64, MonitorMeterCount> MonitorFileMeterTypes{};
TMonitorTiming MonitorTiming;

void InitializeMonitorState() {
    MonitorStopRequested = false;
    MonitorPanelTrigger = false;
    MonitorCombosFirmware = 1000;
    MonitorNodePreselect.fill(0);
    MonitorDemoRunning = 0;
    MonitorDemoStep = 1;
    MeterSetupDialogOn = 1;
    MonitorFileSignals.fill(0);
    MonitorFileMeterTypes.fill(0);
    // Assigning a default-constructed TMonitorTiming sets IdleCyclePause back to 50.
    MonitorTiming = TMonitorTiming{};
}
