/*
 * Holds the trend recorder's shared globals with their start values. InitializeTrendState writes
 * those same values back.
 */
#include "TrendState.h"

bool TrendStopRequested = false;
quint8 RecordingOn = 0;
quint8 TrendContinuous = 0;
quint8 UnsavedRecording = 0;
quint8 RecordingFileExists = 0;
TrendValues CurrentSample{};

TTrendChannels TrendChannels{};
int ChartPointIndex = 0;
quint8 SampleAccepted = 0;
quint8 TriggerArmed = 0;
quint16 TriggerChannel = 0;
Fixed4 TriggerLevel = 0;
quint8 TriggerOnFall = 0;
// One record every cycle at start; CountRecordCycle would treat 0 as 1 as well.
quint16 SampleDivisor = 1;
quint16 SampleCounter = 0;
quint8 PlaybackLoaded = 0;
int CombosFirmwareIndex = 9999;
NumberedArray<int, TrendChannelCount> NodePreselect{};
quint8 FormSettingsLoaded = 0;

// Must stay in step with the initializers above; a variable left out here keeps its last run's
// value into the next.
void InitializeTrendState() {
    TrendStopRequested = false;
    RecordingOn = 0;
    TrendContinuous = 0;
    UnsavedRecording = 0;
    RecordingFileExists = 0;
    CurrentSample.fill(0);
    TrendChannels = {};
    ChartPointIndex = 0;
    SampleAccepted = 0;
    TriggerArmed = 0;
    TriggerChannel = 0;
    TriggerLevel = 0;
    TriggerOnFall = 0;
    SampleDivisor = 1;
    SampleCounter = 0;
    PlaybackLoaded = 0;
    CombosFirmwareIndex = 9999;
    NodePreselect.fill(0);
    FormSettingsLoaded = 0;
}
