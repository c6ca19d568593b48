/*
 * Defines the trend recorder's shared flags and latest sample, all cleared at start.
 * InitializeTrendState clears them again.
 */
#include "TrendState.h"

bool TrendStopRequested = false;
quint8 RecordingOn = 0;
quint8 TrendContinuous = 0;
quint8 UnsavedRecording = 0;
quint8 RecordingFileExists = 0;
TrendValues CurrentSample{};

void InitializeTrendState() {
    TrendStopRequested = false;
    RecordingOn = 0;
    TrendContinuous = 0;
    UnsavedRecording = 0;
    RecordingFileExists = 0;
    CurrentSample.fill(0);
}
