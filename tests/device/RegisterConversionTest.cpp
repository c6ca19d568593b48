// Stored values against 16-bit registers: rounding, two's complement, the
// disabled value, the clamp before sending, the signal masks and scales, and
// the round trip over every parameter row of every built-in firmware.

#include "RegisterConversion.h"
#include "SignalScaling.h"
#include "ValueRanges.h"
#include "ValuesFixture.h"

using RegisterConversionTest = ValuesFixture;

namespace {

constexpr Fixed4 Fx(double v) {
    // Fixed4 keeps four decimals, and the added 0.5 rounds away from zero. For example, Fx(2.5) is
    // 25000 and Fx(-0.5) is -5000.
    return static_cast<Fixed4>(v * 10000.0 + (v < 0 ? -0.5 : 0.5));
}

// The register a whole stored value must travel as.
quint16 expectedRegister(qint64 whole) {
    // Whole values below zero map to two's complement by adding 65536, so -5 becomes 65531.
    return static_cast<quint16>(whole < 0 ? 65536 + whole : whole);
}

} // namespace

TEST_F(RegisterConversionTest, ToRegister16RoundsHalvesToEvenAndNeverWraps) {
    struct Case {
        Fixed4 value;
        quint16 reg;
    };
    // Halves round to even, so -2.5 goes to -2 (register 65534) and -0.5 to 0. Results are clamped
    // to -32768..65535 instead of wrapping, and -32768 goes out as 32768.
    const Case cases[] = {
        {0, 0},
        {Fx(2.5), 2},
        {Fx(3.5), 4},
        {Fx(1.4999), 1},
        {Fx(1.5001), 2},
        {Fx(-5), 65531},
        {Fx(-2.5), 65534},
        {Fx(-0.5), 0},
        {Fx(65535), 65535},
        {Fx(65535.5), 65535}, // would round to 65536
        {Fx(70000), 65535},   // would wrap to 4464
        {Fx(-32768), 32768},
        {Fx(-40000), 32768}, // would wrap to 25536
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToRegister16(c.value), c.reg) << c.value;
}

