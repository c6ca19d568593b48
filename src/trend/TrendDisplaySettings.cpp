/*
 * Reads, checks and writes the trend chart's display settings through a TReg opened on
 * TrendSettingsPath, and converts signal colours to and from decimal colour numbers.
 * LoadTrendDisplaySettings starts from the struct's defaults and replaces a value only when the
 * stored one is readable and in range. Out-of-range grid and width items fall back without
 * writing; a bad y range, time base or time span is also written back. SaveTrendDisplaySettings
 * writes all but the colours, which StoreTrendSignalColor writes one channel at a time.
 * ColorNumber and ColorFromNumberText are the pair that keep the colours' stored form.
 */
#include "TrendDisplaySettings.h"

#include "CustomRegistry.h"
#include "TrendMeasure.h"
#include "TrendTimeBase.h"
#include "WuvoShared.h"

#include <algorithm>

namespace {

// Section names below the settings path; the line widths use SignalSection instead.
const QString OscSection = QStringLiteral("OSC");
const QString ColorSection = QStringLiteral("COLORS");
const QString ScaleSection = QStringLiteral("SCALE");

// SignalSection(3) gives "SIGNAL3", so each channel's width sits in its own section.
QString SignalSection(int n) {
    return QStringLiteral("SIGNAL%1").arg(n);
}

// A level text in the invariant form (unreadable: 0), held to the limits of
// the level edits.
Fixed4 ReadLevel(const TReg& reg, const QString& name, const QString& defaultText) {
    // The default text goes through the same parse and clamp as a stored one; a stored "2500.00"
    // reads as 25000000 and is held to LevelLimit, 20000000.
    const Fixed4 value =
        TextToFixed4(reg.ReadString(ScaleSection, name, defaultText), nfInvariant, 0);
    return std::clamp(value, -LevelLimit, LevelLimit);
}

} // namespace

TrendChannelColors TrendDisplaySettings::DefaultColors() {
    return {QColor(255, 0, 0), QColor(0, 0, 255),   QColor(0, 0, 0),
            QColor(0, 128, 0), QColor(128, 0, 128), QColor(0, 255, 255)};
}

// Blue takes the top byte: QColor(0, 128, 0) gives 32768 and QColor(255, 0, 0) gives 255. toRgb
// first, so a colour held in another spec still gives its RGB parts.
qint32 ColorNumber(const QColor& color) {
    const QColor rgb = color.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

std::optional<QColor> ColorFromNumberText(const QString& text) {
    const std::optional<qint32> number = TCustomRegistry::ParseInteger(text);
    // A negative number, or one above 0xFFFFFF, gives none, and the caller keeps its default
    // colour.
    if (!number || *number < 0 || *number > 0xFFFFFF)
        return std::nullopt;
    // The reverse of ColorNumber: 32768 splits into red 0, green 128, blue 0.
    return QColor(*number & 0xFF, (*number >> 8) & 0xFF, (*number >> 16) & 0xFF);
}

TrendDisplaySettings LoadTrendDisplaySettings() {
    TReg reg;
    reg.SetPath(TrendSettingsPath);
    TrendDisplaySettings s;
    s.Legend = reg.ReadBoolean(OscSection, QStringLiteral("LEGEND"), false);
    s.AmPm = reg.ReadBoolean(OscSection, QStringLiteral("AMPM"), true);
    s.Grid = reg.ReadInteger(OscSection, QStringLiteral("Grid"), 0);
    if (s.Grid < 0 || s.Grid >= GridStyleCount)
        s.Grid = 0;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const auto color = ColorFromNumberText(
            reg.ReadString(ColorSection, QStringLiteral("COLORSIG%1").arg(n), QString()));
        // An unreadable or out-of-range colour leaves the channel's colour from DefaultColors.
        if (color)
            s.Colors[n] = *color;
    }
    s.YScale = reg.ReadInteger(OscSection, QStringLiteral("YSCALE"), 0);
    if (s.YScale < 0 || s.YScale >= YRangeCount) {
        s.YScale = 0;
        // The corrected item is written at once, so the store holds a valid item even if the
        // settings are never saved.
        reg.WriteInteger(OscSection, QStringLiteral("YSCALE"), 0);
    }
    s.TimeBase = reg.ReadInteger(OscSection, QStringLiteral("TIMEBASE"), 1);
    if (s.TimeBase < 0 || s.TimeBase >= TimeBaseCount) {
        s.TimeBase = 1;
        reg.WriteInteger(OscSection, QStringLiteral("TIMEBASE"), 1);
    }
    s.TimeSpan = reg.ReadInteger(OscSection, QStringLiteral("TIMEBASE_KNB"), 50);
    // Checked after TIMEBASE, so a span outside 1..100 also puts the time base back to item 1,
    // whatever TIMEBASE held.
    if (s.TimeSpan < 1 || s.TimeSpan > 100) {
        s.TimeBase = 1;
        s.TimeSpan = 50;
        reg.WriteInteger(OscSection, QStringLiteral("TIMEBASE_KNB"), 50);
    }
    s.AutoY = reg.ReadBoolean(OscSection, QStringLiteral("AUTOY"), true);
    s.MaxY = reg.ReadBoolean(OscSection, QStringLiteral("MAXY"), true);
    // The minimum switch is kept under "MINY1", the same name SaveTrendDisplaySettings writes.
    s.MinY = reg.ReadBoolean(OscSection, QStringLiteral("MINY1"), false);
    s.RealValues = reg.ReadBoolean(OscSection, QStringLiteral("REALVAL"), false);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        int width = reg.ReadInteger(SignalSection(n), QStringLiteral("CHANNELLW%1").arg(n), 1);
        // Width items run 0..LineWidthCount-1; anything else becomes item 1, four pixels by
        // LineWidthOfItem.
        if (width < 0 || width >= LineWidthCount)
            width = 1;
        s.LineWidth[n] = width;
    }
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // The defaults are texts: "0.00" and "100.00" are parsed and clamped like stored levels.
        s.MinLevel[n] =
            ReadLevel(reg, QStringLiteral("OSCALE%1MIN").arg(n), QStringLiteral("0.00"));
        s.MaxLevel[n] =
            ReadLevel(reg, QStringLiteral("OSCALE%1MAX").arg(n), QStringLiteral("100.00"));
    }
    for (int n = 1; n <= TrendChannelCount; ++n)
        s.UnitActive[n] =
            reg.ReadBoolean(ScaleSection, QStringLiteral("OSCALE_ACTIVE%1").arg(n), false);
    for (int n = 1; n <= TrendChannelCount; ++n)
        s.Unit[n] = reg.ReadString(ScaleSection, QStringLiteral("OSCALE_UNIT%1").arg(n), QString());
    return s;
}

