/*
 * Helpers behind PlanNodeReads: the block bits a signal row needs, the node byte a channel names,
 * and whether a channel's signal calls for a read from its node.
 */
#include "NodeReadPlan.h"

#include "DeviceTables.h"
#include "RowChecks.h"

quint8 SignalBlockBits(int row) {
    quint8 bits = 0;
    for (int block = 1; block <= SignalBlockCount; ++block) {
        const TSignalBlock& b = SignalBlocks[block];
        // A block whose FirstRow is 0 or less has no rows and matches nothing. A row lying in two
        // blocks sets both bits.
        if (b.FirstRow > 0 && row >= b.FirstRow && row <= b.LastRow)
            bits |= static_cast<quint8>(1u << block);
    }
    return bits;
}

quint16 PlannedNode(int node) {
    return static_cast<quint16>(node >= 0 && node <= 255 ? node : 0);
}

bool SignalNeedsNode(int signalRow) {
    const TRowTable table(SignalTable);
    return !(ValidSignalIndex(table, signalRow) && IsPlainSignal(table, signalRow));
}
