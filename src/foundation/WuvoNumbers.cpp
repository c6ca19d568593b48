// Number text: parsing and formatting in the invariant and the locale form.

#include "DecimalText.h"
#include "WuvoShared.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isInvariant(quint8 options) {
    return (options & nfInvariant) != 0;
}

// The invariant form always uses '.'; the locale form uses the program's configured separator.
QChar decimalSeparatorFor(quint8 options) {
    return isInvariant(options) ? QLatin1Char('.') : ProgramNumberFormat().DecimalSeparator;
}

// The text as the scanner should see it: the locale form drops its thousand
// separators first.
QString prepared(const QString& text, quint8 options) {
    return isInvariant(options) ? text : StripThousands(text);
}

// Only leading spaces are skipped; a trailing space, any other character or a bare sign fails. The
// magnitude may reach int max + 1 so "-2147483648" parses, and stopping there keeps the qint64
// from overflowing on long digit strings. On failure value is left unwritten.
bool parseInteger(const QString& text, qint64& value) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return false;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// Lays out a decimal value with the given number of decimals (rounded half
// away from zero on the exact decimal), the form's separators and the width.
QString formatDecimal(const TDecimal& value, int width, int decimals, quint8 options) {
    decimals = std::max(decimals, 0);
    QByteArray digits = ScaledDigits(value, decimals, false);
    // A negative value whose shown digits are all zero prints without a minus, so -0.001 with two
    // decimals is "0.00".
    const bool shownZero =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    // Leading zeros guarantee one whole digit: "5" with 2 decimals becomes "005", shown as "0.05".
    if (digits.size() < decimals + 1)
        digits.prepend(QByteArray(decimals + 1 - digits.size(), '0'));
    const QString whole = QString::fromLatin1(digits.left(digits.size() - decimals));
    const QString fraction = QString::fromLatin1(digits.right(decimals));

    QString text;
    if (value.negative && !shownZero)
        text += QLatin1Char('-');
    const QChar thousands = ProgramNumberFormat().ThousandSeparator;
    if (isInvariant(options) || thousands.isNull()) {
        text += whole;
    } else {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567" becomes "1,234,567" with ','.
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (i > 0 && (whole.size() - i) % 3 == 0)
                text += thousands;
            text += whole.at(i);
        }
    }
    if (decimals > 0) {
        text += decimalSeparatorFor(options);
        text += fraction;
    }
    // Width is clamped to 0..255 and pads on the left; a longer text is never cut.
    return text.rightJustified(std::clamp(width, 0, 255), QLatin1Char(' '));
}

// The texts of values that have no digits.
template <typename Real> bool formatSpecial(Real value, int width, QString& text) {
    if (std::isnan(value))
        text = QStringLiteral("NAN");
    else if (std::isinf(value))
        text = value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    else
        return false;
    text = text.rightJustified(std::clamp(width, 0, 255), QLatin1Char(' '));
    return true;
}

} // namespace

// ---------------------------------------------------------------- parsing

int TextToInt(const QString& text, int defaultValue, quint8 options) {
    qint64 value = 0;
    if (!parseInteger(prepared(text, options), value))
        return defaultValue;
    // parseInteger lets int max + 1 through for the negative bound, so "2147483648" is refused
    // here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(value);
}

int TextToIntClamped(const QString& text, int defaultValue, int minimum, quint8 options,
                     int maximum) {
    const int value = TextToInt(text, defaultValue, options);
    // A reversed range would make std::clamp undefined, so the value comes back unclamped.
    if (minimum > maximum)
        return value;
    return std::clamp(value, minimum, maximum);
}

QString NormalizeIntegerText(const QString& text, int minimum, int maximum, quint8 options,
                             int defaultValue) {
    // With minimum 0 and maximum 100, " 250 " becomes "100"; unreadable text becomes the clamped
    // defaultValue.
    return IntegerToText(TextToIntClamped(TrimText(text), defaultValue, minimum, options, maximum),
                         0, options);
}

long double TextToExtended(const QString& text, quint8 options, long double defaultValue) {
    TDecimal decimal;
    long double value = 0.0L;
    if (!ScanDecimal(prepared(text, options), decimalSeparatorFor(options), decimal) ||
        !DecimalToLongDouble(decimal, value))
        return defaultValue;
    return value;
}

qint64 TextToTruncated(const QString& text, quint32 defaultValue, quint8 options) {
    const long double value = TextToExtended(text, options, defaultValue);
    // Values outside the 64-bit range have no whole-number form.
    if (!(std::fabs(value) < 9.2e18L))
        return defaultValue;
    // std::trunc rounds toward zero, so "-2.7" gives -2; the negated comparison above also sends
    // NaN to defaultValue.
    return static_cast<qint64>(std::trunc(value));
}

Fixed4 TextToFixed4(const QString& text, quint8 options, Fixed4 defaultValue) {
    // Both forms keep four decimals and round the rest away with halves to
    // the even neighbour, on the decimal digits as written.
    TDecimal decimal;
    Fixed4 value = 0;
    if (!ScanDecimal(prepared(text, options), decimalSeparatorFor(options), decimal) ||
        !ScaledInteger(decimal, 4, true, value))
        return defaultValue;
    return value;
}

// Every occurrence is removed wherever it stands, so with ',' as separator "1,2,3" reads as 123.
QString StripThousands(const QString& text) {
    const QChar thousands = ProgramNumberFormat().ThousandSeparator;
    if (thousands.isNull())
        return text;
    QString result = text;
    result.remove(thousands);
    return result;
}

// Thousands go first: with '.' for thousands and ',' for decimals, "1.234,5" becomes "1234.5",
// whereas replacing first would leave two points.
QString ToInvariantFloatText(const QString& text) {
    QString result = StripThousands(text);
    const QChar decimal = ProgramNumberFormat().DecimalSeparator;
    if (decimal != QLatin1Char('.'))
        result.replace(decimal, QLatin1Char('.'));
    return result;
}

// ---------------------------------------------------------------- formatting

QString FormatFloatText(int width, int decimals, quint8 options, double value) {
    QString text;
    if (formatSpecial(value, width, text))
        return text;
    return formatDecimal(DecimalFromDouble(value), width, decimals, options);
}

QString FormatExtendedText(int width, int decimals, quint8 options, long double value) {
    QString text;
    if (formatSpecial(value, width, text))
        return text;
    return formatDecimal(DecimalFromLongDouble(value), width, decimals, options);
}

// The stored integer counts ten-thousandths, so 12345 is 1.2345 before rounding to the requested
// decimals.
QString FormatFixed4(int width, int decimals, quint8 options, Fixed4 value) {
    return formatDecimal(DecimalFromInteger(value, -4), width, decimals, options);
}

// With no decimals no separator is written, though the locale form still groups thousands.
QString IntegerToText(qint64 value, int width, quint8 options) {
    return formatDecimal(DecimalFromInteger(value, 0), width, 0, options);
}
