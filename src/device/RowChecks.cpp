/*
 * Classifies parameter and signal rows by their edit type and decides whether a row is offered for
 * the selected firmware, the factory-mode option and a control mode. Also groups continuation rows
 * into the items they belong to. Most checks fetch the row through table.Row and answer false when
 * it is null. Multi-register values are packed from and split into 16-bit words, lowest word
 * first. Data items map to rows through DependencyMap, with -1 for an unused item.
 */
#include "RowChecks.h"

#include "ValueRanges.h"

namespace {

// True when the row exists and its EDIT_TYPE equals any of the listed types.
bool parameterEditTypeIs(const TRowTable& table, int row, std::initializer_list<quint8> types) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return false;
    for (quint8 type : types)
        if (rec->EDIT_TYPE == type)
            return true;
    return false;
}

// After the optional step, the row reached ends an item unless it is a continuation row. A
// position with no row also counts as an end, so loops stop at the table's end.
bool advanceRow(const TRowTable& table, int& row, bool advance) {
    if (advance)
        ++row;
    const PRM_REC* rec = table.Row(row);
    return !rec || !rec->IsContinuation;
}

// A SelectedFlashIndex below 0 or beyond the bitset's size places the row in no firmware.
bool inFirmware(const PRM_REC& rec) {
    return SelectedFlashIndex >= 0 &&
           SelectedFlashIndex < static_cast<int>(rec.FLASHNO_INDEX.size()) &&
           rec.FLASHNO_INDEX.test(static_cast<std::size_t>(SelectedFlashIndex));
}

bool visible(const PRM_REC& rec) {
    // Rows whose ADVANCED is 1 or more are shown only while the factory-mode option is set.
    return rec.ADVANCED < 1 || OptionFactoryMode != 0;
}

bool visibleInMode(const PRM_REC& rec, int mode) {
    // A mode outside Visible_M1 hides the row.
    return mode >= 0 && mode < static_cast<int>(rec.Visible_M1.size()) &&
           rec.Visible_M1[static_cast<std::size_t>(mode)];
}

} // namespace

int EffectiveControlMode(int column) {
    // Example: column 3 means mode 3; column 7 uses the current ControlMode.
    return column >= 0 && column < 5 ? column : ControlMode;
}

bool ItemEnabledInMode(const TDescItem& item, int column) {
    const int mode = EffectiveControlMode(column);
    return mode >= 0 && mode < static_cast<int>(item.Enable.size()) &&
           item.Enable[static_cast<std::size_t>(mode)];
}

bool AdvanceParameterRow(const TRowTable& table, int& row, bool advance) {
    return advanceRow(table, row, advance);
}

bool AdvanceSignalRow(const TRowTable& table, int& row, bool advance) {
    return advanceRow(table, row, advance);
}

std::vector<int> ItemRows(const TRowTable& table, int row) {
    std::vector<int> rows;
    if (!table.Row(row))
        return rows;
    int r = row;
    // The starting row is always taken, even if it is itself a continuation. Example: row 10
    // followed by continuation rows 11 and 12, then an ordinary row 13, gives {10, 11, 12}.
    do {
        rows.push_back(r);
    } while (!advanceRow(table, r, true));
    return rows;
}

Fixed4 PackWords(const std::vector<Fixed4>& values) {
    quint32 packed = 0;
    int shift = 0;
    for (Fixed4 value : values) {
        // At most two words fit, at shifts 0 and 16.
        if (shift >= 32)
            break; // higher words fall outside the 32-bit result
        const quint32 word = static_cast<quint32>(value / Fixed4One); // truncates toward zero
        // Example: values 3 and 2 give 3 + (2 << 16) = 131075.
        packed += word << shift;
        shift += 16;
    }
    return IntToFixed4(packed);
}

std::vector<Fixed4> SplitWords(Fixed4 value, int count) {
    // Only the whole part is split; the fraction is dropped by the division.
    quint64 whole = static_cast<quint64>(value / Fixed4One);
    std::vector<Fixed4> words;
    for (int i = 0; i < count; ++i) {
        // Example: 131075 split into 2 words gives 3 and 2; a count beyond the value's words pads
        // with 0.
        words.push_back(IntToFixed4(static_cast<qint64>(whole & 0xFFFF)));
        whole >>= 16;
    }
    return words;
}

// ---------------------------------------------------------------- parameter rows

bool ValidParameterIndex(const TRowTable& table, int row) {
    return table.Row(row) != nullptr;
}

bool IsValueListParameter(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {etList});
}

bool IsTextParameter(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {etText});
}

bool IsNumericParameter(const TRowTable& table, int row) {
    // etText is counted as numeric here, as well as being a text parameter.
    return parameterEditTypeIs(table, row,
                               {etNumber, etNumberWithOff, etStep, etStepWithOff, etTimeOfDay,
                                etMultiRegisterWithOff, etText, etMultiRegister,
                                etTemperatureRange});
}

bool HasDisabledValue(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && HasDisabledValueEditType(rec->EDIT_TYPE);
}

bool HasStepSize(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && HasStepSizeEditType(rec->EDIT_TYPE);
}

bool IsTimeOfDayParameter(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {etTimeOfDay});
}

bool IsMultiRegisterParameter(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {etMultiRegisterWithOff, etMultiRegister});
}

bool IsRangeListParameter(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {etTemperatureRange});
}

bool IsEditBoxParameter(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && IsEditBoxEditType(rec->EDIT_TYPE);
}

// ---------------------------------------------------------------- signal rows

bool ValidSignalIndex(const TRowTable& table, int row) {
    return table.Row(row) != nullptr;
}

