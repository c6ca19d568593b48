/*
 * Runs the second reading pass of a playback load and works out the playback moves and the
 * playback bar over a loaded span. ReadPlaybackRecords drives the reader's callback, which does
 * four things for each record: it stops counting once it has the wanted number of records,
 * re-spaces the times of files without milliseconds, reports progress and hands the record to the
 * take hook. MovedAxisMinimum uses LastRecordInView to refuse forward moves once the end is shown.
 */
#include "TrendPlayback.h"

#include "FileDrive.h"
#include "TrendFileReader.h"

#include <algorithm>
#include <cmath>

int AutoPlaybackInterval(int speed) {
    return 525 - 25 * std::clamp(speed, PlaybackSpeedMinimum, PlaybackSpeedMaximum);
}

// While nothing is loaded, EndTime is negative, so this is false and forward moves are never
// refused.
bool LastRecordInView(const PlaybackSpan& span, TDateTime axisMaximum) {
    return span.EndTime >= 0 && span.EndTime < axisMaximum;
}

TDateTime MovedAxisMinimum(const PlaybackSpan& span, TDateTime axisMinimum, TDateTime axisMaximum,
                           PlaybackMove move) {
    switch (move) {
    case PlaybackMove::FastReverse:
    case PlaybackMove::Reverse: {
        // An axis already at or left of the home start stays where it is instead of being pulled
        // forward to it.
        if (axisMinimum <= span.HomeStart)
            return axisMinimum;
        // Example: home 100, minimum 100.000005; a fast reverse (about 0.0000116) would give about
        // 99.999993 and is held at 100, while a plain reverse (about 0.0000012) gives about
        // 100.0000038.
        const TDateTime step =
            move == PlaybackMove::FastReverse ? PlaybackFastStepDays : PlaybackStepDays;
        // Never before the first record's view.
        return std::max(axisMinimum - step, span.HomeStart);
    }
    case PlaybackMove::Forward:
    case PlaybackMove::FastForward:
        if (LastRecordInView(span, axisMaximum))
            return axisMinimum;
        // No upper bound applies here; a later call refuses once the last record falls before the
        // axis maximum.
        return axisMinimum +
               (move == PlaybackMove::FastForward ? PlaybackFastStepDays : PlaybackStepDays);
    }
    return axisMinimum;
}

TDateTime PlaybackBarStart(const PlaybackSpan& span, int position) {
    // This guard keeps the division below from dividing by a zero count.
    if (span.RecordCount <= 0 || span.EndTime < 0)
        return span.HomeStart;
    // Example: home 0, end 1, four records; position 2 gives 0.5, and position 4 gives the end
    // time.
    return span.HomeStart + (span.EndTime - span.HomeStart) / span.RecordCount * position;
}

bool ReadPlaybackRecords(TrendFileReader& reader, const QString& fileName, int recordCount,
                         bool withMilliseconds, const PlaybackPassHooks& hooks) {
    const int wanted = std::min(recordCount, PlaybackRecordLimit);
    if (wanted < 1)
        return false;
    int index = 0;
    int lastPercent = -1;
    // Time base for the re-spaced times; taken from the first record handed out.
    TDateTime first = 0;
    const bool read = reader.ReadTrendRecords(fileName, [&](const TrendRecord& record) {
        if (index >= wanted)
            return;
        TrendRecord placed = record;
        if (index == 0)
            first = record.Time;
        else if (!withMilliseconds)
            placed.Time = first + index * SpacedRecordDays;
        ++index;
        // Rounded, not truncated: with 3 wanted, the bar reads 33, 67, 100.
        const int percent =
            static_cast<int>(std::lround(static_cast<double>(index) * 100.0 / wanted));
        // Progress is reported only when the whole percent changes, so even 50,000 records give at
        // most 101 calls.
        if (percent != lastPercent && hooks.progress) {
            lastPercent = percent;
            hooks.progress(percent);
        }
        if (hooks.take)
            hooks.take(index - 1, placed);
        // The rest of the file is not wanted: end the reading at the next line.
        if (index == wanted && wanted < recordCount)
            FileReadAborted = true;
    });
    // A false from the reader still counts as success when wanted < recordCount, since that is the
    // case in which this pass set the abort flag itself.
    return index == wanted && (read || wanted < recordCount);
}
