#pragma once
// The trend recorder's shared state: the flags that the sample buffer and the
// trend file writer read and set, and the recording run's own state (the six
// acquisition channels, the trigger, the sample rate counter). The recorder
// window and its recording run share them with the writer;
// InitializeTrendState puts them back to their start values.

#include "Fixed4.h"
#include "NumberedArray.h"

#include <array>

inline constexpr int TrendChannelCount = 6;

// Six channel values, indexed by the channel number 1..6.
using TrendValues = NumberedArray<Fixed4, TrendChannelCount>;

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

// ---------------------------------------------------------------- recording run

// The acquisition state of one channel of a run.
struct TrendChannel {
    // Bits 1..3 select the signal blocks to read from the node; kept on the
    // group's first channel, which collects the blocks of all its channels.
    quint8 BlockMask = 0;
    quint16 Node = 0;    // device address; 0: no node, the channel is not read
    bool Active = false; // the channel is read
    int Signal = 0;      // row in SignalTable; -1 for none selected
    // The first channel (1..6) that is active on the same node; its read
    // serves every channel of the group once a cycle.
    quint8 GroupChannel = 0;
    Fixed4 Value = 0; // the channel's last value read from its node
};
// Channels 1..6.
using TTrendChannels = NumberedArray<TrendChannel, TrendChannelCount>;
extern TTrendChannels TrendChannels;

// Index of the chart's current point.
extern int ChartPointIndex;
// The current pass is plotted and stored.
extern quint8 SampleAccepted;
// The level trigger: armed, its channel (0 "Auto", 1..6), its level, and
// whether it fires on a falling value (at most the level) or a rising one.
extern quint8 TriggerArmed;
extern quint16 TriggerChannel;
extern Fixed4 TriggerLevel;
extern quint8 TriggerOnFall;
// One record is appended to the recording file every SampleDivisor cycles.
extern quint16 SampleDivisor;
extern quint16 SampleCounter;
// A file or recording is loaded for playback.
extern quint8 PlaybackLoaded;
// The firmware selection for which the signal lists were last filled.
extern int CombosFirmwareIndex;
// Index of the device's own node in each node list, kept between showings.
extern NumberedArray<int, TrendChannelCount> NodePreselect;
// The display settings were loaded when the window was shown.
extern quint8 FormSettingsLoaded;

void InitializeTrendState();