// The edge cases the conversions must hold, one case a line.
TEST_F(RegisterConversionTest, EdgeCases) {
    const int analogLow = parameterRow(QStringLiteral("Analog Input 1 (AnA1) 4 mA"));
    const int rtdAlarm = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"-5.0 in a row with a negative minimum is register 65531",
         [&] {
             // A minimum below zero makes the row signed, so -5 must travel as 65531.
             parameter(analogLow).Range_Step.Ranges[0].Minimum = F(-100);
             StoreParameterValue(ParameterTable, analogLow, 0, false, F(-5));
             EXPECT_EQ(ParameterValueForDevice(ParameterTable, analogLow, 0), 65531);
         }},
        {"register 65531 reads -5.0 into a row with a negative minimum",
         [&] {
             parameter(analogLow).Range_Step.Ranges[0].Minimum = F(-100);
             // Column 7 puts the device value in the TransferColumn slot, where the check reads
             // it.
             SetParameterFromDevice(ParameterTable, analogLow, 7, 65531);
             EXPECT_EQ(parameter(analogLow).Value_Index[TransferColumn], F(-5));
         }},
        {"register 65531 reads 65531 into a row whose minimum is 0",
         [&] {
             // The maximum is raised to 65535 so that 65531 falls inside this unsigned row's range
             // and is kept as it is.
             parameter(analogLow).Range_Step.Ranges[0].Maximum = F(65535);
             SetParameterFromDevice(ParameterTable, analogLow, 7, 65531);
             EXPECT_EQ(parameter(analogLow).Value_Index[TransferColumn], F(65531));
         }},
        {"2.5 and 3.5 round to 2 and 4",
         [] {
             EXPECT_EQ(ToRegister16(Fx(2.5)), 2);
             EXPECT_EQ(ToRegister16(Fx(3.5)), 4);
         }},
        {"the disabled value 465 is sent as 465 whatever the divisor",
         [&] {
             // The disabled value skips the divisor. Otherwise a divisor of 10 would send 4650.
             for (Fixed4 divisor : {F(1), F(10), F(100)}) {
                 parameter(rtdAlarm).Range_Step.Divisor = divisor;
                 StoreParameterValue(ParameterTable, rtdAlarm, 0, false, F(465));
                 EXPECT_EQ(ParameterValueForDevice(ParameterTable, rtdAlarm, 0), 465) << divisor;
             }
         }},
        {"an RTD alarm row ranges 0..240 °C under unit 0 and 32..464 °F under unit 1",
         [&] {
             setUnit(0, 0);
             EXPECT_EQ(ParameterMinimum(ParameterTable, rtdAlarm, 0), F(0));
             EXPECT_EQ(ParameterMaximum(ParameterTable, rtdAlarm, 0), F(240));
             EXPECT_EQ(ParameterUnitText(ParameterTable, rtdAlarm, 0), QStringLiteral("°C"));
             // The Fahrenheit limits follow from the Celsius ones: 0 × 9/5 + 32 = 32 and 240 × 9/5
             // + 32 = 464.
             setUnit(1, 0);
             EXPECT_EQ(ParameterMinimum(ParameterTable, rtdAlarm, 0), F(32));
             EXPECT_EQ(ParameterMaximum(ParameterTable, rtdAlarm, 0), F(464));
             EXPECT_EQ(ParameterUnitText(ParameterTable, rtdAlarm, 0), QStringLiteral("°F"));
             // Column 7 keeps its own unit.
             setUnit(0, 7);
             EXPECT_EQ(ParameterMaximum(ParameterTable, rtdAlarm, 7), F(240));
         }},
        {"DecimalsOfDivisor of 1, 10 and 15 is 0, 1 and 1",
         [] {
             EXPECT_EQ(DecimalsOfDivisor(F(1)), 0);
             EXPECT_EQ(DecimalsOfDivisor(F(10)), 1);
             // Here 15 gives one decimal, the same as 10.
             EXPECT_EQ(DecimalsOfDivisor(F(15)), 1);
             EXPECT_EQ(DecimalsOfDivisor(F(100)), 2);
         }},
        {"SelectScalingSlot turns 0 into 1 and 9 into 6",
         [] {
             // Slots outside the table are pulled to the nearest end: 0 to 1 and 9 to 6, while 4
             // stays 4.
             SelectScalingSlot(SignalScaling, 0);
             EXPECT_EQ(SignalScaling.CurrentChannel, 1);
             SelectScalingSlot(SignalScaling, 9);
             EXPECT_EQ(SignalScaling.CurrentChannel, 6);
             SelectScalingSlot(SignalScaling, 4);
             EXPECT_EQ(SignalScaling.CurrentChannel, 4);
         }},
        {"a text parameter holding 0x4241 and 0x0043 reads ABC",
         [] {
             // Each register holds two characters, low byte first. 0x4241 gives A then B, and
             // 0x0043 gives C then a zero byte that ends the text, so row 3 is never read.
             makeItem(1, 3, etText);
             parameter(1).Value_Index[0] = F(0x4241);
             parameter(2).Value_Index[0] = F(0x0043);
             parameter(3).Value_Index[0] = F(0x4444); // after the zero byte
             EXPECT_EQ(ParameterTextValue(ParameterTable, 1, 0), QStringLiteral("ABC"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh device, so ranges and divisors changed in one case cannot
        // affect the next.
        freshDevice();
        c.check();
    }
}

// stored -> register -> stored is the identity for every value on each row's
// step, in every range of the row, for every firmware.
TEST_F(RegisterConversionTest, EveryParameterRowRoundTripsInEveryFirmware) {
    for (int firmware = 0; firmware < FlashCount; ++firmware) {
        selectFirmware(firmware);
        const int units = unitRow();
        for (int row = 1; row <= ParameterCount; ++row) {
            const PRM_REC& rec = parameter(row);
            // Temperature-range rows carry one range per unit, and each range is tried. Every
            // other row is tried with its first range only.
            const int rangeCount = rec.EDIT_TYPE == etTemperatureRange
                                       ? static_cast<int>(rec.Range_Step.Ranges.size())
                                       : 1;
            for (int unit = 0; unit < rangeCount; ++unit) {
                if (rec.EDIT_TYPE == etTemperatureRange) {
                    // Both columns get the same unit, so the store into column 0 and the read into
                    // column 7 use the same range.
                    setUnit(unit, 0);
                    setUnit(unit, 7);
                }
                const Fixed4 minimum = ParameterMinimum(ParameterTable, row, 0);
                const Fixed4 maximum = ParameterMaximum(ParameterTable, row, 0);
                ASSERT_GT(rec.StepSize, 0);
                std::vector<Fixed4> values;
                // The loop walks from minimum to maximum in StepSize increments. The assertion
                // above rules out an endless loop on a zero step.
                for (Fixed4 v = minimum; v <= maximum; v += rec.StepSize)
                    values.push_back(v);
                if (HasDisabledValue(ParameterTable, row))
                    values.push_back(rec.DisabledValue);
                int failures = 0;
                for (Fixed4 v : values) {
                    StoreParameterValue(ParameterTable, row, 0, false, v);
                    const quint16 reg = ParameterValueForDevice(ParameterTable, row, 0);
                    SetParameterFromDevice(ParameterTable, row, 7, reg);
                    if (row == units)
                        setUnit(unit, 0); // the unit row itself moves the unit
                    // The expected register comes from the whole part of v, so the built-in rows
                    // must send whole values as they are and negative ones as two's complement.
                    const bool ok = reg == expectedRegister(v / Fixed4One) &&
                                    parameter(row).Value_Index[TransferColumn] == v;
                    // At most three failures are reported for each row and unit, which keeps one
                    // bad row from flooding the output.
                    if (!ok && ++failures <= 3)
                        ADD_FAILURE()
                            << "firmware " << firmware << " row " << row << " (" << str(rec.Title)
                            << ") unit " << unit << " value " << v << " register " << reg
                            << " back " << parameter(row).Value_Index[TransferColumn];
                }
            }
        }
    }
}

// Rows with a negative minimum travel as two's complement, the others as
// 0..65535.
TEST_F(RegisterConversionTest, NegativeMinimumRowsUseTwosComplement) {
    struct Case {
        qint64 minimum, maximum;
    };
    const int row = parameterRow(QStringLiteral("Analog Output 4 mA"));
    // The three ranges cover the full signed span, the full unsigned span, and a tiny signed span
    // where -1 must become 65535.
    for (const Case c : {Case{-32768, 32767}, Case{0, 65535}, Case{-1, 1}}) {
        PRM_REC& rec = parameter(row);
        rec.Range_Step.Ranges[0].Minimum = F(c.minimum);
        rec.Range_Step.Ranges[0].Maximum = F(c.maximum);
        int failures = 0;
        for (qint64 whole = c.minimum; whole <= c.maximum; ++whole) {
            StoreParameterValue(ParameterTable, row, 0, false, F(whole));
            const quint16 reg = ParameterValueForDevice(ParameterTable, row, 0);
            SetParameterFromDevice(ParameterTable, row, 7, reg);
            if ((reg != expectedRegister(whole) || rec.Value_Index[TransferColumn] != F(whole)) &&
                ++failures <= 3)
                ADD_FAILURE() << c.minimum << ".." << c.maximum << ": " << whole << " -> " << reg
                              << " -> " << rec.Value_Index[TransferColumn];
        }
    }
}

// A value outside the row's range is forced into it before it is sent, so a
// value beyond 16 bits can never reach the device as a wrapped number.
TEST_F(RegisterConversionTest, OutOfRangeValuesAreClampedBeforeSending) {
    const int revision = parameterRow(QStringLiteral("ZEN60 Revision #"));
    const int analogLow = parameterRow(QStringLiteral("Analog Input 1 (AnA1) 4 mA"));
    const int ctPrimary = parameterRow(QStringLiteral("Differential CT Primary"));
    struct Case {
        int row;
        Fixed4 stored;
        quint16 reg;
    };
    // Out-of-range values clamp to the row's limits: 70000 and 65536 become 65535, and 10000
    // becomes 9999. On analogLow, -5 goes to the minimum 0. On ctPrimary, 1 lies below the minimum
    // 5 and becomes 5, while 0 is its Off value and is sent unchanged.
    const Case cases[] = {
        {revision, F(70000), 65535}, {revision, F(65536), 65535}, {analogLow, F(10000), 9999},
        {analogLow, F(-5), 0},       {ctPrimary, F(1), 5},        {ctPrimary, F(0), 0}, // Off
    };
    for (const Case& c : cases) {
        StoreParameterValue(ParameterTable, c.row, 0, false, c.stored);
        EXPECT_EQ(ParameterValueForDevice(ParameterTable, c.row, 0), c.reg)
            << str(parameter(c.row).Title) << " " << c.stored;
    }
}

// With a divisor other than 1 the value is scaled both ways; the disabled
// value is not.
TEST_F(RegisterConversionTest, DivisorScalesAllButTheDisabledValue) {
    const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    parameter(row).Range_Step.Divisor = F(10);
    struct Case {
        Fixed4 stored;
        quint16 reg;
    };
    // With divisor 10, 24.5 becomes 245 and 240 becomes 2400. 0.05 gives 0.5 and rounds to even,
    // which is 0. 0.15 gives 1.5, which rounds to 2. The disabled 465 is sent as 465.
    for (const Case c : {Case{Fx(24.5), 245}, Case{F(240), 2400}, Case{F(465), 465},
                         Case{Fx(0.05), 0}, Case{Fx(0.15), 2}}) {
        StoreParameterValue(ParameterTable, row, 0, false, c.stored);
        EXPECT_EQ(ParameterValueForDevice(ParameterTable, row, 0), c.reg) << c.stored;
    }
    // Reading divides by the divisor, so 245 becomes 24.5. 465 is recognised as the disabled value
    // and is not divided.
    SetParameterFromDevice(ParameterTable, row, 7, 245);
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], Fx(24.5));
    SetParameterFromDevice(ParameterTable, row, 7, 465);
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], F(465)); // Off stays Off
    // A divisor of 0 stores nothing.
    parameter(row).Range_Step.Divisor = 0;
    SetParameterFromDevice(ParameterTable, row, 7, 100);
    // The 465 stored by the previous read is still there, which shows a zero divisor leaves the
    // column alone.
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], F(465));
}

