#pragma once
// The status window's shared state: the stop flags of its loop and of the
// event-history read, the node the current pass reads, and the records the
// pass fills. The window, its pass routines and the event history share
// them; InitializeStatusState puts them back to their start values.

#include "NumberedArray.h"

#include <QtGlobal>
#include <array>

// Registers of the fault history: three records of four words, latest first.
inline constexpr int FaultHistoryWords = 12;
inline constexpr int FaultRecordWords = 4;
inline constexpr int FaultRecordCount = FaultHistoryWords / FaultRecordWords;
using TFaultHistory = std::array<quint16, FaultHistoryWords>;

// Events the device keeps, numbered 1..447.
inline constexpr int EventRecordCount = 447;
using TEventRecord = std::array<quint16, FaultRecordWords>;

// Stop flag of the status loop; also the cancel flag of its reads and waits.
extern bool StatusStopRequested;
// False asks the loop to read the event history at its next pass; true ends
// a running read (the cancel flag of its requests).
extern bool EventHistoryStop;
// The device address the current pass reads.
extern quint16 StatusNode;
// The entry of the node list to select when the window is shown.
extern int StatusNodeIndex;
// The keypad trigger of the status window.
extern quint8 StatusPanelTrigger;
// Registers 1107..1118 at indices 0..11: per record the fault code, the
// alarm/trip level, the time stamp (hour x 100 + minute) and the date stamp
// (month x 100 + day).
extern TFaultHistory FaultHistory;
// The four registers last read for each event number (1..EventRecordCount).
extern NumberedArray<TEventRecord, EventRecordCount> EventRecords;

void InitializeStatusState();
