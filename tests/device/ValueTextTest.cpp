// The texts of parameter and signal values and their units.

#include "MessageAnswers.h"
#include "RegisterConversion.h"
#include "ServiceAccess.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "ValueRanges.h"
#include "ValuesFixture.h"

using ValueTextTest = ValuesFixture;

// Each case sets the locale separators and then checks two things: the text NumberToText makes,
// and that parsing that text with TextToNumber and printing it again gives the same text. The
// invariant form ignores the locale and always uses '.' with no grouping. With ',' as the decimal
// mark, 1.25 at one decimal still prints as "1.3", so the halfway digit rounds up.
TEST_F(ValueTextTest, NumbersInTheLocaleAndTheInvariantForm) {
    struct Case {
        QChar decimal, thousands;
        // A raw Fixed4 carries four decimal places, so the raw 12345 in the last case is 1.2345.
        // F(n) stands for the whole number n, as in F(9999) printing "9,999".
        Fixed4 value;
        int decimals;
        bool invariant;
        const char* text;
    };
    const Case cases[] = {
        {'.', ',', F(9999), 0, false, "9,999"},
        {'.', ',', F(99999), 0, true, "99999"},
        {',', '.', F(1234567), 2, false, "1.234.567,00"},
        {',', '.', Fixed4One * 125 / 100, 1, true, "1.3"}, // 1.25 shown with one decimal
        {'.', ',', -Fixed4One * 5, 0, false, "-5"},
        {'.', ',', 12345, 4, false, "1.2345"},
    };
    for (const Case& c : cases) {
        // Separators are set again for every case, because the cases switch between '.' and ',' as
        // the decimal mark.
        ApplyLocaleSeparators(c.decimal, c.thousands);
        EXPECT_EQ(NumberToText(c.value, c.decimals, c.invariant), QString::fromUtf8(c.text));
        // Reading the text back gives the value as shown.
        EXPECT_EQ(NumberToText(TextToNumber(QString::fromUtf8(c.text), c.invariant), c.decimals,
                               c.invariant),
                  QString::fromUtf8(c.text));
    }
    // The parse checks below assume '.' as the decimal mark and ',' for thousands, whatever the
    // last case left set.
    ApplyLocaleSeparators('.', ',');
    // Text that cannot be parsed yields the caller's default here, and 0 from TextToNumber on the
    // next line.
    EXPECT_EQ(TextToNumberDef(QStringLiteral("abc"), false, F(3)), F(3));
    EXPECT_EQ(TextToNumber(QStringLiteral("abc"), false), 0);
    // A trailing non-digit rejects the whole text instead of giving the leading 12.
    EXPECT_FALSE(ReadNumberText(QStringLiteral("12x"), false).has_value());
    // The locale form accepts thousands separators: "1,234.5" is 1234.5, which is Fixed4One *
    // 12345 / 10.
    EXPECT_EQ(ReadNumberText(QStringLiteral("1,234.5"), false), Fixed4One * 12345 / 10);
    // The invariant form has no grouping, so a ',' makes the text unreadable there.
    EXPECT_FALSE(ReadNumberText(QStringLiteral("1,234"), true).has_value());
}

// Letters are upper-cased; ',', '/', ':' and ';' become blanks; the listed punctuation is kept;
// every other symbol and every non-ASCII character becomes one blank each. Output is cut to 15
// characters, so the 17-letter input loses its last two.
TEST_F(ValueTextTest, SanitizeTextKeepsTheDeviceCharacterSet) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"pump 1", "PUMP 1"},
        {"a,b/c:d;e", "A B C D E"},
        {"x!#$%&()*+-._^@", "X!#$%&()*+-._^@"},
        {"\"'<=>?[\\]`{|}~", "              "},
        {"abcdefghijklmnopq", "ABCDEFGHIJKLMNO"},
        {"é\xc3\x9f", "  "}, // non-ASCII letters become blanks
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SanitizeText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ValueTextTest, ParameterTexts) {
    // Rows are found by title, so the test does not depend on where the description puts them.
    const int analog = parameterRow(QStringLiteral("Analog Input 1 Alarm Level"));
    const int rtd = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const int list = parameterRow(QStringLiteral("Analog Output"));
    StoreParameterValue(ParameterTable, analog, 0, false, F(1500));
    EXPECT_EQ(ParameterDisplayText(ParameterTable, analog, 0, false), QStringLiteral("1,500"));
    StoreParameterValue(ParameterTable, analog, 0, false, F(0));
    // A stored 0 shows as "Off" for this alarm level, not as "0".
    EXPECT_EQ(ParameterDisplayText(ParameterTable, analog, 0, false), QStringLiteral("Off"));
    // The RTD row shows "Off" at the value the fresh device description gives it, without any
    // store.
    EXPECT_EQ(ParameterDisplayText(ParameterTable, rtd, 0, false), QStringLiteral("Off"));
    EXPECT_EQ(ParameterDisabledText(ParameterTable, rtd), QStringLiteral("Off"));
    EXPECT_EQ(ParameterValueListIndex(ParameterTable, list, 0), 0);
    StoreParameterValue(ParameterTable, list, 0, false, F(3));
    // Value 3 selects the list item whose text is shown; value 42 has no item, so the fallback
    // text passed in is returned.
    EXPECT_EQ(ValueListText(ParameterTable, list, 0, QString(), F(3)),
              QStringLiteral("Analog Input #1 (AnA1)"));
    EXPECT_EQ(ValueListText(ParameterTable, list, 0, QStringLiteral("?"), F(42)),
              QStringLiteral("?"));

    // Time of day: hhmm shown with a colon.
    parameter(analog).EDIT_TYPE = etTimeOfDay;
    // The value is read as hhmm with the hour padded to two digits: 930 gives "09:30".
    EXPECT_EQ(ParameterNumberText(ParameterTable, analog, F(930)), QStringLiteral("09:30"));
    EXPECT_EQ(ParameterNumberText(ParameterTable, analog, F(2359)), QStringLiteral("23:59"));

    // Text items: two characters a register, low byte first, up to a zero byte.
    makeItem(1, 2, etText);
    // Rows 1 and 2 now form one text item, so its four characters span two registers. The ','
    // shows as a blank and the letters are upper-cased, as in the SanitizeText cases.
    parameter(1).Value_Index[0] = F('a' | ('b' << 8));
    parameter(2).Value_Index[0] = F(',' | ('d' << 8));
    EXPECT_EQ(ParameterDisplayText(ParameterTable, 1, 0, false), QStringLiteral("AB D"));
}

