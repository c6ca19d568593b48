#pragma once
// The 100 % value of each monitor meter and its switch. The monitor panel
// draws meter n against MonitorScale[n] while MonitorScaleActive[n] is set;
// the signal scaling window (Scale.h) edits one entry per showing.
//
// The values are kept in the settings (SCL\SETTINGS, section "SCALE",
// "MSCALE1".."MSCALE6") in the invariant form: point as decimal separator,
// no grouping, two decimals ("2000.00"), so that a value reads back the same
// whatever the user's number format. The switches always start off.

#include "Fixed4.h"
#include "NumberedArray.h"

#include <QString>

inline constexpr int MonitorScaleCount = 6;
inline constexpr Fixed4 DefaultMonitorScale = 100 * Fixed4One;

// Entries 1..6.
extern NumberedArray<Fixed4, MonitorScaleCount> MonitorScale;
extern NumberedArray<quint8, MonitorScaleCount> MonitorScaleActive;
// The entry the window edits, 1..6; the caller sets it before showing it.
extern quint8 ScaleChannel;

// The start values: 100.0 each, every switch off, channel 1.
void InitializeMonitorScales();
// Reads MSCALE1..6 (default "100.0"). A text in the invariant form is taken
// as it is; a value stored in the user's number format (with grouping or a
// decimal comma) is still understood; anything else gives 0.
void LoadMonitorScales();
// Writes MonitorScale[channel] in the invariant form; other channels are
// ignored.
void StoreMonitorScale(int channel);

// The stored text of a value: invariant form with two decimals.
QString MonitorScaleText(Fixed4 value);
// The value of a stored text (see LoadMonitorScales); 0 when unreadable.
Fixed4 MonitorScaleFromText(const QString& text);
