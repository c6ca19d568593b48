/*
 * Tests the text-to-number and number-to-text routines in two forms. The invariant form uses the
 * point and no grouping; the locale form uses the program's decimal and thousand separators. Each
 * fixture sets those separators in SetUp and holds a TNumberFormatGuard member, as do the tests
 * that set separators themselves. Fixed4 values are integers scaled by 10000, so 1.2345 is 12345,
 * and they are checked across the whole qint64 range.
 */
#include "NumberFormatGuard.h"
#include "WuvoShared.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Short names for the two values of the options byte passed to every routine.
constexpr quint8 Inv = nfInvariant;
constexpr quint8 Loc = nfLocale;

// Locale form with the point as decimal and the comma as thousand separator.
class PointLocale : public ::testing::Test {
protected:
    void SetUp() override { ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(',')); }
    TNumberFormatGuard guard;
};

// Locale form with the comma as decimal and the point as thousand separator.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override { ApplyLocaleSeparators(QLatin1Char(','), QLatin1Char('.')); }
    TNumberFormatGuard guard;
};

} // namespace

TEST_F(PointLocale, IntegerParsing) {
    struct Case {
        const char* text;
        quint8 options;
        int expected;
    } cases[] = {
        {"42", Inv, 42},
        {"  -17", Inv, -17},
        {"+5", Inv, 5},
        {"42 ", Inv, -1},
        {"4 2", Inv, -1},
        {"", Inv, -1},
        {"-", Inv, -1},
        {"1.5", Inv, -1},
        {"0x10", Inv, -1},
        {"1,234", Inv, -1},
        {"1,234", Loc, 1234},
        {"1,234,567", Loc, 1234567},
        {"2147483647", Inv, 2147483647},
        {"-2147483648", Inv, std::numeric_limits<int>::min()},
        {"2147483648", Inv, -1},
        {"99999999999", Inv, -1},
        {"١٢", Inv, -1},
    };
    // Leading blanks and a sign are accepted. Trailing blanks, inner spaces, fractions, hex and
    // values outside int give the default -1. Thousand separators parse only in the locale form,
    // and both int limits parse exactly.
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text), -1, c.options), c.expected)
            << c.text << " options " << int(c.options);
}

TEST_F(PointLocale, ClampedIntegerAndNormalizedText) {
    // Arguments are text, default, minimum, options and maximum, so 300 is lowered to 254 and 0 is
    // raised to 1.
    EXPECT_EQ(TextToIntClamped("300", 1, 1, Inv, 254), 254);
    EXPECT_EQ(TextToIntClamped("0", 1, 1, Inv, 254), 1);
    EXPECT_EQ(TextToIntClamped("300", 1, 10, Inv, 5), 300); // minimum above maximum: unclamped
    EXPECT_EQ(TextToIntClamped("x", 7, 1, Inv, 254), 7);
    // The default is clamped as well, so 700 becomes 254.
    EXPECT_EQ(TextToIntClamped("x", 700, 1, Inv, 254), 254);

    // The text is trimmed, clamped and written back: 300 returns as 254, unparseable text as the
    // default, and the locale form groups 12345 as 12,345.
    EXPECT_EQ(NormalizeIntegerText("  300\t", 1, 254, Inv, 1), "254");
    EXPECT_EQ(NormalizeIntegerText("junk", 1, 254, Inv, 16), "16");
    EXPECT_EQ(NormalizeIntegerText(" 12345 ", 0, 99999, Loc, 0), "12,345");
    EXPECT_EQ(NormalizeIntegerText("12,345", 0, 99999, Loc, 0), "12,345");
}