TEST_F(RegisterConversionTest, InvalidRowsConvertNothing) {
    // Row numbers outside 1..ParameterCount, and outside the signal table, must return 0 and write
    // nothing.
    for (int row : {0, -1, ParameterCount + 1, 1000}) {
        EXPECT_EQ(ParameterValueForDevice(ParameterTable, row, 0), 0);
        SetParameterFromDevice(ParameterTable, row, 0, 5); // must not touch anything
        EXPECT_EQ(SignalValueForDevice(SignalTable, row), 0);
        SetSignalFromDevice(SignalTable, row, 5);
    }
    // ParametersModified stays 0, which also shows the writes above changed nothing.
    EXPECT_EQ(ParametersModified, 0);
}

// Signals: sign from the register as received, relay bits by mask and shift,
// the channel's scale.
TEST_F(RegisterConversionTest, SignalRegistersByKind) {
    const int temperature = signalRow(QStringLiteral("Stator 1 Temperature"));
    const int relay1 = signalRow(QStringLiteral("Relay #1 Status"));
    const int relay2 = signalRow(QStringLiteral("Relay #2 Status"));
    const int relay3 = signalRow(QStringLiteral("Relay #3 Status"));
    const int current = signalRow(QStringLiteral("Differential Current Phase A"));
    const int analog = signalRow(QStringLiteral("Analog Input 1"));
    // Channel 2 gets a Max_Ct of 10, so current read on channel 2 is divided by 10: 123 becomes
    // 12.3 and 65535 becomes 6553.5.
    SetScalingValue(SignalScaling, Max_Ct, 2, F(10));
    struct Case {
        int row;
        int channel;
        quint16 reg;
        Fixed4 stored;
    };
    // Each relay row reads one bit: bit 0, 1 or 2. 0x8003 has bit 2 clear, so relay 3 reads 0 even
    // though bit 15 is set.
    const Case cases[] = {
        {temperature, 1, 100, F(100)},   {temperature, 1, 65531, F(-5)}, // minimum below 0
        {analog, 1, 65531, F(65531)},                                    // minimum 0
        {relay1, 1, 0b101, F(1)},                                        // bit 0
        {relay2, 1, 0b101, F(0)},                                        // bit 1
        {relay2, 1, 0b110, F(1)},                                        // bit 1
        {relay3, 1, 0b100, F(1)},                                        // bit 2
        {relay3, 1, 0x8003, F(0)},       // bit 15 is no sign for a relay
        {current, 1, 123, F(123)},       // no Max_Ct on channel 1
        {current, 2, 123, Fx(12.3)},     // Max_Ct 10 on channel 2
        {current, 2, 65535, Fx(6553.5)}, // minimum 0: no sign
    };
    for (const Case& c : cases) {
        SelectScalingSlot(SignalScaling, c.channel);
        SetSignalFromDevice(SignalTable, c.row, c.reg);
        EXPECT_EQ(signal(c.row).Value_Index[TransferColumn], c.stored)
            << str(signal(c.row).Title) << " register " << c.reg;
        // The reverse check runs only on rows without a mask. A masked relay row keeps one bit and
        // cannot give back the full register.
        if (signal(c.row).Mask == 0) {
            EXPECT_EQ(SignalValueForDevice(SignalTable, c.row), c.reg)
                << str(signal(c.row).Title) << " back";
        }
    }
}

