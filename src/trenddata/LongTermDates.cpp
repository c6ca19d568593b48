/*
 * Keeps the optional start and stop dates of long-term trending consistent after each button click
 * or edit, and turns them into the window a run uses. Clicking an automatic mode seeds an empty
 * start with now and then applies the start-edit rule; the run window reads an empty date as
 * LongTermOpenStart.
 */
#include "LongTermDates.h"

#include "TrendTime.h"

namespace {

TDateTime dateOrEarliest(const std::optional<QDateTime>& value) {
    // With an empty stop read as LongTermOpenStart, a stop left empty in StartAndStop mode is
    // never after the start, so the window stays open.
    return value ? ToTrendDateTime(*value) : LongTermOpenStart;
}

} // namespace

void LongTermDisabledClicked(LongTermDates& dates) {
    dates.Start.reset();
    dates.Stop.reset();
}

void LongTermAutomaticClicked(LongTermDates& dates, const QDateTime& now) {
    if (dates.Start || dates.Stop)
        return;
    dates.Start = now;
    LongTermStartEdited(dates);
}

void LongTermStartEdited(LongTermDates& dates) {
    if (!dates.Start) {
        dates.Stop.reset();
        return;
    }
    // Example: start 10:00:00 with stop 09:59:00 gives stop 10:01:00; a stop equal to the start
    // stays.
    if (!dates.Stop || *dates.Stop < *dates.Start)
        dates.Stop = dates.Start->addSecs(LongTermStopAfterStartSeconds);
}

void LongTermStopEdited(LongTermDates& dates) {
    if (!dates.Stop) {
        dates.Start.reset();
        return;
    }
    // A stop with no start leaves both as they are: the start is never filled from the stop.
    if (dates.Start && *dates.Stop < *dates.Start)
        dates.Stop = dates.Start->addSecs(LongTermStopAfterStartSeconds);
}

std::pair<TDateTime, TDateTime> LongTermRunWindow(bool enabled, LongTermStartStop mode,
                                                  const LongTermDates& dates) {
    std::pair<TDateTime, TDateTime> window{LongTermOpenStart, LongTermOpenStop};
    if (!enabled)
        return window;
    if (mode == LongTermStartStop::Start) {
        window.first = dateOrEarliest(dates.Start);
    } else if (mode == LongTermStartStop::StartAndStop) {
        const TDateTime start = dateOrEarliest(dates.Start);
        const TDateTime stop = dateOrEarliest(dates.Stop);
        // A start not before the stop, equal times included, leaves both ends open.
        if (start < stop)
            window = {start, stop};
    }
    return window;
}