TEST_F(ValueTextTest, TheServiceAccessCodeIsNeverShown) {
    // DependencyMap gives the parameter row that stands for the level-3 password.
    const int row = DependencyMap[deiLevel3Password];
    const QString code = QString::number(ServiceAccessCode());
    // Column 0 and columns 7 and 8 are checked; every display route tried must give the masked
    // text.
    for (int column : {0, 7, 8}) {
        EXPECT_EQ(ParameterDisplayText(ParameterTable, row, column, false),
                  MaskedServiceAccessText());
        EXPECT_EQ(ParameterValueText(ParameterTable, row, column, false),
                  MaskedServiceAccessText());
        EXPECT_EQ(DependencyDisplayText(deiLevel3Password, column, false, false),
                  MaskedServiceAccessText());
    }
    // The value itself is still there for the unlock and the transfers.
    EXPECT_EQ(QString::number(ParameterValueForDevice(ParameterTable, row, 8)), code);
}

// A disabled list item warns once through the value-warning sink, not at
// every refresh of a polling loop, and never blocks without one.
TEST_F(ValueTextTest, ValueListWarningsGoThroughTheSinkOnce) {
    // Only item 2 is disabled, and only in column 0, so column 1 still lists it further down.
    const int list = parameterRow(QStringLiteral("Analog Output"));
    parameter(list).ValueSTR.Items[2].Enable[0] = false;
    QStringList received;
    // The sink collects warning texts, so the test can count how often the warning fires.
    SetValueWarningSink([&received](const QString& text) { received << text; });
    // Fifty refreshes each return the fallback "-", but the sink must see the warning only once.
    for (int refresh = 0; refresh < 50; ++refresh)
        EXPECT_EQ(ValueListText(ParameterTable, list, 0, QStringLiteral("-"), F(2)),
                  QStringLiteral("-"));
    EXPECT_EQ(received, QStringList{QStringLiteral("Parameter setting disabled: Analog Output")});
    // Enabled in mode 1: no warning there.
    EXPECT_EQ(ValueListText(ParameterTable, list, 1, QStringLiteral("-"), F(2)),
              QStringLiteral("Hottest Non-Stator RTD Temperature"));
    // ResetValueWarnings clears the record of warnings already given, so the next lookup warns
    // again and the count reaches 2.
    ResetValueWarnings();
    ValueListText(ParameterTable, list, 0, QString(), F(2));
    EXPECT_EQ(received.size(), 2);

    // Without a sink the warning is a message box, again once.
    SetValueWarningSink({});
    // answers records the message boxes, so the test can check the box text without a person
    // clicking it.
    MessageAnswers answers;
    // The warning already sent to the sink does not suppress this box, and five refreshes still
    // show it only once.
    for (int refresh = 0; refresh < 5; ++refresh)
        ValueListText(ParameterTable, list, 0, QString(), F(2));
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("Parameter setting disabled: Analog Output")});
}

