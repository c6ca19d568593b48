#pragma once
// The parameter table as the transfer and command tests look at it, for test
// executables that link the device library.

#include "DeviceState.h"
#include "RowChecks.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

namespace ParameterRows {

inline const TRowTable& table() {
    static const TRowTable t(ParameterTable);
    return t;
}

inline PRM_REC& rec(int row) {
    return *table().Row(row);
}

// A value of the row other than its present one that both the program and the
// device accept: another enabled list item, or one step inside the range.
inline Fixed4 otherValue(int row) {
    const Fixed4 now = ParameterRawValue(table(), row, ControlMode, false);
    if (IsValueListParameter(table(), row)) {
        for (const TDescItem& item : rec(row).ValueSTR.Items)
            if (IntToFixed4(item.TrValue) != now && item.Enable[ControlMode])
                return IntToFixed4(item.TrValue);
        return now;
    }
    const Fixed4 low = ParameterMinimum(table(), row, ControlMode);
    const Fixed4 high = ParameterMaximum(table(), row, ControlMode);
    if (now < low || now > high)
        return low;
    return now + Fixed4One <= high ? now + Fixed4One : now - Fixed4One;
}

} // namespace ParameterRows
