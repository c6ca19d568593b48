#pragma once
// The data items whose values other parameters depend on, as the parameter
// window keeps them: which items it copies into the working column when it is
// filled, which it keeps in step while the user edits, and which rows go to
// the device before an edited row (a row's range or meaning is only right on
// the device once the rows it depends on are there).

#include "RowTable.h"

#include <array>
#include <vector>

// Copied from the control-mode column into the working column when the
// window is filled.
inline constexpr std::array<TDependencyIndex, 5> GroupFillItems = {
    deiCtValue, deiFrameRating, deiNumberOfTurnsThroughCt, deiServiceFactor, deiTemperatureUnits};

// Kept in step in the working column after every edit, in this order.
inline constexpr std::array<TDependencyIndex, 6> GroupStepItems = {
    deiCtValue,      deiFrameRating, deiMotorFla, deiMotorFla2, deiNumberOfTurnsThroughCt,
    deiServiceFactor};

// Sent before the motor full-load current, in this order.
inline constexpr std::array<TDependencyIndex, 4> MotorCurrentItems = {
    deiCtValue, deiFrameRating, deiNumberOfTurnsThroughCt, deiServiceFactor};

// What writing one row sends: first the rows it depends on, then the row.
struct TGroupWriteOrder {
    std::vector<int> Leading; // the rows of the items it depends on
    int Row = 0;              // the row itself (0 when it is not valid)
};

// The motor full-load-current row leads with the rows of MotorCurrentItems; a
// row whose range follows the unit of temperature leads with the
// unit-of-temperature row; any other row leads with nothing. Items without a
// row, and the row itself, are never among the leading rows.
TGroupWriteOrder GroupWriteOrder(const TRowTable& table, int row);
