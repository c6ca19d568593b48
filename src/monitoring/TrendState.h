#pragma once
// The trend recorder's shared flags that the sample buffer and the trend file
// writer read and set. The recorder window and its recording run share them
// with the writer; InitializeTrendState puts them back to their start values.

#include "Fixed4.h"

#include <array>

inline constexpr int TrendChannelCount = 6;

// Six channel values, channel 1 first.
using TrendValues = std::array<Fixed4, TrendChannelCount>;

// Stop flag of the recording loop; also the cancel flag of its link reads.
extern bool TrendStopRequested;
// The recording file is written during the run.
extern quint8 RecordingOn;
// Cleared on every pass that is not stored; a triggered record that follows
// such passes starts the next long-term file.
extern quint8 TrendContinuous;
// The recording file holds data that was not saved.
extern quint8 UnsavedRecording;
// A recording file was created.
extern quint8 RecordingFileExists;
// The latest value of each channel (0 for a channel without a signal).
extern TrendValues CurrentSample;

void InitializeTrendState();