TEST_F(RegisterConversionTest, SignalScaleOfZeroStoresNothing) {
    // The unused row serves as a scratch row that the test can reshape freely.
    const int row = signalRow(QStringLiteral("NOT USED"));
    signal(row).Value_Index[TransferColumn] = F(7);
    signal(row).Range_Step.Divisor = 0;
    SetSignalFromDevice(SignalTable, row, 100);
    EXPECT_EQ(signal(row).Value_Index[TransferColumn], F(7));
    EXPECT_EQ(SignalValueForDevice(SignalTable, row), 0);
}

TEST_F(RegisterConversionTest, FrequencySignalsUseTheChannelsScalingHz) {
    const int row = signalRow(QStringLiteral("NOT USED"));
    signal(row).EDIT_TYPE = setFrequency;
    // Channel 3 scales by 100, which means two decimals, and its maximum is 60. So 5999 reads as
    // 59.99 and goes back as 5999.
    SetScalingValue(SignalScaling, Scaling_Hz, 3, F(100));
    SetScalingValue(SignalScaling, Max_Freq, 3, F(60));
    SelectScalingSlot(SignalScaling, 3);
    EXPECT_EQ(SignalScale(SignalTable, row), F(100));
    EXPECT_EQ(SignalDecimals(SignalTable, row), 2);
    EXPECT_EQ(SignalMaximum(SignalTable, row), F(60));
    SetSignalFromDevice(SignalTable, row, 5999);
    EXPECT_EQ(signal(row).Value_Index[TransferColumn], Fx(59.99));
    EXPECT_EQ(SignalValueForDevice(SignalTable, row), 5999);
}

