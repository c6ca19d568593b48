/*
 * Defines the monitor panel's shared globals with their start values. InitializeMonitorState sets
 * each back to those values, and MonitorTiming to its default.
 */
#include "MonitorState.h"

volatile bool MonitorStopRequested = false;
bool MonitorPanelTrigger = false;
quint16 MonitorCombosFirmware = 1000;
std::array<int, 5> MonitorNodePreselect{};
quint8 MonitorDemoRunning = 0;
TMonitorTiming MonitorTiming;

void InitializeMonitorState() {
    MonitorStopRequested = false;
    MonitorPanelTrigger = false;
    MonitorCombosFirmware = 1000;
    MonitorNodePreselect.fill(0);
    MonitorDemoRunning = 0;
    MonitorTiming = TMonitorTiming{};
}