TEST_F(ValueTextTest, SignalTextsAndUnits) {
    const int hottest = signalRow(QStringLiteral("Hottest Stator Temperature"));
    const int stator = signalRow(QStringLiteral("Stator 1 Temperature"));
    const int relay = signalRow(QStringLiteral("Relay #2 Status"));
    const int current = signalRow(QStringLiteral("Differential Current Phase A"));
    // 1234 shows with a thousands separator and no decimals.
    SetSignalValue(SignalTable, hottest, F(1234));
    EXPECT_EQ(SignalDisplayText(SignalTable, hottest, false), QStringLiteral("1,234"));
    struct Case {
        int unit;
        const char* text;
    };
    for (const Case c : {Case{0, "°C"}, Case{1, "°F"}}) {
        // Column 7 of the temperature-unit parameter decides the unit, for the hottest-temperature
        // signal and for each stator signal.
        setUnit(c.unit, 7);
        setUnit(1 - c.unit, 0); // the program column does not count
        EXPECT_EQ(SignalUnitText(SignalTable, hottest, false), QString::fromUtf8(c.text));
        EXPECT_EQ(SignalUnitText(SignalTable, stator, false), QString::fromUtf8(c.text));
        EXPECT_EQ(DependencyUnitText(deiStator1Temperature, 7, QString(), false),
                  QString::fromUtf8(c.text));
    }
    SetSignalValue(SignalTable, relay, F(1));
    // Value 1 of the relay signal selects the list item whose text is "Closed".
    EXPECT_EQ(SignalDisplayText(SignalTable, relay, false), QStringLiteral("Closed"));
    EXPECT_EQ(SignalListText(SignalTable, relay, QStringLiteral("?"), F(5)), QStringLiteral("?"));
    // The unit of a list signal is the Ext of the item for its current value, here item 1.
    signal(relay).ValueSTR.Items[1].Ext = QStringLiteral("on");
    EXPECT_EQ(SignalUnitText(SignalTable, relay, false), QStringLiteral("on"));

    // A current signal shows the decimals of its channel's Max_Ct.
    SetScalingValue(SignalScaling, Max_Ct, 1, F(100));
    // Slot 1 is selected so that the Max_Ct set in it applies; the fixture starts with empty
    // scaling.
    SelectScalingSlot(SignalScaling, 1);
    SetSignalValue(SignalTable, current, Fixed4One * 1234 / 100);
    EXPECT_EQ(SignalDisplayText(SignalTable, current, false), QStringLiteral("12.34"));
    EXPECT_EQ(SignalUnitText(SignalTable, current, false), QStringLiteral("A"));
    EXPECT_EQ(DependencyDisplayText(deiDifferentialCurrentPhaseA, 7, false, false),
              QStringLiteral("12.34"));
    // deiNone gives an empty display text, and the unit lookup returns the fallback passed in.
    EXPECT_TRUE(DependencyDisplayText(deiNone, 7, false, false).isEmpty());
    EXPECT_EQ(DependencyUnitText(deiNone, 7, QStringLiteral("x"), false), QStringLiteral("x"));
}

TEST_F(ValueTextTest, TimeSignalsByFormat) {
    // An unused signal row is borrowed and turned into a time signal, so no real signal is
    // disturbed.
    const int row = signalRow(QStringLiteral("NOT USED"));
    PRM_REC& rec = signal(row);
    rec.EDIT_TYPE = setTime;
    struct Case {
        TTimeFormat format;
        TWuvoTimeUnits units;
        qint64 value;
        QString text;
    };
    // Only the last four digits of the value count for hours and minutes: 123456 shows as "34:56".
    // Minutes and seconds leave the minutes unpadded, so 905 shows as "9:05". The automatic
    // formats are checked against FormatDuration with the value as a fraction of a day: 5 minutes
    // is 300 / 86400, and milliseconds go through MillisecondsToDateTime.
    const Case cases[] = {
        {tifHoursAndMinutes, wtuSec, 930, QStringLiteral("09:30")},
        {tifHoursAndMinutes, wtuSec, 123456, QStringLiteral("34:56")},
        {tifMinutesAndSeconds, wtuSec, 905, QStringLiteral("9:05")},
        {tifAutomatic, wtuSec, 3725, FormatDuration(0, 3725.0 / 86400.0)},
        {tifAutomatic_AlwaysShowHours, wtuMin, 5, FormatDuration(1, 300.0 / 86400.0)},
        {tifAutomatic_AlwaysShowMinutes, wtuMsec, 1500,
         FormatDuration(2, MillisecondsToDateTime(1500))},
    };
    for (const Case& c : cases) {
        rec.TimeFormat = c.format;
        rec.AutomaticTimeUnits = c.units;
        SetSignalValue(SignalTable, row, F(c.value));
        EXPECT_EQ(SignalNumberText(SignalTable, row, false), c.text) << c.format;
    }
    // Without a format the row is an ordinary number.
    rec.TimeFormat = tifNone;
    // The row still holds 1500 from the last case, which now prints as a plain grouped number.
    EXPECT_EQ(SignalNumberText(SignalTable, row, false), QStringLiteral("1,500"));
}
