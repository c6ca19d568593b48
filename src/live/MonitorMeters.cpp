/*
 * Builds the four monitor meters from the shared node read plan and drives the polling cycle over
 * them. SetMeters stores the meters and restarts. Advance steps through meters 1..4, and ReadMeter
 * serves each step. After a node's blocks are read it is marked in m_nodesRead, so later meters on
 * that node make no request. m_requestsInCycle counts the requests made, and CycleWasIdle checks
 * that count.
 */
#include "MonitorMeters.h"

#include "DeviceItems.h"
#include "RowChecks.h"
#include "SignalScaling.h"

MonitorMeterArray BuildMonitorMeters(const NumberedArray<int, MonitorMeterCount>& nodes,
                                     const NumberedArray<int, MonitorMeterCount>& signalRows) {
    MonitorMeterArray meters;
    // The plan's Group lands in each meter's GroupMeter, and BlockMask holds bits only on a
    // group's first meter.
    ApplyNodeReadPlan(PlanNodeReads(nodes, signalRows), meters, &MonitorMeter::GroupMeter);
    return meters;
}

void TMonitorAcquisition::SetMeters(const MonitorMeterArray& meters) {
    m_meters = meters;
    Restart();
}

const MonitorMeter& TMonitorAcquisition::Meter(int n) const {
    // An out-of-range number returns a default-built meter (not active, node 0), so the returned
    // reference is valid for any n.
    static const MonitorMeter none;
    return ValidMeter(n) ? m_meters[n] : none;
}

bool TMonitorAcquisition::ReadScaling(bool copyToLaterSlots, bool keypadFlag,
                                      const volatile bool* cancel) {
    // Each active meter costs one request even when an earlier meter shares its node, because
    // scaling is read per meter slot n rather than per node.
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        const MonitorMeter& meter = m_meters[n];
        if (!meter.Active)
            continue;
        ++m_requestsInCycle;
        if (!ReadSignalScaling(static_cast<quint8>(meter.Node), static_cast<quint8>(n),
                               copyToLaterSlots, keypadFlag, cancel))
            return false;
    }
    return true;
}

void TMonitorAcquisition::Restart() {
    m_nodesRead.BeginCycle();
    m_step = 0;
    m_requestsInCycle = 0;
}

int TMonitorAcquisition::Advance() {
    // Steps run 0, 1, 2, 3, 4, 1, and so on. Only the wrap from 4 clears the read nodes and the
    // request count. Leaving step 0 after Restart just increments, keeping the state Restart set.
    if (m_step >= MonitorMeterCount) {
        m_step = 1;
        m_nodesRead.BeginCycle();
        m_requestsInCycle = 0;
    } else {
        ++m_step;
    }
    return m_step;
}

bool TMonitorAcquisition::ReadMeter(int n, const volatile bool* cancel) {
    if (!ValidMeter(n))
        return false;
    // The slot is selected before any early return, so meter n's later value preparation uses its
    // own scaling even when no read follows.
    SelectScalingSlot(SignalScaling, n);
    const MonitorMeter& meter = m_meters[n];
    if (!meter.Active || NodeRead(meter.Node))
        return true;
    // A mask of 0 counts no request, so such a cycle can still be idle. The block call is still
    // made, and the node is marked on success.
    if (meter.BlockMask != 0)
        ++m_requestsInCycle;
    if (!ReadMonitorBlocks(static_cast<quint8>(meter.Node), meter.BlockMask, cancel))
        return false;
    m_nodesRead.MarkRead(meter.Node);
    return true;
}
