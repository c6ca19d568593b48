#pragma once
// The node read plan the monitor panel and the trend recorder share. Each
// live channel (a meter, a trend channel) names a node and a signal row; a
// cycle reads each node once, through the first channel in use on it, and
// only the signal blocks that node's channels need. The other channels of the
// node draw from the signal table that read filled.

#include "NumberedArray.h"

#include <QtGlobal>
#include <bitset>

// One channel of the plan.
struct NodeReadEntry {
    // The device address, 1..254 as the windows name it (see PlannedNode);
    // 0: none, the channel is not read.
    quint16 Node = 0;
    int Signal = -1;     // row in SignalTable; -1 for none selected
    bool Active = false; // the channel is read
    // The first channel (1-based) in use on the same node; the channel itself
    // when it is not in use.
    quint8 Group = 0;
    // Bit b (1..3) selects SignalBlocks[b]; only a group's first channel
    // carries bits, the union of its channels' blocks.
    quint8 BlockMask = 0;
};

// Bit b (1..3) set for each of SignalBlocks 1..3 that has rows and holds the
// row.
quint8 SignalBlockBits(int row);

// The node a channel names, as the plan reads it. The windows name only
// nodes 1..254 (0 for none); a value that does not fit the address byte
// (outside 0..255) becomes 0 (none) instead of wrapping round to another
// address, while 255, though no network node, is read as named.
quint16 PlannedNode(int node);
// A channel on a node is read unless its signal is a row that is never read
// from the device (the "NOT USED" kind); a channel without a signal is read
// (its node's scaling) but needs no block.
bool SignalNeedsNode(int signalRow);

// The plan of channels 1..Count from each one's node and signal row.
template <int Count>
NumberedArray<NodeReadEntry, Count> PlanNodeReads(const NumberedArray<int, Count>& nodes,
                                                  const NumberedArray<int, Count>& signalRows) {
    NumberedArray<NodeReadEntry, Count> plan;
    for (int n = 1; n <= Count; ++n) {
        NodeReadEntry& e = plan[n];
        e.Node = PlannedNode(nodes[n]);
        e.Signal = signalRows[n];
        e.Active = e.Node != 0 && SignalNeedsNode(e.Signal);
        int first = n;
        if (e.Active) {
            for (int k = 1; k <= n; ++k)
                if (plan[k].Active && plan[k].Node == e.Node) {
                    first = k;
                    break;
                }
        }
        e.Group = static_cast<quint8>(first);
        plan[first].BlockMask |= SignalBlockBits(e.Signal);
    }
    return plan;
}

// Gives each channel its plan: the fields of the plan's names, and the
// group into the channel's own group field.
template <typename Channel, int Count>
void ApplyNodeReadPlan(const NumberedArray<NodeReadEntry, Count>& plan,
                       NumberedArray<Channel, Count>& channels, quint8 Channel::*group) {
    for (int n = 1; n <= Count; ++n) {
        Channel& c = channels[n];
        c.Node = plan[n].Node;
        c.Signal = plan[n].Signal;
        c.Active = plan[n].Active;
        c.*group = plan[n].Group;
        c.BlockMask = plan[n].BlockMask;
    }
}

// The nodes read in the current cycle.
class NodeReadSet {
public:
    void BeginCycle() { m_nodes.reset(); }
    bool IsRead(quint16 node) const { return node < m_nodes.size() && m_nodes.test(node); }
    void MarkRead(quint16 node) {
        if (node < m_nodes.size())
            m_nodes.set(node);
    }

private:
    std::bitset<256> m_nodes;
};
