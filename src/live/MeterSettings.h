#pragma once
// The look of the four monitor meters: each meter's type, the segment colour
// of its LED display, the line colour and time span of its strip chart. They
// are kept in MON\SETTINGS, section "MENU", and loaded each time the panel is
// shown while its loop is idle.

#include "MonitorMeters.h"

#include <QColor>
#include <QString>

enum TMeterType : int {
    mtAngularGauge = 0,
    mtSlidingScale = 1,
    mtLedDisplay = 2,
    mtStripChart = 3,
    mtLinearGauge = 4,
};
inline constexpr int MeterTypeCount = 5;
inline constexpr int TimeSpanCount = 27;
inline constexpr int DefaultTimeBase = 2; // "3 sec"

// Meters 1..4.
extern NumberedArray<int, MonitorMeterCount> MeterType;
extern NumberedArray<int, MonitorMeterCount> MeterLedColor;
extern NumberedArray<int, MonitorMeterCount> MeterChartColor;
extern NumberedArray<int, MonitorMeterCount> MeterTimeBase;
// The meter the selection dialog sets up (1..4), and the type it shows or
// the user chose.
extern int SetupMeter;
extern int SetupMeterType;

void InitializeMeterSettings();

// Reads the four meters' settings; a type outside 0..4 becomes 0, a colour
// above 4 becomes 4 and a time span above 26 becomes 26, each written back.
// A negative colour or time span (no list holds one) takes its default and
// is written back too.
void LoadMeterSettings();
// Writes meter n's four settings.
void StoreMeterSettings(int n);

// The time-span table: seconds and text of an index; an index outside the
// table is held to it.
int TimeSpanSeconds(int index);
QString TimeSpanText(int index);
// Segment colour of the LED display (lime unless 1 red, 2 blue, 3 yellow).
QColor LedColorOf(int index);
// Line colour of the strip chart (black unless 1 red, 2 blue, 3 yellow, 4 lime).
QColor ChartColorOf(int index);
