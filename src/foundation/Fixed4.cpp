#include "Fixed4.h"

#include <cmath>

namespace {

__extension__ typedef __int128 Int128; // products of two scaled values

// Rounds q + r/d where |r| < |d| according to the tie rule.
qint64 roundQuotient(qint64 numerator, qint64 denominator, bool halfEven) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    qint64 q = numerator / denominator; // truncates toward zero
    qint64 r = numerator % denominator; // same sign as numerator
    if (r == 0)
        return q;
    const qint64 twice = (r < 0 ? -r : r) * 2;
    const int dir = numerator < 0 ? -1 : 1;
    if (twice > denominator)
        return q + dir;
    if (twice < denominator)
        return q;
    if (!halfEven)
        return q + dir;
    return (q % 2 == 0) ? q : q + dir;
}

} // namespace

qint64 DivRoundHalfEven(qint64 numerator, qint64 denominator) {
    return roundQuotient(numerator, denominator, true);
}

qint64 DivRoundHalfAway(qint64 numerator, qint64 denominator) {
    return roundQuotient(numerator, denominator, false);
}

Fixed4 Fixed4Mul(Fixed4 a, Fixed4 b) {
    const Int128 p = static_cast<Int128>(a) * b;
    // p is scaled by 10^8; bring it back to 10^4 with half-even rounding.
    Int128 q = p / Fixed4One;
    Int128 r = p % Fixed4One;
    if (r != 0) {
        const Int128 twice = (r < 0 ? -r : r) * 2;
        const int dir = p < 0 ? -1 : 1;
        if (twice > Fixed4One || (twice == Fixed4One && (q % 2 != 0)))
            q += dir;
    }
    return static_cast<Fixed4>(q);
}

Fixed4 Fixed4Div(Fixed4 a, Fixed4 b) {
    const Int128 n = static_cast<Int128>(a) * Fixed4One;
    Int128 d = b;
    Int128 num = n;
    if (d < 0) {
        d = -d;
        num = -num;
    }
    Int128 q = num / d;
    Int128 r = num % d;
    if (r != 0) {
        const Int128 twice = (r < 0 ? -r : r) * 2;
        const int dir = num < 0 ? -1 : 1;
        if (twice > d || (twice == d && (q % 2 != 0)))
            q += dir;
    }
    return static_cast<Fixed4>(q);
}

qint64 Fixed4ToIntHalfEven(Fixed4 v) { return DivRoundHalfEven(v, Fixed4One); }

qint64 Fixed4ToIntHalfAway(Fixed4 v) { return DivRoundHalfAway(v, Fixed4One); }

Fixed4 ExtendedToFixed4(long double v) {
    const long double scaled = v * 10000.0L;
    long double whole = std::floor(scaled);
    const long double frac = scaled - whole;
    if (frac > 0.5L || (frac == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += 1.0L;
    return static_cast<Fixed4>(whole);
}
