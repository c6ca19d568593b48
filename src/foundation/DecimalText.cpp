/*
 * Converts number text, binary floating-point values and scaled integers to TDecimal and back, so
 * that rounding works on decimal digits only. ScanDecimal is the one parser: the double and long
 * double conversions print the shortest round-trip text and scan it back with a period as
 * separator. Every way of making a value ends in normalize, and ScaledDigits relies on the absence
 * of trailing zeros that this gives.
 */
#include "DecimalText.h"
#include "WuvoShared.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Exponents beyond this cannot describe any value the routines handle, and
// capping them keeps the arithmetic below far from int overflow.
constexpr int ExponentCap = 100000;

// Moves trailing zeros into the exponent: "01200" with exponent -3 becomes "12" with exponent -1,
// still 1.2. Zero becomes the empty, unsigned form that isZero reports.
void normalize(TDecimal& d) {
    int lead = 0;
    while (lead < d.digits.size() && d.digits.at(lead) == '0')
        ++lead;
    d.digits.remove(0, lead);
    int trail = 0;
    while (trail < d.digits.size() && d.digits.at(d.digits.size() - 1 - trail) == '0')
        ++trail;
    d.digits.chop(trail);
    d.exponent += trail;
    if (d.digits.isEmpty()) {
        d.exponent = 0;
        d.negative = false;
    }
}

// Adds one to a string of decimal digits.
void incrementDigits(QByteArray& digits) {
    int i = digits.size() - 1;
    // Nines turn to zeros and carry left; when all were nines, a 1 is prepended, so "999" becomes
    // "1000".
    while (i >= 0 && digits.at(i) == '9') {
        digits[i] = '0';
        --i;
    }
    if (i < 0)
        digits.prepend('1');
    else
        digits[i] = static_cast<char>(digits.at(i) + 1);
}

} // namespace

bool ScanDecimal(QStringView text, QChar decimalSeparator, TDecimal& value) {
    TDecimal d;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        d.negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    // This counts digits on both sides of the separator, so ".5" and "5." are accepted but a lone
    // separator is not.
    int mantissaDigits = 0;
    while (i < n && IsAsciiDigit(text.at(i))) {
        d.digits.append(static_cast<char>(text.at(i).unicode()));
        ++mantissaDigits;
        ++i;
    }
    if (i < n && text.at(i) == decimalSeparator) {
        ++i;
        while (i < n && IsAsciiDigit(text.at(i))) {
            d.digits.append(static_cast<char>(text.at(i).unicode()));
            // Each fraction digit lowers the exponent by one: "1.25" gives "125" with exponent -2.
            --d.exponent;
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            negativeExponent = text.at(i) == QLatin1Char('-');
            ++i;
        }
        // A bare "e", or "e+", with no digits after it rejects the text.
        if (i >= n || !IsAsciiDigit(text.at(i)))
            return false;
        int e = 0;
        while (i < n && IsAsciiDigit(text.at(i))) {
            // Later digits are still consumed but no longer added, so a huge exponent stays small
            // enough for int.
            if (e < ExponentCap)
                e = e * 10 + (text.at(i).unicode() - '0');
            ++i;
        }
        d.exponent += negativeExponent ? -e : e;
    }
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    // Anything left over, such as a second separator, rejects the text and leaves value as it was.
    if (i != n)
        return false;
    normalize(d);
    value = d;
    return true;
}

namespace {
template <typename Real> TDecimal fromReal(Real v) {
    char buffer[128];
    // to_chars without a format may print an exponent form such as "1e+300", which ScanDecimal
    // reads.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    TDecimal d;
    ScanDecimal(QString::fromLatin1(buffer, result.ptr - buffer), QLatin1Char('.'), d);
    return d;
}
} // namespace

TDecimal DecimalFromDouble(double v) {
    return fromReal(v);
}

TDecimal DecimalFromLongDouble(long double v) {
    return fromReal(v);
}

TDecimal DecimalFromInteger(qint64 value, int exponent) {
    TDecimal d;
    d.negative = value < 0;
    // The magnitude as unsigned, so that the most negative value works too.
    const quint64 magnitude = d.negative ? 0 - static_cast<quint64>(value) : quint64(value);
    d.digits = QByteArray::number(magnitude);
    d.exponent = exponent;
    normalize(d);
    return d;
}

QByteArray ScaledDigits(const TDecimal& value, int decimals, bool halfEven) {
    if (value.isZero())
        return QByteArray("0");
    // Scaling only moves the exponent: "125" with exponent -2 and 3 decimals gives "12500".
    const int shift = value.exponent + decimals;
    if (shift >= 0)
        return value.digits + QByteArray(shift, '0');
    const int dropped = -shift;
    const int size = static_cast<int>(value.digits.size());
    QByteArray kept = dropped < size ? value.digits.left(size - dropped) : QByteArray();
    // The first dropped digit decides; as the digits carry no trailing zeros,
    // any digit after it makes the rest more than exactly half.
    const char first = dropped <= size ? value.digits.at(size - dropped) : '0';
    const bool more = dropped > 1 && dropped <= size;
    bool up = false;
    if (first > '5' || (first == '5' && more))
        up = true;
    else if (first == '5')
        up = !halfEven || (!kept.isEmpty() && (kept.back() - '0') % 2 == 1);
    if (up) {
        // A value below one unit that rounds up, such as 0.6 to 0 decimals, starts from "0" and
        // becomes "1".
        if (kept.isEmpty())
            kept = "0";
        incrementDigits(kept);
    }
    return kept.isEmpty() ? QByteArray("0") : kept;
}

bool ScaledInteger(const TDecimal& value, int decimals, bool halfEven, qint64& result) {
    if (value.isZero()) {
        result = 0;
        return true;
    }
    // Whole digits beyond 19 can never fit; refuse before building them.
    if (static_cast<qint64>(value.digits.size()) + value.exponent + decimals > 19)
        return false;
    const QByteArray digits = ScaledDigits(value, decimals, halfEven);
    quint64 magnitude = 0;
    for (char c : digits) {
        const quint64 digit = static_cast<quint64>(c - '0');
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (value.negative) {
        // The negative range goes one further, so the magnitude of the most negative qint64 still
        // fits.
        if (magnitude > limit + 1)
            return false;
        result = static_cast<qint64>(0 - magnitude);
    } else {
        if (magnitude > limit)
            return false;
        result = static_cast<qint64>(magnitude);
    }
    return true;
}

bool DecimalToLongDouble(const TDecimal& value, long double& result) {
    if (value.isZero()) {
        result = 0.0L;
        return true;
    }
    // Text such as "125e-2" lets from_chars do the correctly rounded conversion.
    const QByteArray text = value.digits + 'e' + QByteArray::number(value.exponent);
    long double v = 0.0L;
    const auto parsed = std::from_chars(text.constData(), text.constData() + text.size(), v);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is no number.
        if (value.digits.size() + value.exponent > 0)
            return false;
        v = 0.0L;
    } else if (parsed.ec != std::errc()) {
        return false;
    }
    result = value.negative ? -v : v;
    return true;
}
