#pragma once
// Which of the trend recorder window's controls a user may use, decided from
// what the window is doing. Every command of the window that changes its
// state ends by applying this table (TTrender::ApplyControlStates), so the
// rules live in one place instead of in the handlers.

#include "TrendState.h"

#include <iosfwd>

// What occupies the window.
enum class TrenderPhase {
    Idle,
    // A file is being loaded for playback.
    Loading,
    // Start is preparing or running the recording loop.
    Running,
    // The scaling read at Start failed: "&Playback" and the trigger stay
    // off until Stop is clicked.
    FailedStart,
    // The demo timer runs.
    Demo,
};

struct TrenderSituation {
    // The window was opened offline: playback and demo only.
    bool offline = false;
    TrenderPhase phase = TrenderPhase::Idle;
    // The "Measure Mode" page is shown.
    bool measureMode = false;
    bool playbackLoaded = false;
    bool autoPlayback = false;
    bool recordingOn = false;
    // The signal lists hold signals of the firmware in use.
    bool signalsListed = true;
    // The link was a network (multi-drop) one when the window was last
    // shown: the node lists and the network commands serve it. Until the
    // first showing they are as made.
    bool network = true;
    // The window's "Scan Network" runs.
    bool scanning = false;
    // "Close" was asked: every channel's on/off box is free again.
    bool closing = false;
    // Per channel: its list shows a signal.
    NumberedArray<bool, TrendChannelCount> channelSelected{};
    // Per channel: its on/off box and value label follow its signal choice
    // (since the choice or the channel's set-up for a run, the demo or a
    // file). Otherwise they are free, as the window is made and once an
    // automatic playback has ended; an automatic playback holds them off
    // while it runs.
    NumberedArray<bool, TrendChannelCount> channelFollowsChoice{};
};

struct TrenderControlStates {
    bool start = false;       // START1, menu "Trender On"
    bool clear = false;       // CLEAR1
    bool print = false;       // Print1, Preview, the report menu's printing
    bool playback = false;    // PlayBack1
    bool save = false;        // SaveRecord1
    bool copy = false;        // menu "Copy"
    bool recordOn = false;    // Recording1
    bool recordOff = false;   // Recording_Off1
    bool longTerm = false;    // the long-term controls
    bool signalLists = false; // Signal1..Signal6
    bool trigger = false;     // Trigger1
    bool sampleRate = false;  // SampleBox, CustRate
    bool scaling = false;     // Scaling
    bool speed = false;       // Speedbar
    bool realValues = false;  // RealVal
    bool chartModes = false;  // Normal, Cursor, Scroll, Zoom, Measure
    // HOMEStartPoint1 and AutomaticPlayback1 (they stop an automatic playback).
    bool playbackHome = false;
    // FastReverse1, Reverse1, Forward1, FastForward1.
    bool playbackMoves = false;
    bool playbackBar = false;                                 // PLAYBACKBAR
    bool nodeLists = false;                                   // Node1..Node6
    bool networkCommands = false;                             // menu "Scan Network", "Network Tree"
    NumberedArray<bool, TrendChannelCount> channelSwitches{}; // S1CC..S6CC
    NumberedArray<bool, TrendChannelCount> valueLabels{};     // S1C..S6C

    bool operator==(const TrenderControlStates&) const = default;
};

TrenderControlStates TrenderControlStatesFor(const TrenderSituation& s);

// For test output.
void PrintTo(TrenderPhase phase, std::ostream* os);
void PrintTo(const TrenderControlStates& states, std::ostream* os);
