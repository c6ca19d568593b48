// The event log's working copy lives apart from the device state, whose
// folder names would hide the path routines.
#include "AppPaths.h"
#include "EventLog.h"

QString EventLogWorkingCopy() {
    return WritableDataFolder() + QLatin1Char('/') + EventLogWorkingName;
}