TEST_F(PointLocale, Fixed4ParsingRoundsHalvesToEvenOnTheDecimalDigits) {
    struct Case {
        const char* text;
        quint8 options;
        Fixed4 expected;
    } cases[] = {
        {"1.23456", Inv, 12346},
        {"abc", Inv, 77},
        {"0.00005", Inv, 0},  // exactly half: to the even 0
        {"0.00015", Inv, 2},  // exactly half: to the even 2
        {"0.000051", Inv, 1}, // more than half
        {"-1.23455", Inv, -12346},
        {"-1.23445", Inv, -12344},
        {"2.675", Inv, 26750},
        {" 12 ", Inv, 120000},
        {"1e3", Inv, 10000000},
        {"1.5E-2", Inv, 150},
        {".5", Inv, 5000},
        {"5.", Inv, 50000},
        {"1,5", Inv, 77},
        {"1.2.3", Inv, 77},
        {"", Inv, 77},
        {"e5", Inv, 77},
        {"1e", Inv, 77},
        {"922337203685477.5807", Inv, std::numeric_limits<qint64>::max()},
        {"-922337203685477.5808", Inv, std::numeric_limits<qint64>::min()},
        {"922337203685477.5808", Inv, 77},
        {"1e20", Inv, 77},
        {"1e-99999999999", Inv, 0},
        {"1,234.56789", Loc, 12345679},
        {"1,234.56785", Loc, 12345678},
    };
    // The fifth decimal onward is rounded half to even on the decimal digits, so 2.675 is exactly
    // 26750 and -1.23455 goes to -12346. Exponents work both ways: a huge negative one underflows
    // to 0, while 1e20 leaves qint64 and gives the default. A comma in the invariant form, two
    // points or a bare exponent also give the default.
    for (const Case& c : cases)
        EXPECT_EQ(TextToFixed4(QString::fromLatin1(c.text), c.options, 77), c.expected)
            << c.text << " options " << int(c.options);
}

TEST_F(CommaLocale, LocaleFormParsesWithCommaDecimalSeparator) {
    // With the comma as decimal separator, the point groups thousands in the locale form, so
    // 1.234,5 is 1234.5, stored as 12345000.
    EXPECT_EQ(TextToFixed4("1.234,5", Loc, 77), 12345000);
    EXPECT_EQ(TextToFixed4("0,00015", Loc, 77), 2);
    EXPECT_EQ(TextToFixed4("1,2,3", Loc, 77), 77);
    EXPECT_EQ(TextToFixed4("1.5", Inv, 77), 15000); // the invariant form is not affected
    EXPECT_EQ(TextToExtended("2,5", Loc, -1.0L), 2.5L);
    EXPECT_EQ(TextToExtended("2,5", Inv, -1.0L), -1.0L);
    EXPECT_EQ(TextToInt("1.234", -1, Loc), 1234);
    // ToInvariantFloatText drops the grouping and turns the decimal separator into a point, while
    // StripThousands only drops the grouping.
    EXPECT_EQ(ToInvariantFloatText("1.234.567,25"), "1234567.25");
    EXPECT_EQ(StripThousands("1.234.567,25"), "1234567,25");
}

TEST_F(PointLocale, ExtendedAndTruncatedParsing) {
    EXPECT_EQ(TextToExtended("-2.5e1", Inv, 0.0L), -25.0L);
    EXPECT_EQ(TextToExtended("0.1", Inv, 0.0L), 0.1L); // correctly rounded, like the literal
    EXPECT_EQ(TextToExtended("1,000.5", Loc, 0.0L), 1000.5L);
    // Overflow, nan and inf all give the default rather than a special value.
    EXPECT_EQ(TextToExtended("1e99999", Inv, 3.0L), 3.0L); // overflow
    EXPECT_EQ(TextToExtended("nan", Inv, 3.0L), 3.0L);
    EXPECT_EQ(TextToExtended("inf", Inv, 3.0L), 3.0L);

    // TextToTruncated cuts toward zero into a 64-bit result, so 4294967296 fits. A value beyond
    // that range, such as 1e30, gives the default.
    EXPECT_EQ(TextToTruncated("2.9", 5, Inv), 2);
    EXPECT_EQ(TextToTruncated("-2.9", 5, Inv), -2);
    EXPECT_EQ(TextToTruncated("4294967296.7", 5, Inv), 4294967296LL);
    EXPECT_EQ(TextToTruncated("x", 4000000000u, Inv), 4000000000LL);
    EXPECT_EQ(TextToTruncated("1e30", 5, Inv), 5);
    EXPECT_EQ(ToInvariantFloatText("1,234.5"), "1234.5");
    EXPECT_EQ(StripThousands("1,234.5"), "1234.5");
}

