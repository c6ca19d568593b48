#pragma once
// The trend chart's time base: twenty spans from "10 s" to "24 hrs", each
// shortened by the "Time Span" bar (1..100 % of the entry). The entries are
// the decimal day counts the chart has always used (multiples of 0.0000115
// days, slightly short of the nominal time), so recordings keep their look.

#include <QString>
#include <QStringList>

inline constexpr int TimeBaseCount = 20;
inline constexpr int DefaultTrendTimeBase = 1;     // "20 s"
inline constexpr int DefaultTimeSpanPosition = 50; // "Time Span" bar
// The span when no time base is selected, in days.
inline constexpr double UnselectedTimeBaseSpan = 0.000034722;

// The list's texts, "10 s" .. "24 hrs".
const QStringList& TimeBaseItems();

// The chart's time span in days for the selected item (-1: none) at the bar
// position (1..100).
double TimeBaseSpanDays(int item, int position);

// "Timebase_label": the span at the position in the item's unit, two
// decimals in the locale's form, e.g. "15.00 s". Empty for no valid item.
QString TimeBaseLabel(int item, int position);
// "MinTime_Label": the span at position 1 without unit, e.g. "0.30". Empty
// for no valid item.
QString MinimumTimeLabel(int item);
