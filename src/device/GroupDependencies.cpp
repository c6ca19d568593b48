/*
 * Finds the rows that must reach the device before a given row. The motor full-load-current row
 * leads with the rows of MotorCurrentItems, a range-list row leads with the unit-of-temperature
 * row, and an invalid row gives an empty order.
 */
#include "GroupDependencies.h"

#include "RowChecks.h"

TGroupWriteOrder GroupWriteOrder(const TRowTable& table, int row) {
    TGroupWriteOrder order;
    if (!ValidParameterIndex(table, row))
        return order;
    order.Row = row;
    const auto lead = [&](TDependencyIndex item) {
        const int leading = DependencyRow(item);
        if (leading != row && ValidParameterIndex(table, leading))
            order.Leading.push_back(leading);
    };
    if (row == DependencyRow(deiMotorFla)) {
        for (TDependencyIndex item : MotorCurrentItems)
            lead(item);
    } else if (IsRangeListParameter(table, row)) {
        lead(deiTemperatureUnits);
    }
    return order;
}
