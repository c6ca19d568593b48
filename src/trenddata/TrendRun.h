#pragma once
// The trend recorder's recording run without its window: which channels are
// read and through which channel's read (the cycle's read plan), the reads of
// one cycle, whether a pass is accepted (trigger and long-term window), and
// the loop itself. The loop reaches the link, the chart, the sample buffer and
// the recording file only through hooks, so it runs and is tested without a
// window; the recorder window fills the hooks.
//
// A cycle is six passes; pass k handles channel k. Each node is read at most
// once a cycle, through the first active channel on that node, and only the
// signal blocks its channels need. Every accepted pass whose read did not fail
// is stored in the sample buffer (six records a cycle); the chart gets one
// point a cycle, and the points of a cycle are drawn inside one update
// bracket, which is closed at the end of every cycle whatever the reads did.

#include "NodeReadPlan.h"
#include "TrendState.h"
#include "WuvoShared.h"

#include <functional>

// The chart holds at most this many points a run, then starts over.
inline constexpr int TrendChartPointLimit = 50000;

// The channels of a run from the node (0: none) and signal row (-1: nothing
// selected) chosen for channels 1..6, by the node
// read plan (NodeReadPlan.h): a channel is active unless it has no node or
// its signal is a row that is never read from the device (the "NOT USED"
// kind); a channel without a signal on a node is still active, so its node's
// scaling is read at Start.
void BuildTrendChannels(TTrendChannels& channels,
                        const NumberedArray<int, TrendChannelCount>& nodes,
                        const NumberedArray<int, TrendChannelCount>& signalRows);
// Channel n (1..6) is read and its signal is a valid row.
bool TrendChannelHasSignal(const TTrendChannels& channels, int n);
// No channel has a signal: a run has nothing to record.
bool NoTrendSignals(const TTrendChannels& channels);
// The value of channel n: its own last value, put back into its signal row
// first (one row may serve channels on several nodes) and read through the
// row's conversions; 0 for a channel without a valid signal row.
Fixed4 TrendChannelValue(const TTrendChannels& channels, int n);

// The node addresses read in the current cycle.
using TrendCycleReads = NodeReadSet;

// Reads the blocks of a node (ReadMonitorBlocks in the program).
using TrendBlockReader = std::function<bool(quint8 node, quint8 blockMask)>;

// Channel k's read: selects scaling slot k; an inactive channel, or one whose
// node was already read this cycle, counts as read; any other channel of a
// group fails (its group's read failed). The group's first channel reads the
// blocks of its mask from its node; after a good read the node joins the
// cycle's set and every channel of k's group takes its signal's value.
bool ReadTrendChannel(TTrendChannels& channels, TrendCycleReads& reads, int k,
                      const TrendBlockReader& readBlocks);

// ---------------------------------------------------------------- acceptance

// What the trigger and the long-term window make of a pass.
struct TrendPassState {
    bool Accepted = true;
    bool TriggerMark = false; // the pass fired the trigger (the record's mark)
};

// The trigger test of a pass whose reads for it succeeded (readsOk) or not:
// a rising trigger accepts a value at least the level, a falling one at most
// the level. A rejected pass clears TrendContinuous; a firing one disarms the
// trigger when it is a single shot.
void ApplyTriggerTest(TrendPassState& pass, bool readsOk, Fixed4 value, bool singleShot);
// Outside the long-term window (before its start or not before its stop) a
// pass is not accepted.
void ApplyLongTermWindow(TrendPassState& pass, bool enabled, TDateTime now, TDateTime start,
                         TDateTime stop);

// The value as a percentage of its range (fixed point): of max for a range
// symmetric about zero (rounded to a whole percent), else of max - min
// (rounded to 0.0001); the value is not offset by min. 0 for an empty range.
Fixed4 TrendPercent(Fixed4 value, Fixed4 maximum, Fixed4 minimum);

// Counts a complete cycle while recording; true when a record is due (every
// SampleDivisor cycles; a divisor of 0 counts as 1).
bool CountRecordCycle();

// ---------------------------------------------------------------- the loop

struct TrendRunHooks {
    // Handles pending window messages (Stop, Close and the other handlers).
    std::function<void()> processMessages;
    // False once the window that runs the loop is gone: the loop returns at
    // once and calls no other hook.
    std::function<bool()> alive;
    TrendBlockReader readBlocks;
    std::function<bool()> isOnline;
    // "Communication has been lost."
    std::function<void()> communicationLost;
    // Adds a chart point at the present time and gives its index.
    std::function<int()> addChartPoint;
    std::function<void()> clearChart;
    std::function<void()> beginUpdate;
    std::function<void()> endUpdate;
    // Draws channel k's value at the current chart point.
    std::function<void(int k, Fixed4 value)> plot;
    std::function<void(const TrendValues& values, TDateTime time)> storeSample;
    std::function<void(const TrendValues& values, bool triggerMark)> writeRecord;
    // At the end of every cycle, after the bracket closed: repaint, keypad.
    std::function<void()> cycleDone;
    // The trigger is a single shot.
    std::function<bool()> singleShot;
    // The pass lies outside the long-term start/stop window.
    std::function<bool(TDateTime now)> outsideLongTermWindow;
    // The present time; the real clock when empty.
    std::function<TDateTime()> now;
};

enum class TrendRunEnd {
    AtPassEnd,  // the stop flag was seen at the end of a pass
    AfterRead,  // the stop flag was seen right after a channel's read
    WindowGone, // the window was closed for good under the loop
};

struct TrendRunResult {
    TrendRunEnd end = TrendRunEnd::AtPassEnd;
    int channel = 1; // the pass in which the run ended
    long cycles = 0; // complete cycles
};

class TrendRecordingLoop {
public:
    explicit TrendRecordingLoop(TrendRunHooks hooks) : m_hooks(std::move(hooks)) {}

    // Runs passes until TrendStopRequested is set. The chart's update bracket
    // is closed on every way out.
    TrendRunResult Run();

    // Whether the loop holds the chart's update bracket open.
    bool BracketOpen() const { return m_bracketOpen; }

private:
    bool gone() const { return m_hooks.alive && !m_hooks.alive(); }
    TDateTime now() const;
    void begin();
    void end();
    bool triggerReads();

    TrendRunHooks m_hooks;
    TrendCycleReads m_reads;
    bool m_bracketOpen = false;
    bool m_pointThisCycle = false;
    bool m_cycleFailed = false;
};
