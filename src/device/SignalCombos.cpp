/*
 * Orders the signal rows and fills combo boxes from that order. BuildLegacyOrder gives one row per
 * position 0..SignalCount-1, and FillSignalCombos walks that list, dropping rows that are missing,
 * inactive, MONITOR_ONLY, continuation rows or, when lists are not allowed, value-list rows.
 */
#include "SignalCombos.h"

#include "Messages.h"
#include "RowChecks.h"
#include "WuvoUiHelper.h"

#include <QComboBox>

std::vector<int> BuildLegacyOrder() {
    const TRowTable table(SignalTable);
    std::vector<int> order;
    // The fallback scan starts after the last unnumbered row taken, so each unnumbered row fills
    // at most one position. With every LegacyIndex at -1, position 0 takes row 1, position 1 takes
    // row 2, and so on.
    int lastUnnumbered = 0;
    for (int position = 0; position < SignalCount; ++position) {
        int found = 0;
        // When several rows share a LegacyIndex, the lowest row wins.
        for (int row = 1; row <= SignalCount && !found; ++row)
            if (const PRM_REC* rec = table.Row(row); rec && rec->LegacyIndex == position)
                found = row;
        if (!found) {
            for (int row = lastUnnumbered + 1; row <= SignalCount && !found; ++row)
                if (const PRM_REC* rec = table.Row(row); rec && rec->LegacyIndex == -1)
                    found = row;
            if (found)
                lastUnnumbered = found;
        }
        // A 0 is kept in place; Row(0) returns nullptr, so FillSignalCombos skips it.
        order.push_back(found);
    }
    return order;
}

int FillSignalCombos(const QList<QComboBox*>& boxes, bool allowLists) {
    for (QComboBox* box : boxes)
        if (box)
            box->clear();
    const TRowTable table(SignalTable);
    int added = 0;
    for (int row : BuildLegacyOrder()) {
        const PRM_REC* rec = table.Row(row);
        if (!rec || !IsSignalActive(table, row) || rec->MONITOR_ONLY || rec->IsContinuation)
            continue;
        if (!allowLists && HasSignalValueList(table, row))
            continue;
        for (QComboBox* box : boxes) {
            if (!box)
                continue;
            AddComboItem(box, rec->Title, row);
            // Counted per box, so five signals in two boxes give 10.
            ++added;
        }
    }
    if (added == 0)
        ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("No signals are available."), mbOK);
    return added;
}
