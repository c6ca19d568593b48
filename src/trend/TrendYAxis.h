#pragma once
// The trend chart's y axis: the envelopes of the plotted values and the rules
// that turn them and the display settings into the axis limits.
//
// The chart carries each trend channel twice: the actual value on chart
// channel n - 1 (set 0) and the percentage of its range on chart channel
// n + 5 (set 6). Each set keeps one envelope over all its channels, which
// every plotted value widens to the value plus or minus one minor tick
// interval. The displayed set's axis moves only when its envelope leaves the
// current range and automatic adjustment is on, so a steady signal never
// redraws the axis.

#include <QString>
#include <array>

// The two sets of chart channels; the numbers are the first chart channel of
// each set and the index of its envelope.
inline constexpr int ActualValueSet = 0;
inline constexpr int PercentageSet = 6;

struct TrendYAxisOptions {
    bool AutoScale = true;         // "Automatic Scaling"
    bool MaxAdjust = true;         // "Maximum Adjust Enabled"
    bool MinAdjust = false;        // "Minimum Adjust Enabled"
    bool RealValues = false;       // "Display Actual Values on Y-Axis"
    bool SymmetricPercent = false; // "-120% to 120%" rather than "0 - 120%"
    int MajorTicks = 7;
    int MinorTicks = 4; // minor ticks between two major ones

    bool MaxAdjustEnabled() const { return AutoScale && MaxAdjust; }
    bool MinAdjustEnabled() const { return AutoScale && MinAdjust; }
    // The set the chart shows.
    int DisplayedSet() const { return RealValues ? ActualValueSet : PercentageSet; }
};

struct TrendYRange {
    double Minimum = 0;
    double Maximum = 120;
    bool operator==(const TrendYRange&) const = default;
};

class TrendYAxis {
public:
    // Widens the envelope of set (ActualValueSet or PercentageSet) to the
    // value x plus or minus one minor tick interval of that envelope. When set
    // is the displayed one and its envelope now lies outside axis on a side
    // whose adjustment is enabled, gives true with axis set to the new limits
    // (ApplyYAxisRange without reset); otherwise axis is left as it is.
    bool PlotOnSet(int set, double x, const TrendYAxisOptions& options, TrendYRange& axis);

    // The axis limits the settings and envelopes give. With reset the
    // actual-value envelope starts again at 0 and the percentage envelope
    // takes the new limits, which are then the percentage range of the
    // settings (0..120 or -120..120).
    TrendYRange ApplyYAxisRange(bool reset, const TrendYAxisOptions& options);

    // One minor tick interval of set's envelope.
    double Margin(int set, const TrendYAxisOptions& options) const;

    double EnvelopeMaximum(int set) const { return m_dblYAxisMax[index(set)]; }
    double EnvelopeMinimum(int set) const { return m_dblYAxisMin[index(set)]; }

    // "Actual Values" or "%".
    static QString Title(const TrendYAxisOptions& options);

private:
    static std::size_t index(int set) { return set == ActualValueSet ? 0 : 6; }

    // Elements 0 (actual values) and 6 (percentages); 1..5 are not used.
    std::array<double, 7> m_dblYAxisMax{0, 0, 0, 0, 0, 0, 120};
    std::array<double, 7> m_dblYAxisMin{};
};
