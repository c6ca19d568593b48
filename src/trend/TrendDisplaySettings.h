#pragma once
// The trend recorder's display settings, kept below OSC\SETTINGS: legend,
// 12-hour time, grid, y range and automatic scaling, time base, actual values
// or percentages (section "OSC"), the six signal colours ("COLORS"), the line
// widths ("SIGNAL1".."SIGNAL6") and the per-channel levels, unit switches and
// units ("SCALE"). Every value is a string; colours are decimal colour
// numbers (red + 256 × green + 65536 × blue), levels invariant number text.

#include "Fixed4.h"
#include "TrendState.h"

#include <QColor>
#include <QString>
#include <optional>

inline const QString TrendSettingsPath =
    QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\OSC\\SETTINGS");

// "Grid": "Solid", "Dash", "Dots", "Dot Dash Dot", "Dash Dot Dot", "None".
inline constexpr int GridStyleCount = 6;
// "YSCALE": "0 - 120%", "-120% to 120%".
inline constexpr int YRangeCount = 2;
// Width list items "1X".."4X".
inline constexpr int LineWidthCount = 4;

// The colour of each channel, channel 1 first.
using TrendChannelColors = NumberedArray<QColor, TrendChannelCount>;

struct TrendDisplaySettings {
    bool Legend = false;
    bool AmPm = true;
    int Grid = 0;
    int YScale = 0;
    int TimeBase = 1;
    int TimeSpan = 50; // "Time Span" bar position, 1..100
    bool AutoY = true;
    bool MaxY = true;
    bool MinY = false;
    bool RealValues = false;
    // Channels 1..6.
    TrendChannelColors Colors = DefaultColors();
    NumberedArray<int, TrendChannelCount> LineWidth{1, 1, 1, 1, 1, 1}; // width list item
    NumberedArray<Fixed4, TrendChannelCount> MinLevel{};
    NumberedArray<Fixed4, TrendChannelCount> MaxLevel{1000000, 1000000, 1000000,
                                                      1000000, 1000000, 1000000};
    NumberedArray<bool, TrendChannelCount> UnitActive{};
    NumberedArray<QString, TrendChannelCount> Unit;

    bool operator==(const TrendDisplaySettings&) const = default;

    // Red, blue, black, green, purple, aqua.
    static TrendChannelColors DefaultColors();
};

// Reads every value; a missing or invalid one gives its default. An invalid
// YSCALE, TIMEBASE or TIMEBASE_KNB is corrected in the store at once (a bad
// TIMEBASE_KNB also selects time base 1).
TrendDisplaySettings LoadTrendDisplaySettings();
// Writes every value but the colours, which StoreTrendSignalColor writes as
// they change.
void SaveTrendDisplaySettings(const TrendDisplaySettings& settings);
// "COLORS"/"COLORSIGn" for channel n (1..6).
void StoreTrendSignalColor(int n, const QColor& color);

// The decimal colour number of a colour, and the colour of a number text
// (none for a text that is not a number 0..16777215).
qint32 ColorNumber(const QColor& color);
std::optional<QColor> ColorFromNumberText(const QString& text);

// The pixel width of width list item i ("1X".."4X": 2, 4, 6, 8).
inline int LineWidthOfItem(int item) {
    return 2 * item + 2;
}
