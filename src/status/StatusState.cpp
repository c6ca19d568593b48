/*
 * Defines the shared status state with the same start values that InitializeStatusState restores,
 * so a reset matches program start.
 */
#include "StatusState.h"

bool StatusStopRequested = false;
bool EventHistoryStop = true;
quint16 StatusNode = 0;
int StatusNodeIndex = 0;
quint8 StatusPanelTrigger = 0;
TFaultHistory FaultHistory{};
NumberedArray<TEventRecord, EventRecordCount> EventRecords{};

void InitializeStatusState() {
    StatusStopRequested = false;
    EventHistoryStop = true;
    StatusNode = 0;
    StatusNodeIndex = 0;
    StatusPanelTrigger = 0;
    FaultHistory.fill(0);
    EventRecords.fill(TEventRecord{});
}
