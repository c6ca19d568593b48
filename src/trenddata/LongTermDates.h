#pragma once
// The automatic start/stop window of long-term trending: the rules that keep
// the start and stop edits in order, and the window a run takes from them.
// An edit without a date is "empty" (no value here).

#include "WuvoShared.h"

#include <QDateTime>
#include <optional>
#include <utility>

// The window of a run without a start/stop choice: the whole representable
// time (1 January 100 to 31 December 9999).
inline constexpr TDateTime LongTermOpenStart = -657434.0;
inline constexpr TDateTime LongTermOpenStop = 2958465.99999999;

// The stop an edited start gets when the stop is empty or before it.
inline constexpr int LongTermStopAfterStartSeconds = 60;

enum class LongTermStartStop { Disabled, Start, StartAndStop };

struct LongTermDates {
    std::optional<QDateTime> Start;
    std::optional<QDateTime> Stop;
};

// "Disabled": both edits are emptied.
void LongTermDisabledClicked(LongTermDates& dates);
// "Automatic Start" and "Automatic Start and Stop": with both edits empty the
// start becomes now (and the stop follows as for an edited start); otherwise
// nothing changes.
void LongTermAutomaticClicked(LongTermDates& dates, const QDateTime& now);
// The start was edited: emptied, the stop is emptied too; otherwise an empty
// stop or one before the start becomes the start plus 60 seconds.
void LongTermStartEdited(LongTermDates& dates);
// The stop was edited: emptied, the start is emptied too; otherwise a stop
// before a set start becomes the start plus 60 seconds.
void LongTermStopEdited(LongTermDates& dates);

// The start/stop window of a run: open unless long-term trending is enabled;
// then "Automatic Start" takes the start (an empty one reads as the earliest
// date) and "Automatic Start and Stop" both ends, only when the start is
// before the stop.
std::pair<TDateTime, TDateTime> LongTermRunWindow(bool enabled, LongTermStartStop mode,
                                                  const LongTermDates& dates);