// Advanced signals take their mask, shift, factors and limits from their
// operation records.
TEST_F(RegisterConversionTest, AdvancedSignalOperations) {
    const int row = signalRow(QStringLiteral("NOT USED"));
    PRM_REC& rec = signal(row);
    rec.EDIT_TYPE = setAdvanced;
    struct Case {
        TAdvancedOscOrder order;
        Fixed4 value1, value2;
        quint16 reg;
        Fixed4 stored;
        quint16 back;
    };
    // 0xAB12 masked with 0xFF00 and shifted right by 8 is 0xAB. Shifted right by 4 first and then
    // masked with 0x0F, it is 1. 123 / 10 × 2 = 24.6, and 10 × 3 / 4 = 7.5. Going back reverses
    // the arithmetic but cannot restore masked-off bits.
    const Case cases[] = {
        {aooMaskThenShift, F(0xFF00), F(8), 0xAB12, F(0xAB), 0xAB},
        {aooShiftThenMask, F(4), F(0x0F), 0xAB12, F(1), 1},
        {aooDivideThenMultiply, F(10), F(2), 123, Fx(24.6), 123},
        {aooMultiplyThenDivide, F(3), F(4), 10, Fx(7.5), 10},
        // A division by 0 is skipped; the way back multiplies by 0.
        {aooDivideThenMultiply, 0, F(1), 77, F(77), 0},
    };
    for (const Case& c : cases) {
        rec.AdvancedOscOperations.Order = c.order;
        rec.AdvancedOscOperations.Value1.Value = c.value1;
        rec.AdvancedOscOperations.Value2.Value = c.value2;
        SetSignalFromDevice(SignalTable, row, c.reg);
        EXPECT_EQ(rec.Value_Index[TransferColumn], c.stored) << c.order;
        EXPECT_EQ(SignalValueForDevice(SignalTable, row), c.back) << c.order;
    }
    // Its limits come from its range record; a minimum below 0 gives a sign.
    rec.AdvancedOscOperations = TAdvancedOscOperations{};
    rec.AdvancedOscOperations.Value1.Value = F(1);
    rec.AdvancedOscOperations.Value2.Value = F(1);
    rec.AdvancedOscRange.Minimum.Value = F(-50);
    rec.AdvancedOscRange.Maximum.Value = F(50);
    EXPECT_EQ(SignalMinimum(SignalTable, row), F(-50));
    EXPECT_EQ(SignalMaximum(SignalTable, row), F(50));
    // 65526 is 65536 - 10, and the -50 minimum makes the register signed, so it reads as -10.
    SetSignalFromDevice(SignalTable, row, 65526);
    EXPECT_EQ(rec.Value_Index[TransferColumn], F(-10));
    // A limit may name a scaling item of the current channel.
    rec.AdvancedOscRange.Maximum.Index = {Max_Volt, aitValue};
    SetScalingValue(SignalScaling, Max_Volt, 1, F(480));
    SelectScalingSlot(SignalScaling, 1);
    EXPECT_EQ(SignalMaximum(SignalTable, row), F(480));
    // A limit that names its own signal does not recurse without end: the
    // lookup gives up and takes the record's own value.
    DependencyMap[deiAmbientTemperature] = row;
    rec.AdvancedOscRange.Maximum.Index = {deiAmbientTemperature, aitMaximum};
    rec.AdvancedOscRange.Maximum.Value = F(50);
    EXPECT_EQ(SignalMaximum(SignalTable, row), F(50));
}