void SaveTrendDisplaySettings(const TrendDisplaySettings& s) {
    TReg reg;
    // Opens its own TReg on the same path; the colours are left to StoreTrendSignalColor.
    reg.SetPath(TrendSettingsPath);
    reg.WriteBoolean(OscSection, QStringLiteral("LEGEND"), s.Legend);
    reg.WriteBoolean(OscSection, QStringLiteral("AMPM"), s.AmPm);
    reg.WriteInteger(OscSection, QStringLiteral("Grid"), s.Grid);
    reg.WriteInteger(OscSection, QStringLiteral("YSCALE"), s.YScale);
    reg.WriteInteger(OscSection, QStringLiteral("TIMEBASE"), s.TimeBase);
    reg.WriteInteger(OscSection, QStringLiteral("TIMEBASE_KNB"), s.TimeSpan);
    reg.WriteBoolean(OscSection, QStringLiteral("AUTOY"), s.AutoY);
    reg.WriteBoolean(OscSection, QStringLiteral("MAXY"), s.MaxY);
    reg.WriteBoolean(OscSection, QStringLiteral("MINY1"), s.MinY);
    reg.WriteBoolean(OscSection, QStringLiteral("REALVAL"), s.RealValues);
    for (int n = 1; n <= TrendChannelCount; ++n)
        reg.WriteInteger(SignalSection(n), QStringLiteral("CHANNELLW%1").arg(n), s.LineWidth[n]);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // Levels go out in the invariant form that ReadLevel parses back.
        reg.WriteString(ScaleSection, QStringLiteral("OSCALE%1MIN").arg(n),
                        FormatFixed4(0, 2, nfInvariant, s.MinLevel[n]));
        reg.WriteString(ScaleSection, QStringLiteral("OSCALE%1MAX").arg(n),
                        FormatFixed4(0, 2, nfInvariant, s.MaxLevel[n]));
        reg.WriteBoolean(ScaleSection, QStringLiteral("OSCALE_ACTIVE%1").arg(n), s.UnitActive[n]);
        reg.WriteString(ScaleSection, QStringLiteral("OSCALE_UNIT%1").arg(n), s.Unit[n]);
    }
}

void StoreTrendSignalColor(int n, const QColor& color) {
    // A channel outside 1..6 is ignored and nothing is written.
    if (n < 1 || n > TrendChannelCount)
        return;
    TReg reg;
    reg.SetPath(TrendSettingsPath);
    // Stored as the decimal text of ColorNumber, the form ColorFromNumberText reads back.
    reg.WriteString(ColorSection, QStringLiteral("COLORSIG%1").arg(n),
                    QString::number(ColorNumber(color)));
}
