#pragma once
// The network scan itself, apart from its window: polls the addresses
// 1..last of a multi-drop link one after the other, records every device that
// answers in NetworkNodes and rebuilds the main window's node tree
// (NodeTreeHooks.h). The "Scan Network..." window drives it from its timer and
// shows its progress; a caller without a window calls it directly.

#include "LinkState.h"

#include <QtGlobal>
#include <functional>

struct NetworkScanSteps {
    // The probe of one address: the address when a device answered (then
    // ProbedRevision and ProbedModelName describe it), else -1; cancel ends
    // its wait. The device conversations' ProbeNode unless replaced.
    std::function<int(quint8 address, const volatile bool* cancel)> probe;
    // Called before an address is probed.
    std::function<void(int address)> probing = [](int) {};
    // Called for every node found, once its record in NetworkNodes is filled;
    // found counts the nodes so far.
    std::function<void(int address, const STAT_REC& node, int found)> foundNode =
        [](int, const STAT_REC&, int) {};
};

struct NetworkScanResult {
    int Found = 0;
    // Every address was polled (not cancelled).
    bool Completed = true;
};

// Empties NetworkNodes and the node tree, then probes the addresses 1..last
// (last kept within 1..MaxNetworkNodes), handling window messages before
// each probe. The cancel flag (or NetworkScanCancel) ends the scan before
// the next address. NetworkScanned is set only when this scan found a node;
// a completed scan expands the tree's root.
NetworkScanResult ScanNetworkNodes(int last, const volatile bool* cancel,
                                   const NetworkScanSteps& steps = {});

// A firmware number as the scan keeps it: 136 stands for version 1.36. Some
// firmware reports one digit less (13 for 1.30) or one more (1360).
int ScanRevision(int revision);
