/*
 * Keeps one envelope per chart set, as a pair of limits, and derives the axis limits from the
 * envelopes and the display options. PlotOnSet widens an envelope by Margin and calls
 * ApplyYAxisRange only when the displayed set's envelope has crossed an enabled side of the
 * current axis. ApplyYAxisRange with reset restarts both envelopes.
 */
#include "TrendYAxis.h"

#include <algorithm>

double TrendYAxis::Margin(int set, const TrendYAxisOptions& options) const {
    const std::size_t i = index(set);
    // With the defaults of 7 major and 4 minor ticks there are 6 major and 5 minor steps, so an
    // envelope of 0..120 gives a margin of 120 / 6 / 5 = 4. The max() calls keep both divisors at
    // 1 or more for small tick counts.
    const int majorSteps = std::max(options.MajorTicks - 1, 1);
    const int minorSteps = std::max(options.MinorTicks + 1, 1);
    return (m_dblYAxisMax[i] - m_dblYAxisMin[i]) / majorSteps / minorSteps;
}

bool TrendYAxis::PlotOnSet(int set, double x, const TrendYAxisOptions& options, TrendYRange& axis) {
    const std::size_t i = index(set);
    // The margin comes from the envelope before this value widens it.
    const double margin = Margin(set, options);
    m_dblYAxisMax[i] = std::max(m_dblYAxisMax[i], x + margin);
    m_dblYAxisMin[i] = std::min(m_dblYAxisMin[i], x - margin);
    if (set != options.DisplayedSet())
        return false;
    const bool lower = options.MinAdjustEnabled() && axis.Minimum > m_dblYAxisMin[i];
    const bool higher = options.MaxAdjustEnabled() && m_dblYAxisMax[i] > axis.Maximum;
    if (!lower && !higher)
        return false;
    axis = ApplyYAxisRange(false, options);
    return true;
}

TrendYRange TrendYAxis::ApplyYAxisRange(bool reset, const TrendYAxisOptions& options) {
    if (reset) {
        m_dblYAxisMax[0] = 0;
        m_dblYAxisMin[0] = 0;
    }
    // The result starts from the percentage envelope. The percentage display puts fixed limits on
    // each side whose adjustment is off. The actual-value display with auto scaling takes the
    // enabled sides of the actual-value envelope, once that envelope has some width.
    double top = m_dblYAxisMax[6];
    double bottom = m_dblYAxisMin[6];
    if (reset || !options.RealValues) {
        if (reset || !options.MaxAdjustEnabled())
            top = 120;
        if (reset || !options.MinAdjustEnabled())
            bottom = options.SymmetricPercent ? -120 : 0;
    } else if (options.AutoScale && m_dblYAxisMax[0] != m_dblYAxisMin[0]) {
        if (options.MaxAdjustEnabled())
            top = m_dblYAxisMax[0];
        if (options.MinAdjustEnabled())
            bottom = m_dblYAxisMin[0];
    }
    // After a reset the percentage envelope holds the fixed range, for example 0..120. The next
    // percentage values widen it from there rather than from zero.
    if (reset) {
        m_dblYAxisMax[6] = top;
        m_dblYAxisMin[6] = bottom;
    }
    return TrendYRange{bottom, top};
}

QString TrendYAxis::Title(const TrendYAxisOptions& options) {
    return options.RealValues ? QStringLiteral("Actual Values") : QStringLiteral("%");
}
