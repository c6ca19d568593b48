#pragma once
// Playback of a trend file, apart from any window: the second reading pass
// that places each record at its time and hands out at most 50,000 of them,
// and the arithmetic of the playback moves, the playback bar and the
// automatic playback's pace over the loaded span.
//
// Times are TDateTime values (days, see TrendTime.h).

#include "TrendBuffer.h"

#include <QString>
#include <functional>

class TrendFileReader;

// At most this many records of a file are loaded.
inline constexpr int PlaybackRecordLimit = TrendSampleBuffer::Capacity;
// Records of a file whose lines carry no milliseconds lie this far apart
// (0.0864 s), counted from the first record's time.
inline constexpr TDateTime SpacedRecordDays = 0.000001;
// The moves: forward and reverse by 0.1 s, the fast ones by 1 s.
inline constexpr TDateTime PlaybackStepDays = 1.0 / 864000;
inline constexpr TDateTime PlaybackFastStepDays = 1.0 / 86400;
// The clock's tick when no automatic playback runs.
inline constexpr int ClockTickMs = 250;
// The automatic playback's speed bar.
inline constexpr int PlaybackSpeedMinimum = 1;
inline constexpr int PlaybackSpeedMaximum = 20;
inline constexpr int PlaybackSpeedDefault = 10;

// The automatic playback steps every 525 - 25 x speed ms: 500 ms at 1, 275 ms
// at 10, 25 ms at 20 (speeds outside 1..20 count as the nearer end).
int AutoPlaybackInterval(int speed);

// The span of a loaded file: the first view (home) and the last record.
struct PlaybackSpan {
    TDateTime HomeStart = 0;
    TDateTime HomeEnd = 0;
    TDateTime EndTime = -1; // time of the last record; negative while none
    int RecordCount = 0;    // records loaded (at most PlaybackRecordLimit)
};

enum class PlaybackMove { FastReverse, Reverse, Forward, FastForward };

// The axis minimum after a move, or the minimum unchanged when the move is
// refused: reverse moves stop at the home start, forward moves once the last
// record is in view.
TDateTime MovedAxisMinimum(const PlaybackSpan& span, TDateTime axisMinimum, TDateTime axisMaximum,
                           PlaybackMove move);
// The last record lies inside the axis (before its maximum).
bool LastRecordInView(const PlaybackSpan& span, TDateTime axisMaximum);
// The axis start for the playback bar at position p (1..RecordCount):
// home start + (end - home start) / count x p. The home start when nothing is
// loaded.
TDateTime PlaybackBarStart(const PlaybackSpan& span, int position);

// The second pass of a playback load.
struct PlaybackPassHooks {
    // The loading window's bar, 0..100, after every record.
    std::function<void(int percent)> progress;
    // Each record placed at its time; index counts from 0.
    std::function<void(int index, const TrendRecord& record)> take;
};

// Reads the file's records through the reader (whose first pass counted
// recordCount of them) and hands out the first min(recordCount, 50,000).
// With milliseconds each record keeps its own time (moved to the next day
// past midnight); without, record i lies at the first record's time +
// i x SpacedRecordDays, and that spaced time is the one handed out. False
// when the reading failed or was aborted before the last wanted record.
bool ReadPlaybackRecords(TrendFileReader& reader, const QString& fileName, int recordCount,
                         bool withMilliseconds, const PlaybackPassHooks& hooks);