TEST_F(PointLocale, FloatFormattingRoundsTheDecimalValue) {
    struct Case {
        int width, decimals;
        quint8 options;
        double value;
        const char* expected;
    } cases[] = {
        {8, 2, Inv, -3.14159, "   -3.14"},
        {0, 1, Loc, 1234.5, "1,234.5"},
        {0, 2, Inv, 2.675, "2.68"}, // binary printf gives 2.67
        {0, 2, Inv, 1.005, "1.01"}, // binary printf gives 1.00
        {0, 2, Inv, 0.125, "0.13"},
        {0, 2, Inv, -0.125, "-0.13"},
        {0, 2, Inv, -0.001, "0.00"},
        {0, 0, Inv, 2.5, "3"},
        {0, 0, Inv, -2.5, "-3"},
        {0, 0, Inv, 0.4, "0"},
        {0, 3, Inv, 7.0, "7.000"},
        {0, -2, Inv, 7.25, "7"},
        {0, 0, Inv, 1e21, "1000000000000000000000"},
        {0, 0, Loc, 1e21, "1,000,000,000,000,000,000,000"},
        {0, 4, Inv, 1e-7, "0.0000"},
        {0, 2, Loc, 999.995, "1,000.00"},
        {0, 2, Loc, -1234567.891, "-1,234,567.89"},
        {0, 2, Loc, 123.4, "123.40"},
        {0, 2, Loc, 123456.0, "123,456.00"},
        {3, 4, Inv, 1.5, "1.5000"}, // a longer number is not cut
        {0, 1, Inv, std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {5, 1, Inv, -std::numeric_limits<double>::infinity(), " -INF"},
    };
    // Rounding works on the decimal value, with halves going away from zero. Width pads on the
    // left and never cuts, and a negative decimal count acts as 0. -0.001 prints 0.00 with no
    // minus sign, NaN and infinity print as NAN and INF, and 999.995 carries into a new thousands
    // group.
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloatText(c.width, c.decimals, c.options, c.value), c.expected)
            << c.value << " width " << c.width << " decimals " << c.decimals;

    EXPECT_EQ(FormatFloatText(1000, 1, Inv, 1.0).size(), 255); // width above 255 counts as 255
    EXPECT_EQ(FormatExtendedText(0, 2, Inv, 2.675L), "2.68");
    EXPECT_EQ(FormatExtendedText(0, 20, Inv, 0.1L), "0.10000000000000000000");
    // 1,234.6 needs seven characters, so width 6 does not cut it.
    EXPECT_EQ(FormatExtendedText(6, 1, Loc, 1234.56L), "1,234.6");
}

TEST_F(CommaLocale, LocaleFormattingUsesTheProgramSeparators) {
    EXPECT_EQ(FormatFloatText(0, 1, Loc, 1234.5), "1.234,5");
    EXPECT_EQ(FormatFloatText(0, 1, Inv, 1234.5), "1234.5");
    // -1234.5678 rounds to -1.234,57 and is padded to width 10.
    EXPECT_EQ(FormatFixed4(10, 2, Loc, -12345678), " -1.234,57");
    EXPECT_EQ(IntegerToText(1234567, 0, Loc), "1.234.567");
    // What the locale form writes, it reads back.
    EXPECT_EQ(TextToFixed4(FormatFixed4(0, 4, Loc, 98765432101), Loc, 0), 98765432101);
}

