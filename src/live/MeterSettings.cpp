/*
 * Holds the look of the four monitor meters in globals indexed from 1 and moves it to and from the
 * MENU section of the monitor registry path. Each key is a prefix plus the meter number, such as
 * MONITORLEDC3 for meter 3. Loading repairs out-of-range values and writes the repair back.
 * Storing writes one meter's four values. The time-span table and the colour functions turn stored
 * indexes into seconds, labels and colours.
 */
#include "MeterSettings.h"

#include "CustomRegistry.h"

#include <algorithm>

NumberedArray<int, MonitorMeterCount> MeterType{};
NumberedArray<int, MonitorMeterCount> MeterLedColor{};
NumberedArray<int, MonitorMeterCount> MeterChartColor{};
NumberedArray<int, MonitorMeterCount> MeterTimeBase{};
int SetupMeter = 1;
int SetupMeterType = 0;

namespace {

const QString MonitorPath = QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\MON\\SETTINGS");
const QString MenuSection = QStringLiteral("MENU");

struct TimeSpan {
    int seconds;
    const char* text;
};
constexpr std::array<TimeSpan, TimeSpanCount> TimeSpans = {{
    {1, "1 sec"},      {2, "2 sec"},      {3, "3 sec"},     {4, "4 sec"},     {5, "5 sec"},
    {10, "10 sec"},    {20, "20 sec"},    {30, "30 sec"},   {40, "40 sec"},   {50, "50 sec"},
    {60, "1 min"},     {120, "2 min"},    {180, "3 min"},   {240, "4 min"},   {300, "5 min"},
    {600, "10 min"},   {1200, "20 min"},  {1800, "30 min"}, {2400, "40 min"}, {3000, "50 min"},
    {3600, "1 hr"},    {7200, "2 hrs"},   {10800, "3 hrs"}, {14400, "4 hrs"}, {18000, "5 hrs"},
    {36000, "10 hrs"}, {86400, "24 hrs"},
}};

QString Key(const char* name, int n) {
    return QLatin1String(name) + QString::number(n);
}

// Reads one setting; a value above its highest is written back as the
// highest, a negative one as the default.
int ReadCapped(TReg& reg, const char* name, int n, int defaultValue, int highest) {
    // A stored LED colour of 7 becomes 4 and -2 becomes 0, each written back; a value within
    // 0..highest comes back unchanged and is not rewritten.
    int value = reg.ReadInteger(MenuSection, Key(name, n), defaultValue);
    if (value > highest || value < 0) {
        value = value < 0 ? defaultValue : highest;
        reg.WriteInteger(MenuSection, Key(name, n), value);
    }
    return value;
}

} // namespace

void InitializeMeterSettings() {
    // Defaults without touching the registry; the time base here is index 0 (1 sec), not the 3-sec
    // default that loading uses for a missing key.
    MeterType.fill(mtAngularGauge);
    MeterLedColor.fill(0);
    MeterChartColor.fill(0);
    MeterTimeBase.fill(0);
    SetupMeter = 1;
    SetupMeterType = 0;
}

void LoadMeterSettings() {
    TReg reg;
    reg.SetPath(MonitorPath);
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        int type = reg.ReadInteger(MenuSection, Key("MONITORMTR", n), mtAngularGauge);
        // The type is not capped: any value outside 0..4, too high or negative, falls back to the
        // angular gauge.
        if (type < 0 || type >= MeterTypeCount) {
            type = mtAngularGauge;
            reg.WriteInteger(MenuSection, Key("MONITORMTR", n), type);
        }
        MeterType[n] = type;
        MeterLedColor[n] = ReadCapped(reg, "MONITORLEDC", n, 0, 4);
        MeterTimeBase[n] = ReadCapped(reg, "MONITORintTB", n, DefaultTimeBase, TimeSpanCount - 1);
        MeterChartColor[n] = ReadCapped(reg, "MONITORSIGC", n, 0, 4);
    }
}

void StoreMeterSettings(int n) {
    // A meter number outside 1..MonitorMeterCount writes nothing.
    if (n < 1 || n > MonitorMeterCount)
        return;
    TReg reg;
    reg.SetPath(MonitorPath);
    reg.WriteInteger(MenuSection, Key("MONITORMTR", n), MeterType[n]);
    reg.WriteInteger(MenuSection, Key("MONITORLEDC", n), MeterLedColor[n]);
    reg.WriteInteger(MenuSection, Key("MONITORSIGC", n), MeterChartColor[n]);
    reg.WriteInteger(MenuSection, Key("MONITORintTB", n), MeterTimeBase[n]);
}

int TimeSpanSeconds(int index) {
    // The clamp keeps the index inside the table: 40 gives 86400 seconds, and -1 gives 1 second.
    return TimeSpans[static_cast<std::size_t>(std::clamp(index, 0, TimeSpanCount - 1))].seconds;
}

QString TimeSpanText(int index) {
    return QLatin1String(
        TimeSpans[static_cast<std::size_t>(std::clamp(index, 0, TimeSpanCount - 1))].text);
}

QColor LedColorOf(int index) {
    // Index 0, index 4 and any other value give lime, so the LED segments are never black.
    switch (index) {
    case 1:
        return Qt::red;
    case 2:
        return Qt::blue;
    case 3:
        return Qt::yellow;
    default:
        return QColor(0, 255, 0);
    }
}

QColor ChartColorOf(int index) {
    // Unlike the LED colours, 0 and anything outside 1..4 give black, while 4 gives lime.
    switch (index) {
    case 1:
        return Qt::red;
    case 2:
        return Qt::blue;
    case 3:
        return Qt::yellow;
    case 4:
        return QColor(0, 255, 0);
    default:
        return Qt::black;
    }
}
