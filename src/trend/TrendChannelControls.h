#pragma once
// The six channel rows of the trend recorder's "Signals" page, numbered 1..6:
// each channel's on/off box and colour swatch, its signal and node lists,
// its value label and its scale label. The window holds them; its chart
// display and its playback work with them, and read a channel's signal
// choice through them.

#include "NumberedArray.h"
#include "TrendState.h"

class QCheckBox;
class QComboBox;
class QLabel;

struct TrendChannelControls {
    NumberedArray<QCheckBox*, TrendChannelCount> SCC{};
    NumberedArray<QLabel*, TrendChannelCount> SWATCH{};
    NumberedArray<QComboBox*, TrendChannelCount> Signal{};
    NumberedArray<QComboBox*, TrendChannelCount> Node{};
    NumberedArray<QLabel*, TrendChannelCount> SC{};
    NumberedArray<QLabel*, TrendChannelCount> SIGSCALE{};

    // Row of the signal selected in channel n's list, -1 when nothing is
    // selected.
    int ChannelSignal(int n) const;
    // Channel n's list shows a signal (its item 0 is "No Signal Selected").
    bool ChannelSelected(int n) const;
};
