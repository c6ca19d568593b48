/*
 * Builds the monitor's meter table from each meter's node and signal row, then reads the meters
 * one step at a time in a repeating cycle. BuildMonitorMeters makes each active meter point to the
 * first active meter on its node and sets its signal's block bit in that group meter's mask. One
 * read per node then fetches every block its meters need. TMonitorAcquisition holds the table;
 * SetMeters restarts the cycle, Advance walks meters 1 to MonitorMeterCount and wraps, and
 * ReadMeter skips nodes already read in the cycle.
 */
#include "MonitorMeters.h"

#include "DeviceItems.h"
#include "RowChecks.h"
#include "SignalScaling.h"

MonitorMeterArray BuildMonitorMeters(const std::array<quint16, MonitorMeterCount + 1>& nodes,
                                     const std::array<int, MonitorMeterCount + 1>& signalRows) {
    const TRowTable table(SignalTable);
    MonitorMeterArray meters{};
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        MonitorMeter& meter = meters[static_cast<std::size_t>(n)];
        meter.Node = nodes[static_cast<std::size_t>(n)];
        meter.Signal = signalRows[static_cast<std::size_t>(n)];
        // A meter is active only with a nonzero node and a signal that IsPlainSignal rejects.
        meter.Active = meter.Node != 0 && !IsPlainSignal(table, meter.Signal);
        meter.GroupMeter = static_cast<quint8>(n);
        if (meter.Active) {
            // k runs up to n itself, so an active meter with no earlier match is its own group.
            // With meters 2 and 4 both on node 5, meter 4 gets GroupMeter 2.
            for (int k = 1; k <= n; ++k) {
                const MonitorMeter& other = meters[static_cast<std::size_t>(k)];
                if (other.Active && other.Node == meter.Node) {
                    meter.GroupMeter = static_cast<quint8>(k);
                    break;
                }
            }
        }
        meter.BlockMask = 0;
        for (int block = 1; block <= 3; ++block) {
            const TSignalBlock& b = SignalBlocks[static_cast<std::size_t>(block)];
            if (meter.Signal >= b.FirstRow && meter.Signal <= b.LastRow)
                meters[meter.GroupMeter].BlockMask |= static_cast<quint8>(1u << block);
        }
    }
    return meters;
}

void TMonitorAcquisition::SetMeters(const MonitorMeterArray& meters) {
    m_meters = meters;
    Restart();
}

const MonitorMeter& TMonitorAcquisition::Meter(int n) const {
    // An invalid n returns slot 0, which BuildMonitorMeters leaves value-initialised.
    return m_meters[ValidMeter(n) ? static_cast<std::size_t>(n) : 0];
}

bool TMonitorAcquisition::ReadScaling(bool copyToLaterSlots, bool keypadFlag,
                                      const volatile bool* cancel) {
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        const MonitorMeter& meter = m_meters[static_cast<std::size_t>(n)];
        if (!meter.Active)
            continue;
        // Each active meter adds one request to the cycle's count.
        ++m_requestsInCycle;
        if (!ReadSignalScaling(static_cast<quint8>(meter.Node), static_cast<quint8>(n),
                               copyToLaterSlots, keypadFlag, cancel))
            return false;
    }
    return true;
}

void TMonitorAcquisition::Restart() {
    m_nodesRead.reset();
    m_step = 0;
    m_requestsInCycle = 0;
}

int TMonitorAcquisition::Advance() {
    // Past the last meter the cycle starts again at 1 with the node set and count cleared. After
    // Restart, the first call returns 1.
    if (m_step >= MonitorMeterCount) {
        m_step = 1;
        m_nodesRead.reset();
        m_requestsInCycle = 0;
    } else {
        ++m_step;
    }
    return m_step;
}

bool TMonitorAcquisition::ReadMeter(int n, const volatile bool* cancel) {
    if (!ValidMeter(n))
        return false;
    // The scaling slot is selected even when the meter is then skipped.
    SelectScalingSlot(SignalScaling, n);
    const MonitorMeter& meter = m_meters[static_cast<std::size_t>(n)];
    if (!meter.Active || NodeRead(meter.Node))
        return true;
    // A node above 255 has no place in the cycle's set and is read each time.
    if (meter.BlockMask != 0)
        ++m_requestsInCycle;
    if (!ReadMonitorBlocks(static_cast<quint8>(meter.Node), meter.BlockMask, cancel))
        return false;
    if (meter.Node < 256)
        m_nodesRead.set(meter.Node);
    return true;
}
