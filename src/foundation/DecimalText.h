#pragma once
// Exact decimal numbers for the number-text routines: a parsed or converted
// value is kept as its decimal digits, so rounding to a number of decimals
// happens on the decimal value and never through binary floating point.

#include <QByteArray>
#include <QChar>
#include <QStringView>
#include <QtGlobal>

// value = (negative ? -1 : 1) * digits * 10^exponent. The digits are ASCII,
// without leading or trailing zeros; zero has no digits.
struct TDecimal {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }
};

// Reads [blanks] [sign] digits [separator digits] [e|E [sign] digits] [blanks];
// at least one mantissa digit is needed, blanks are spaces.
bool ScanDecimal(QStringView text, QChar decimalSeparator, TDecimal& value);

// The shortest decimal that reads back as the same binary value; v must be
// finite.
TDecimal DecimalFromDouble(double v);
TDecimal DecimalFromLongDouble(long double v);
// value * 10^exponent.
TDecimal DecimalFromInteger(qint64 value, int exponent);

// The digits of |value| * 10^decimals rounded to a whole number, halves to
// the even neighbour or away from zero; "0" for zero.
QByteArray ScaledDigits(const TDecimal& value, int decimals, bool halfEven);

// The value rounded to a whole number of 1/10^decimals units; false when it
// does not fit a qint64.
bool ScaledInteger(const TDecimal& value, int decimals, bool halfEven, qint64& result);

// The value as a long double, correctly rounded; false when it overflows.
bool DecimalToLongDouble(const TDecimal& value, long double& result);
