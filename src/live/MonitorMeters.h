#pragma once
// What the monitor panel reads, kept apart from its window: the four meters
// with their node, signal and register blocks, and one cycle of the polling
// loop. One meter is served per pass, so a cycle is four passes; each node's
// blocks are read once a cycle, by the first meter in use on that node, which
// carries the union of the blocks its node's meters need. The other meters of
// the node then draw from the signal table that read filled.

#include "NodeReadPlan.h"

#include <QtGlobal>
#include <array>

inline constexpr int MonitorMeterCount = 4;

struct MonitorMeter {
    // Bit b (1..3) selects SignalBlocks[b]; only a node group's first meter
    // carries bits.
    quint8 BlockMask = 0;
    quint16 Node = 0;
    // The meter's node is read: its scaling at start, its blocks in the loop.
    bool Active = false;
    // Row of SignalTable; -1 when the list has no selection.
    int Signal = -1;
    // The first meter (1..4) in use on the same node; the meter itself when
    // it is not in use.
    quint8 GroupMeter = 0;
};

// Meters 1..4.
using MonitorMeterArray = NumberedArray<MonitorMeter, MonitorMeterCount>;

// Builds the four meters from each meter's node (0: none) and signal row by
// the node read plan (NodeReadPlan.h): a meter is in use unless it has no
// node (0, or one outside 0..255) or its signal is a row of the "NOT USED"
// kind; each block that holds a meter's signal is marked on its group's
// first meter.
MonitorMeterArray BuildMonitorMeters(const NumberedArray<int, MonitorMeterCount>& nodes,
                                     const NumberedArray<int, MonitorMeterCount>& signalRows);

// Reads the meters' data. Every read goes through the link's item and block
// reads, with the caller's cancel flag.
class TMonitorAcquisition {
public:
    void SetMeters(const MonitorMeterArray& meters);
    const MonitorMeter& Meter(int n) const;

    // The first-time setup: for each meter in use, its node's scaling into the
    // meter's scaling slot. False at the first failure.
    bool ReadScaling(bool copyToLaterSlots, bool keypadFlag, const volatile bool* cancel);

    // Starts the first cycle: the next Advance gives step 1 without clearing.
    void Restart();
    // The next meter to serve, 1..4; wrapping to 1 starts a new cycle.
    int Advance();
    int Step() const { return m_step; }
    // True at the end of a cycle in which no request was made.
    bool CycleWasIdle() const { return m_step == MonitorMeterCount && m_requestsInCycle == 0; }

    // Selects meter n's scaling slot; a meter not in use, or one whose node was
    // read in this cycle, succeeds without a request; otherwise its node's
    // blocks are read with the meter's own mask and, on success, the node
    // counts as read for the rest of the cycle.
    bool ReadMeter(int n, const volatile bool* cancel);

    bool NodeRead(quint16 node) const { return m_nodesRead.IsRead(node); }

private:
    static bool ValidMeter(int n) { return n >= 1 && n <= MonitorMeterCount; }

    MonitorMeterArray m_meters{};
    NodeReadSet m_nodesRead;
    int m_step = 0;
    int m_requestsInCycle = 0;
};
