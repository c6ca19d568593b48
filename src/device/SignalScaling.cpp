/*
 * Supplies signal rows with scale, limits and decimals, and resolves the data items that
 * TAdvancedOscValue names. Most results come from the selected channel of the global
 * SignalScaling, chosen by the signal's kind, and fall back to the row's own range data. GetValue
 * resolves an item as a scaling item first, then a signal row, then a parameter row read in
 * TransferColumn. A shared depth counter stops definitions that refer to each other.
 */
#include "SignalScaling.h"

#include "RowChecks.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

#include <algorithm>

namespace {

// Always reads the global SignalScaling at its current channel.
Fixed4 scaling(int item) {
    return GetScalingValue(SignalScaling, item);
}

// An advanced signal may name another advanced signal's value; a definition
// that names itself must not recurse without end.
int& lookupDepth() {
    // One counter shared by every GetValue call, whether nested or not.
    static int depth = 0;
    return depth;
}
// The ninth nested lookup returns its own stored Value instead of resolving any further.
constexpr int MaxLookupDepth = 8;

// The counter goes up and down in scope, so every return path of GetValue undoes its increment.
struct DepthGuard {
    DepthGuard() { ++lookupDepth(); }
    ~DepthGuard() { --lookupDepth(); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

void SelectScalingSlot(TSignalScaling& scaling, int channel) {
    // The clamp runs before the narrowing cast, so a large channel cannot wrap in quint8.
    scaling.CurrentChannel = static_cast<quint8>(std::clamp(channel, 1, ScalingChannelCount));
}

Fixed4 GetScalingValue(TSignalScaling& scaling, int item) {
    SelectScalingSlot(scaling, scaling.CurrentChannel);
    if (!IsScalingItem(item))
        return 0;
    // The channel indexes Values directly, so channels count from 1 there.
    return scaling
        .Values[static_cast<std::size_t>(item - FirstScalingItem)][scaling.CurrentChannel];
}

void SetScalingValue(TSignalScaling& scaling, int item, int channel, Fixed4 value) {
    // A bad item or channel is ignored and nothing is stored.
    if (!IsScalingItem(item) || channel < 1 || channel > ScalingChannelCount)
        return;
    scaling.Values[static_cast<std::size_t>(item - FirstScalingItem)][channel] = value;
}

Fixed4 SignalScale(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return Fixed4One;
    // A scaling value of 0 or less, as in an unset channel, leaves the row's own Divisor in place.
    Fixed4 scale = rec->Range_Step.Divisor;
    if (IsCurrentSignal(table, row)) {
        const Fixed4 value = scaling(Max_Ct);
        if (value > 0)
            scale = value;
    } else if (IsFrequencySignal(table, row)) {
        const Fixed4 value = scaling(Scaling_Hz);
        if (value > 0)
            scale = value;
    }
    return scale;
}

Fixed4 SignalMinimum(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return 0;
    // An advanced signal's minimum comes from its own definition, which may name another data
    // item.
    if (IsAdvancedSignal(table, row))
        return rec->AdvancedOscRange.Minimum.GetValue(false);
    return SignalRangeValue(table, row, 1, 0);
}

Fixed4 SignalMaximum(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return 0;
    // The checks run in this order and the first kind that matches decides. Advanced definitions
    // and the row's range are reached only by rows of no listed kind.
    if (IsAnalogInput1Signal(table, row))
        return scaling(Max_AIn1);
    if (IsAnalogInput2Signal(table, row))
        return scaling(Max_AIn2);
    if (IsCurrentSignal(table, row))
        return scaling(Max_Curr);
    if (IsFrequencySignal(table, row))
        return scaling(Max_Freq);
    if (IsPowerSignal(table, row)) {
        const Fixed4 power = scaling(Max_Powr);
        // With pofKilowatts, a Max_Powr of 5000 gives 5.
        return rec->PowerFormat == pofKilowatts ? Fixed4Div(power, IntToFixed4(1000)) : power;
    }
    if (IsTemperatureSignal(table, row))
        return scaling(Max_Temp);
    if (IsVoltageSignal(table, row))
        return scaling(Max_Volt);
    if (IsAdvancedSignal(table, row))
        return rec->AdvancedOscRange.Maximum.GetValue(false);
    return SignalRangeValue(table, row, 2, 0);
}

int SignalDecimals(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return 0;
    if (IsAdvancedSignal(table, row))
        return static_cast<int>(
            std::clamp<qint64>(rec->AdvancedOscPrecision.GetValue_Integer(false), 0, 18));
    return DecimalsOfDivisor(SignalScale(table, row));
}

Fixed4 TAdvancedOscValue::GetValue(bool demoMode) const {
    const int item = Index.Index;
    // Scaling items resolve before the depth check, so depth never blocks them.
    if (IsScalingItem(item))
        return GetScalingValue(SignalScaling, item);
    if (lookupDepth() >= MaxLookupDepth)
        return Value;
    DepthGuard guard;
    const int row = DependencyRow(item);
    // Signal slots are tried before parameter slots. Parameter values are always read in
    // TransferColumn.
    if (IsSignalSlot(item) && ValidSignalIndex(SignalTable, row)) {
        switch (Index.IndexType) {
        case aitDivisor:
            return SignalScale(SignalTable, row);
        case aitMaximum:
            return SignalMaximum(SignalTable, row);
        case aitMinimum:
            return SignalMinimum(SignalTable, row);
        case aitValue:
            return SignalValue(SignalTable, row, demoMode);
        }
    }
    if (IsParameterSlot(item) && ValidParameterIndex(ParameterTable, row)) {
        switch (Index.IndexType) {
        case aitDivisor:
            return ParameterDivisor(ParameterTable, row);
        case aitMaximum:
            return ParameterMaximum(ParameterTable, row, TransferColumn);
        case aitMinimum:
            return ParameterMinimum(ParameterTable, row, TransferColumn);
        case aitValue:
            return ParameterValue(ParameterTable, row, TransferColumn, false);
        }
    }
    // Reached for an item that is no valid signal or parameter, and for an IndexType the switches
    // do not list.
    return Value;
}

qint64 TAdvancedOscValue::GetValue_Integer(bool demoMode) const {
    // Integer division truncates toward zero, so 2.5 gives 2 and -2.5 gives -2.
    return GetValue(demoMode) / Fixed4One;
}
