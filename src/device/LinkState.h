#pragma once
// The state of the link to the device: the address spoken to, online or not,
// the nodes of a scanned network, the count that keeps the heartbeat away
// while a command or window talks to the device, and the activity flags of
// the live windows. Reset by InitializeDeviceData (DeviceState.h).

#include "VarDrive.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <atomic>

inline constexpr int MaxNetworkNodes = 254;

// ---------------------------------------------------------------- link state

extern quint16 DeviceAddress;
extern quint8 OnlineFlag;
extern std::array<STAT_REC, MaxNetworkNodes + 1> NetworkNodes; // 1..254
extern quint8 NetworkScanned;
extern quint8 NetworkScanCancel;
extern int MaxScanNodes;
extern std::atomic<int> BusyCounter;
// The firmware revision and model name the last probe of the device reported.
extern quint16 ProbedRevision;
extern QString ProbedModelName;

// Holds one count of BusyCounter for its lifetime, so every way out of a
// command or window that talks to the device releases the link.
class TBusyHold {
public:
    TBusyHold() { ++BusyCounter; }
    ~TBusyHold() { --BusyCounter; }
    TBusyHold(const TBusyHold&) = delete;
    TBusyHold& operator=(const TBusyHold&) = delete;
};

// ---------------------------------------------------------------- activity

extern quint8 FormsCreated;
extern quint8 DemoMode;
extern quint8 TrendDemoMode;
extern quint8 MonitorActive;
extern quint8 StatusActive;
extern quint8 TrendActive;
extern quint8 HeartbeatRunning;
extern int KeypadState;
extern quint8 StartupConnectDone;
extern qint16 TrendSampleDivisor;
extern int SelectedParameterRow;
extern quint8 MainViewMode;
