// The trend recorder's display settings below OSC\SETTINGS: defaults, round
// trip, decimal colour numbers, and the corrections of invalid values.

#include "TrendDisplaySettings.h"
#include "CustomRegistry.h"
#include "TempSettings.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages: every value as the settings store holds it.
void PrintTo(const TrendDisplaySettings& s, std::ostream* os) {
    *os << "legend " << s.Legend << " ampm " << s.AmPm << " grid " << s.Grid << " yscale "
        << s.YScale << " timebase " << s.TimeBase << "/" << s.TimeSpan << " auto " << s.AutoY
        << s.MaxY << s.MinY << " real " << s.RealValues;
    // Channel arrays are indexed 1..TrendChannelCount, so element 0 is never printed.
    for (int n = 1; n <= TrendChannelCount; ++n)
        *os << " | " << n << ": colour " << ColorNumber(s.Colors[n]) << " width " << s.LineWidth[n]
            << " levels " << s.MinLevel[n] << ".." << s.MaxLevel[n] << " unit " << s.UnitActive[n]
            << " '" << s.Unit[n].toStdString() << "'";
}

namespace {

class TrendDisplaySettingsTest : public ::testing::Test {
protected:
    QString read(const QString& section, const QString& name) {
        TReg reg;
        reg.SetPath(TrendSettingsPath);
        return reg.ReadString(section, name, QStringLiteral("<none>"));
    }
    // Seeds raw text into the store, so tests can check how the loader handles bad values.
    void write(const QString& section, const QString& name, const QString& value) {
        TReg reg;
        reg.SetPath(TrendSettingsPath);
        reg.WriteString(section, name, value);
    }

