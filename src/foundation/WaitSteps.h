#pragma once
// The steps the wait is made of: reading a monotonic clock, sleeping until a
// point of that clock and handling pending events. The program's wait uses
// the system's; tests drive the same turns with a clock of their own, so the
// count of sleeps and event passes can be checked without timing anything.

#include <QtGlobal>

#include <functional>

struct TWaitSteps {
    // Monotonic time in nanoseconds.
    std::function<qint64()> Now;
    // Sleeps until the given time of Now. final: the time is the end of the
    // wait, so it should not be passed by more than can be helped.
    std::function<void(qint64 until, bool final)> SleepUntil;
    std::function<void()> HandleEvents;
};

// Longest sleep of one turn of the wait (ns).
constexpr qint64 WaitTurnNanoseconds = 1000000;

// The wait of WaitMilliseconds on the given steps.
void WaitMillisecondsWith(const TWaitSteps& steps, quint16 milliseconds,
                          const volatile bool* cancel);

// Told of every wait WaitMilliseconds is asked for, with the milliseconds as
// asked, before the wait begins. Tests record through it what the program
// requests, so a wait of the wrong length shows however busy the machine is.
// Used on the window thread only; none by default.
using TWaitObserver = std::function<void(quint16 milliseconds)>;
// Puts the observer in place and returns the one it replaces.
TWaitObserver SetWaitObserver(TWaitObserver observer);
