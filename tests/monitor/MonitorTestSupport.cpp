/*
 * Finds a signal's row in the built-in signal table by its title, and fails the running test when
 * no row matches.
 */
#include "MonitorTestSupport.h"

#include "RowTable.h"

int SignalRow(const QString& title) {
    const TRowTable table(SignalTable);
    for (int row = 1; row <= SignalCount; ++row)
        if (const PRM_REC* rec = table.Row(row); rec && rec->Title == title)
            return row;
    ADD_FAILURE() << "no signal " << qPrintable(title);
    return -1;
}