TEST_F(PointLocale, Fixed4FormattingIsExact) {
    struct Case {
        int width, decimals;
        quint8 options;
        Fixed4 value;
        const char* expected;
    } cases[] = {
        {0, 4, Inv, 12345, "1.2345"},
        {0, 3, Inv, 12345, "1.235"}, // halves away from zero
        {0, 3, Inv, -12345, "-1.235"},
        {0, 3, Inv, 12344, "1.234"},
        {0, 0, Inv, 5000, "1"},
        {0, 0, Inv, -5000, "-1"},
        {0, 0, Inv, 4999, "0"},
        {0, 2, Inv, -49, "0.00"},
        {0, 6, Inv, 1, "0.000100"},
        {0, 4, Inv, std::numeric_limits<qint64>::max(), "922337203685477.5807"},
        {0, 4, Loc, std::numeric_limits<qint64>::min(), "-922,337,203,685,477.5808"},
        {0, 2, Loc, 99999999, "10,000.00"},
        {7, 1, Inv, 1234567, "  123.5"},
    };
    // The integer is formatted directly, so every qint64 prints exactly, including the minimum.
    // Dropped decimals round half away from zero, unlike parsing, and a result that rounds to zero
    // loses its sign (-49 gives 0.00). 99999999 rounds up into a new group as 10,000.00.
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed4(c.width, c.decimals, c.options, c.value), c.expected)
            << c.value << " decimals " << c.decimals;
}

TEST_F(PointLocale, IntegerFormatting) {
    EXPECT_EQ(IntegerToText(0), "0");
    // The second argument pads to a width, and in the locale form no separator follows the minus
    // sign.
    EXPECT_EQ(IntegerToText(-42, 5), "  -42");
    EXPECT_EQ(IntegerToText(1234567, 0, Loc), "1,234,567");
    EXPECT_EQ(IntegerToText(-123, 0, Loc), "-123");
    // Exact beyond the 53 bits a double holds.
    EXPECT_EQ(IntegerToText(std::numeric_limits<qint64>::min()), "-9223372036854775808");
    EXPECT_EQ(IntegerToText(9007199254740993LL), "9007199254740993");
}

TEST(LocaleSeparators, OneCharacterForBothFallsBackToPointAndComma) {
    TNumberFormatGuard guard;
    // The separators land in DecimalSeparators[0] and [1] and in ProgramNumberFormat(). If both
    // are the same character, or both are empty, they fall back to point and comma.
    ApplyLocaleSeparators(QLatin1Char(','), QLatin1Char(','));
    EXPECT_EQ(DecimalSeparators[0], QLatin1Char('.'));
    EXPECT_EQ(DecimalSeparators[1], QLatin1Char(','));
    EXPECT_EQ(ProgramNumberFormat().DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(ProgramNumberFormat().ThousandSeparator, QLatin1Char(','));

    ApplyLocaleSeparators(QChar(), QChar()); // a locale that could not be read
    EXPECT_EQ(DecimalSeparators[0], QLatin1Char('.'));
    EXPECT_EQ(DecimalSeparators[1], QLatin1Char(','));

    // A no-break space is kept as the thousand separator and used when formatting.
    ApplyLocaleSeparators(QLatin1Char(','), QChar(0x00A0));
    EXPECT_EQ(DecimalSeparators[0], QLatin1Char(','));
    EXPECT_EQ(DecimalSeparators[1], QChar(0x00A0));
    EXPECT_EQ(FormatFloatText(0, 2, nfLocale, 1234.5), QString::fromUtf8("1\u00A0234,50"));

    // Reading the system locale is expected to give two different separators, mirrored in
    // ProgramNumberFormat().
    ReadLocaleSeparators();
    EXPECT_NE(DecimalSeparators[0], DecimalSeparators[1]);
    EXPECT_EQ(ProgramNumberFormat().DecimalSeparator, DecimalSeparators[0]);
    EXPECT_EQ(ProgramNumberFormat().ThousandSeparator, DecimalSeparators[1]);
}

TEST(LocaleSeparators, LocaleWithoutGroupingWritesNoThousandSeparator) {
    TNumberFormatGuard guard;
    // An empty thousand separator means no grouping in output, and locale-form parsing still
    // accepts plain digits.
    ApplyLocaleSeparators(QLatin1Char('.'), QChar());
    EXPECT_EQ(FormatFloatText(0, 1, nfLocale, 1234567.25), "1234567.3");
    EXPECT_EQ(TextToInt("1234", -1, nfLocale), 1234);
}
