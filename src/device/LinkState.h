#pragma once
// The state of the link to the device: the address spoken to, online or not,
// the nodes of a scanned network, the count that keeps the heartbeat away
// while a command or window talks to the device, and the activity flags of
// the live windows. The values the start-up reset sets start as their record
// below says, the one place of their start values; InitializeDeviceData
// (DeviceState.h) resets them by assigning a fresh record.

#include "NumberedArray.h"
#include "VarDrive.h"

#include <QString>
#include <QtGlobal>
#include <atomic>

inline constexpr int MaxNetworkNodes = 254;

// ---------------------------------------------------------------- link state

struct TLinkState {
    quint16 DeviceAddress = 1;
    quint8 OnlineFlag = 0;
    quint8 NetworkScanned = 0;
    quint8 NetworkScanCancel = 0;
    int MaxScanNodes = 16;
};
extern TLinkState LinkState;

inline quint16& DeviceAddress = LinkState.DeviceAddress;
inline quint8& OnlineFlag = LinkState.OnlineFlag;
inline quint8& NetworkScanned = LinkState.NetworkScanned;
inline quint8& NetworkScanCancel = LinkState.NetworkScanCancel;
inline int& MaxScanNodes = LinkState.MaxScanNodes;
// The reset clears each node's answer and revision and keeps its text.
extern NumberedArray<STAT_REC, MaxNetworkNodes> NetworkNodes; // addresses 1..254
// Starts at 0 and is reset to 0.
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

struct TActivityState {
    quint8 FormsCreated = 0;
    quint8 DemoMode = 0;
    quint8 MonitorActive = 0;
    quint8 StatusActive = 0;
    quint8 TrendActive = 0;
    quint8 HeartbeatRunning = 0;
    int KeypadState = 1;
    quint8 StartupConnectDone = 0;
    qint16 TrendSampleDivisor = 10;
    quint8 MainViewMode = 0;
};
extern TActivityState ActivityState;

inline quint8& FormsCreated = ActivityState.FormsCreated;
inline quint8& DemoMode = ActivityState.DemoMode;
inline quint8& MonitorActive = ActivityState.MonitorActive;
inline quint8& StatusActive = ActivityState.StatusActive;
inline quint8& TrendActive = ActivityState.TrendActive;
inline quint8& HeartbeatRunning = ActivityState.HeartbeatRunning;
inline int& KeypadState = ActivityState.KeypadState;
inline quint8& StartupConnectDone = ActivityState.StartupConnectDone;
inline qint16& TrendSampleDivisor = ActivityState.TrendSampleDivisor;
inline quint8& MainViewMode = ActivityState.MainViewMode;
// Not reset.
extern quint8 TrendDemoMode;
extern int SelectedParameterRow;
