#pragma once
// What kind of value a parameter or signal row holds, whether it is offered in
// the selected firmware and control mode, and how the rows of a value spread
// over several registers belong together. Every check answers False for a row
// that does not exist.

#include "RowTable.h"

#include <vector>

// A column below 5 is itself a control mode; any other column stands for the
// current ControlMode.
int EffectiveControlMode(int column);
// The value-list item is offered in the column's effective control mode.
bool ItemEnabledInMode(const TDescItem& item, int column);

// Steps to the next row when advance is set; True when the row reached does
// not exist or is not a continuation row (the end of one item).
bool AdvanceParameterRow(const TRowTable& table, int& row, bool advance);
bool AdvanceSignalRow(const TRowTable& table, int& row, bool advance);
// The rows of the item that starts at row (the row itself, then its
// continuation rows); empty for an invalid row.
std::vector<int> ItemRows(const TRowTable& table, int row);

// Sum of trunc(value[k]) * 65536^k, a 32-bit result (higher words wrap),
// as a fixed-point number.
Fixed4 PackWords(const std::vector<Fixed4>& values);
// The whole part of value split into 16-bit words, lowest first, as
// fixed-point numbers (count words).
std::vector<Fixed4> SplitWords(Fixed4 value, int count);

// ---------------------------------------------------------------- parameter rows

bool ValidParameterIndex(const TRowTable& table, int row);
bool IsValueListParameter(const TRowTable& table, int row);
bool IsTextParameter(const TRowTable& table, int row);
bool IsNumericParameter(const TRowTable& table, int row);
bool HasDisabledValue(const TRowTable& table, int row);
bool HasStepSize(const TRowTable& table, int row);
bool IsTimeOfDayParameter(const TRowTable& table, int row);
bool IsMultiRegisterParameter(const TRowTable& table, int row);
bool IsRangeListParameter(const TRowTable& table, int row);
// A row shown in an edit box rather than a combo box.
bool IsEditBoxParameter(const TRowTable& table, int row);

// ---------------------------------------------------------------- signal rows

bool ValidSignalIndex(const TRowTable& table, int row);
bool IsPlainSignal(const TRowTable& table, int row);
bool IsCurrentSignal(const TRowTable& table, int row);
bool IsFrequencySignal(const TRowTable& table, int row);
bool IsVoltageSignal(const TRowTable& table, int row);
bool IsTemperatureSignal(const TRowTable& table, int row);
bool IsAnalogInput1Signal(const TRowTable& table, int row);
bool IsAnalogInput2Signal(const TRowTable& table, int row);
bool IsAdvancedSignal(const TRowTable& table, int row);
bool IsPowerSignal(const TRowTable& table, int row);
bool IsTimeSignal(const TRowTable& table, int row);
bool IsMultiRegisterSignal(const TRowTable& table, int row);
bool HasSignalValueList(const TRowTable& table, int row);

// ---------------------------------------------------------------- data items

bool IsSignalSlot(int item);
bool IsParameterSlot(int item);
bool IsScalingItem(int item);
bool SignalSlotUsed(int item);
bool ParameterSlotUsed(int item);
// The row a data item maps to, or -1 (also for an item outside 0..116).
int DependencyRow(int item);

// ---------------------------------------------------------------- offered rows

bool ColumnValid(int column);
bool IsParameterVisible(const TRowTable& table, int row);
bool IsSignalVisible(const TRowTable& table, int row);
bool IsParameterInFirmware(const TRowTable& table, int row);
// check 0: in the firmware; 1 and 2: also visible in the column's mode (1
// also lets the row mapped to deiCtValue through).
bool IsParameterActive(const TRowTable& table, int row, int column, int check);
bool IsParameterTransmittable(const TRowTable& table, int row, int column, int check);
bool IsSignalActive(const TRowTable& table, int row);

// ---------------------------------------------------------------- values

bool IsDisabledText(const TRowTable& table, int row, const QString& text);
// Every row of the item holds its own DisabledValue in the column.
bool HoldsDisabledValue(const TRowTable& table, int row, int column);
bool ColumnValueEquals(const TRowTable& table, int row, int column, Fixed4 value);
// ParameterMinimum <= value <= ParameterMaximum, or the row's disabled value.
bool ValueInRange(const TRowTable& table, int row, int column, Fixed4 value);
// The comparison of the selected and the scanned model's families: never a match.
bool ScannedModelMatches();