    // Built before each test and destroyed after it; the defaults test expects an empty store
    // here.
    TempSettings settings;
};

TEST_F(TrendDisplaySettingsTest, EmptyStoreGivesTheDefaults) {
    const TrendDisplaySettings s = LoadTrendDisplaySettings();
    // Comparing with a default-constructed value covers every field; the checks below also pin
    // some defaults by value.
    EXPECT_EQ(s, TrendDisplaySettings{});
    EXPECT_FALSE(s.Legend);
    EXPECT_TRUE(s.AmPm);
    EXPECT_EQ(s.TimeBase, 1);
    EXPECT_EQ(s.TimeSpan, 50);
    EXPECT_TRUE(s.AutoY);
    EXPECT_TRUE(s.MaxY);
    EXPECT_FALSE(s.MinY);
    EXPECT_EQ(s.MaxLevel[6], 1000000);
    // Decimal colour numbers of the six default colours, channel n at index n - 1.
    const std::array<qint32, 6> numbers = {255, 16711680, 0, 32768, 8388736, 16776960};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(ColorNumber(s.Colors[n]), numbers[n - 1]) << n;
    // Reading the defaults writes nothing back.
    EXPECT_EQ(read("OSC", "TIMEBASE"), "<none>");
}

TEST_F(TrendDisplaySettingsTest, EveryValueRoundTripsAndColoursAreNotWrittenWithThem) {
    TrendDisplaySettings s;
    s.Legend = true;
    s.AmPm = false;
    s.Grid = 5;
    s.YScale = 1;
    s.TimeBase = 19;
    s.TimeSpan = 100;
    s.AutoY = false;
    s.MaxY = false;
    s.MinY = true;
    s.RealValues = true;
    for (int i = 0; i < 6; ++i) {
        const int k = i + 1;
        // Gives widths 3, 2, 1, 0, 3, 2, so channel 4 stores 0, which is checked below.
        s.LineWidth[k] = 3 - i % 4;
        // Channel 2 gets -20000000 + 12300 = -19987700, which is stored as "-1998.77".
        s.MinLevel[k] = -20000000 + i * 12300; // two decimals, as the edits keep them
        s.MaxLevel[k] = 20000000 - i * 100;
        s.UnitActive[k] = i % 2 == 0;
        // The degree sign checks that non-ASCII unit text survives the store.
        s.Unit[k] = QStringLiteral("u%1 °C").arg(i);
    }
    SaveTrendDisplaySettings(s);
    TrendDisplaySettings expected = s;
    expected.Colors = TrendDisplaySettings::DefaultColors();
    EXPECT_EQ(LoadTrendDisplaySettings(), expected);
    // Levels as invariant text with two decimals, booleans as 1 and 0.
    EXPECT_EQ(read("SCALE", "OSCALE2MIN"), "-1998.77");
    EXPECT_EQ(read("SCALE", "OSCALE1MAX"), "2000.00");
    EXPECT_EQ(read("OSC", "REALVAL"), "1");
    EXPECT_EQ(read("OSC", "AMPM"), "0");
    EXPECT_EQ(read("SIGNAL4", "CHANNELLW4"), "0");
    // Save wrote no colour key; colours are stored one at a time through StoreTrendSignalColor.
    EXPECT_EQ(read("COLORS", "COLORSIG1"), "<none>");
}

TEST_F(TrendDisplaySettingsTest, ColoursAreStoredAsDecimalColourNumbers) {
    // Red 0x12, green 0x34, blue 0x56 are stored as 0x563412: red in the lowest byte, blue in the
    // highest.
    StoreTrendSignalColor(2, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(read("COLORS", "COLORSIG2"), QString::number(0x563412));
    StoreTrendSignalColor(0, Qt::red); // no such channel
    // Channel 7 is past the last channel, so no COLORSIG7 key appears.
    StoreTrendSignalColor(7, Qt::red);
    EXPECT_EQ(read("COLORS", "COLORSIG7"), "<none>");
    const TrendDisplaySettings s = LoadTrendDisplaySettings();
    EXPECT_EQ(s.Colors[2], QColor(0x12, 0x34, 0x56));
}

TEST_F(TrendDisplaySettingsTest, UnreadableColoursGiveTheDefault) {
    // Text that is not a number, a negative number and a number one past 16777215 each fall back
    // to the channel's default; 16777215 itself is accepted.
    write("COLORS", "COLORSIG1", "red");
    write("COLORS", "COLORSIG2", "-5");
    write("COLORS", "COLORSIG3", "16777216");
    write("COLORS", "COLORSIG4", "16777215");
    const TrendDisplaySettings s = LoadTrendDisplaySettings();
    EXPECT_EQ(s.Colors[1], QColor(255, 0, 0));
    EXPECT_EQ(s.Colors[2], QColor(0, 0, 255));
    EXPECT_EQ(s.Colors[3], QColor(0, 0, 0));
    EXPECT_EQ(s.Colors[4], QColor(255, 255, 255));
}

TEST_F(TrendDisplaySettingsTest, InvalidRangesAndTimeBaseAreCorrectedInTheStore) {
    // 2 is not a valid y scale, and 20 is one past the last time base item, 19.
    write("OSC", "YSCALE", "2");
    write("OSC", "TIMEBASE", "20");
    write("OSC", "TIMEBASE_KNB", "60");
    TrendDisplaySettings s = LoadTrendDisplaySettings();
    // The loader corrects both values and writes the corrections back, unlike the cases in the
    // next test.
    EXPECT_EQ(s.YScale, 0);
    EXPECT_EQ(s.TimeBase, 1);
    // A valid bar position is kept even though its time base was replaced.
    EXPECT_EQ(s.TimeSpan, 60);
    EXPECT_EQ(read("OSC", "YSCALE"), "0");
    EXPECT_EQ(read("OSC", "TIMEBASE"), "1");

    // A bad bar position also puts the time base back to item 1.
    write("OSC", "TIMEBASE", "7");
    // Position 0 is out of range: item 7 is valid, but the pair is reset to item 1 at position 50,
    // and the position is rewritten.
    write("OSC", "TIMEBASE_KNB", "0");
    s = LoadTrendDisplaySettings();
    EXPECT_EQ(s.TimeBase, 1);
    EXPECT_EQ(s.TimeSpan, 50);
    EXPECT_EQ(read("OSC", "TIMEBASE_KNB"), "50");
}

TEST_F(TrendDisplaySettingsTest, OtherInvalidValuesGiveDefaultsWithoutWriting) {
    // Each of these is replaced by a default at load, but the store keeps the bad text.
    write("OSC", "Grid", "6");
    write("SIGNAL3", "CHANNELLW3", "4");
    write("SCALE", "OSCALE1MIN", "-2500.5");
    write("SCALE", "OSCALE1MAX", "abc");
    write("SCALE", "OSCALE2MAX", "12.345");
    const TrendDisplaySettings s = LoadTrendDisplaySettings();
    EXPECT_EQ(s.Grid, 0);
    EXPECT_EQ(s.LineWidth[3], 1);
    EXPECT_EQ(s.MinLevel[1], -20000000);
    // Unreadable text gives 0 for this level.
    EXPECT_EQ(s.MaxLevel[1], 0);
    // All three decimals are read: 12.345 becomes 123450.
    EXPECT_EQ(s.MaxLevel[2], 123450);
    EXPECT_EQ(read("OSC", "Grid"), "6");
}

TEST_F(TrendDisplaySettingsTest, SectionNamesIgnoreCase) {
    // Names written in other letter cases are still found by the loader.
    write("osc", "legend", "1");
    write("Scale", "oscale_unit3", "bar");
    const TrendDisplaySettings s = LoadTrendDisplaySettings();
    EXPECT_TRUE(s.Legend);
    EXPECT_EQ(s.Unit[3], "bar");
}

// Item 0 gives the thinnest width, 2 pixels, and item 3 the widest, 8, the two ends the test name
// states.
TEST(LineWidthTest, ItemsGiveTwoToEightPixels) {
    EXPECT_EQ(LineWidthOfItem(0), 2);
    EXPECT_EQ(LineWidthOfItem(3), 8);
}

} // namespace
