#pragma once
// Reading the device's event history without a window. The device keeps its
// last 447 events in a circular store numbered 1..447: register 1119 gives
// the newest number (0: empty), writing a number to 1120 selects an event
// (read back to check the selection), and 1121..1124 then hold its record
// (fault code, level, time stamp, date stamp; code 0 or 65535: no event).
//
// The read lists the events newest first into an event list and keeps each
// record in EventRecords. The device wants its service code again before
// the first selection, before every fiftieth further one, and before the one
// repetition of a selection that read back another number. A request that
// fails is sent again every 100 ms, without the link's error window, until it
// succeeds, EventHistoryStop is set (Refresh's Cancel, Stop, Close) or the
// link is gone. The unlock is the one request that may ask the user: Abort
// there ends the read like Cancel.
//
// It runs on the window thread; its waits handle pending events, which is
// how Cancel reaches it.

#include "EventList.h"
#include "EventRecord.h"
#include "StatusState.h"

#include <QString>
#include <functional>

// The read's waits; tests may shorten them.
struct TEventHistoryTiming {
    quint16 RetryWait = 100;  // ms before a failed request is sent again
    quint16 UnlockWait = 100; // ms after each unlock, before the selection
    quint16 EndWait = 250;    // ms the full progress bar stays before it is cleared
};
extern TEventHistoryTiming EventHistoryTiming;

// Selections between two unlocks.
inline constexpr int EventUnlockInterval = 50;
// The line that closes every read.
inline const QString AllEventsReadText = QStringLiteral("All events read.");

enum class TEventHistoryEnd {
    Complete,         // every stored event was listed (none when the store is empty)
    EmptyRecord,      // a selected event held no record (code 0 or 65535)
    Mismatch,         // the device selected another event twice in a row
    Cancelled,        // EventHistoryStop, or Abort in the unlock's error window
    LinkLost,         // the link closed or its connection dropped
    BadPresentNumber, // register 1119 gave a number above 447: nothing was selected
    NoNode,           // no device address (0 or above 254): nothing was sent
};

// The progress bar: position within 0..maximum; reading is true while the
// read runs (the bar's colour shows it).
using TEventHistoryProgress = std::function<void(int position, int maximum, bool reading)>;

// "Fault #001: [Nov 12 at 3:15 PM] <fault text>" for the count-th event read.
QString EventHistoryLine(int Count, const TEventRecordText& Text);

// Reads the whole event history of the node into List (emptied first), closes
// it with "All events read." (number 0) and sets EventHistoryStop. Every
// request goes to Node; a node outside 1..254 sends nothing.
TEventHistoryEnd ReadEventHistory(quint16 Node, TEventList& List,
                                  const TEventHistoryProgress& Progress = {});