bool IsPlainSignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setNumber});
}

bool IsCurrentSignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setCurrent});
}

bool IsFrequencySignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setFrequency});
}

bool IsVoltageSignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setVoltage});
}

bool IsTemperatureSignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setTemperature});
}

bool IsAnalogInput1Signal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setAnalogInput1});
}

bool IsAnalogInput2Signal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setAnalogInput2});
}

bool IsAdvancedSignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row, {setAdvanced});
}

bool IsPowerSignal(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    // A power multi-register row counts as a power signal only when it has a PowerFormat.
    return rec && rec->EDIT_TYPE == setPowerMultiRegister && rec->PowerFormat != pofNone;
}

bool IsTimeSignal(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && (rec->EDIT_TYPE == setTime || rec->EDIT_TYPE == setTimeMultiRegister) &&
           rec->TimeFormat != tifNone;
}

bool IsMultiRegisterSignal(const TRowTable& table, int row) {
    return parameterEditTypeIs(table, row,
                               {setMultiRegister, setTimeMultiRegister, setPowerMultiRegister});
}

bool HasSignalValueList(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    // A value list comes either from the setValueList type or from an advanced row that names a
    // list through OscListId.
    return rec && (rec->EDIT_TYPE == setValueList ||
                   (rec->EDIT_TYPE == setAdvanced && rec->OscListId != oliNone));
}

// ---------------------------------------------------------------- data items

bool IsSignalSlot(int item) {
    return item >= FirstSignalItem && item <= LastSignalItem;
}

bool IsParameterSlot(int item) {
    return item >= FirstParameterItem && item <= LastParameterItem;
}

bool IsScalingItem(int item) {
    // Scaling items run from FirstScalingItem up to, but excluding, FirstScalingItem +
    // ScalingItemCount.
    return item >= FirstScalingItem && item < FirstScalingItem + ScalingItemCount;
}

int DependencyRow(int item) {
    // Items outside the map's range answer -1 without reading DependencyMap.
    if (item < 0 || item > LastParameterItem)
        return -1;
    return DependencyMap[static_cast<std::size_t>(item)];
}

bool SignalSlotUsed(int item) {
    // A slot is in use only when it lies in the signal range and maps to a row.
    return IsSignalSlot(item) && DependencyRow(item) != -1;
}

bool ParameterSlotUsed(int item) {
    return IsParameterSlot(item) && DependencyRow(item) != -1;
}

// ---------------------------------------------------------------- offered rows

bool ColumnValid(int /*column*/) {
    // Every column is accepted.
    return true;
}

bool IsParameterVisible(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && visible(*rec);
}

bool IsSignalVisible(const TRowTable& table, int row) {
    // Signals follow the same visibility rule as parameters.
    return IsParameterVisible(table, row);
}

bool IsParameterInFirmware(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    return rec && inFirmware(*rec);
}

bool IsParameterActive(const TRowTable& table, int row, int column, int check) {
    const PRM_REC* rec = table.Row(row);
    if (!rec || !inFirmware(*rec))
        return false;
    // Check 0 stops after the firmware test, so hidden rows and rows of other modes pass.
    if (check == 0)
        return true;
    if (visible(*rec) && visibleInMode(*rec, EffectiveControlMode(column)))
        return true;
    // Only check 1 also accepts the row that deiCtValue maps to, even when it is hidden or not
    // visible in the mode. Any other nonzero check relies on visibility alone.
    return check == 1 && DependencyRow(deiCtValue) == row;
}

bool IsParameterTransmittable(const TRowTable& table, int row, int column, int check) {
    // IsParameterActive is false for a missing row, so Row(row) is non-null whenever the &&
    // reaches it; MONITOR_ONLY rows are never transmittable.
    return IsParameterActive(table, row, column, check) && !table.Row(row)->MONITOR_ONLY;
}

bool IsSignalActive(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    // A signal is judged against the current ControlMode directly, since it has no column.
    return rec && visible(*rec) && inFirmware(*rec) && visibleInMode(*rec, ControlMode);
}

// ---------------------------------------------------------------- values

bool IsDisabledText(const TRowTable& table, int row, const QString& text) {
    // Row(row) is dereferenced only after HasDisabledValue has confirmed the row exists.
    return HasDisabledValue(table, row) && text == table.Row(row)->DisabledText;
}

bool HoldsDisabledValue(const TRowTable& table, int row, int column) {
    // IsColumnIndex guards the Value_Index access below.
    if (!HasDisabledValue(table, row) || !IsColumnIndex(column))
        return false;
    // Example: a two-register item holds its disabled value only if both rows hold their own
    // DisabledValue in the column.
    for (int r : ItemRows(table, row)) {
        const PRM_REC& rec = *table.Row(r);
        if (rec.Value_Index[static_cast<std::size_t>(column)] != rec.DisabledValue)
            return false;
    }
    return true;
}

bool ColumnValueEquals(const TRowTable& table, int row, int column, Fixed4 value) {
    const PRM_REC* rec = table.Row(row);
    return rec && IsColumnIndex(column) &&
           rec->Value_Index[static_cast<std::size_t>(column)] == value;
}

bool ValueInRange(const TRowTable& table, int row, int column, Fixed4 value) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return false;
    // The limits are the column's own, so the same value can pass in one column and fail in
    // another.
    if (ParameterMinimum(table, row, column) <= value &&
        value <= ParameterMaximum(table, row, column))
        return true;
    // The disabled value is accepted even when it lies outside the limits.
    return HasDisabledValue(table, row) && value == rec->DisabledValue;
}

bool ScannedModelMatches() {
    return false;
}
