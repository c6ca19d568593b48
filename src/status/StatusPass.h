#pragma once
// One pass of the status window's loop without the window: the device reads
// in their order (the signals' dependencies, the scaling of slot 1, the fault
// history in two scattered reads, the three signal blocks), the wait before
// the next pass, and the texts and node entries the window shows. Every read
// takes StatusStopRequested as its cancel flag and never shows an error
// window.

#include "DeviceItems.h"
#include "StatusState.h"

#include <QString>
#include <array>
#include <functional>

// The steps of a pass that move the progress bar.
inline constexpr int StatusPassSteps = 4;
// The scaling slot the status window reads and selects.
inline constexpr quint8 StatusScalingSlot = 1;
// Signal blocks 1, 2 and 3.
inline constexpr quint8 StatusBlockMask = 0b1110;

// The pause that ends every pass; tests may shorten it.
struct TStatusTiming {
    quint16 PassWait = 250; // ms, with the stop flag as cancel flag
};
extern TStatusTiming StatusTiming;

// The fault history's two reads: the eight registers from FirstRegister to
// indices 0..7, then the next four to indices 8..11.
std::array<TWuvoArrayToRegisterArray, 2> FaultHistoryRequests(quint16 FirstRegister);

// Reads the pairs' registers into FaultHistory in one request. False at once
// when StatusStopRequested is set. With DemoMode set, each listed index
// takes a random number 0..254 instead and nothing is sent.
bool ReadFaultHistoryRegisters(quint8 Address, const TWuvoArrayToRegisterArray& Pairs);

// The record the demo shows: code 5 at 15:15 on November 12, code 15 at 11:11
// on November 11, code 0 at 0:00 on January 1.
const TFaultHistory& DemoFaultHistory();

// One pass for the node: dependencies, scaling slot 1 (then selected), fault
// history, signal blocks 1..3, each followed by Progress(1..4), then the wait.
// False at the first failed read (the stop flag fails every read), and at
// once without a request for a node outside 1..254: address 0 is the
// broadcast address, which no device answers.
bool ReadStatusPass(quint16 Node, const std::function<void(int step)>& Progress);

// The status bar's second panel.
QString StatusBarText(bool DemoRunning, bool Active, bool Online);
