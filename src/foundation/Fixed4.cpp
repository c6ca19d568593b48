#include "Fixed4.h"

#include <cmath>

namespace {

__extension__ typedef __int128 Int128; // products of two scaled values

// numerator / denominator rounded to the nearest integer; ties go to the even
// neighbour or away from zero.
Int128 roundQuotient(Int128 numerator, Int128 denominator, bool halfEven) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const Int128 q = numerator / denominator; // truncates toward zero
    const Int128 r = numerator % denominator; // same sign as numerator
    if (r == 0)
        return q;
    const Int128 twice = (r < 0 ? -r : r) * 2;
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
    return static_cast<qint64>(roundQuotient(numerator, denominator, true));
}

qint64 DivRoundHalfAway(qint64 numerator, qint64 denominator) {
    return static_cast<qint64>(roundQuotient(numerator, denominator, false));
}

Fixed4 Fixed4Mul(Fixed4 a, Fixed4 b) {
    // The product is scaled by 10^8; bring it back to 10^4.
    return static_cast<Fixed4>(roundQuotient(static_cast<Int128>(a) * b, Fixed4One, true));
}

Fixed4 Fixed4Div(Fixed4 a, Fixed4 b) {
    return static_cast<Fixed4>(roundQuotient(static_cast<Int128>(a) * Fixed4One, b, true));
}

qint64 Fixed4ToIntHalfEven(Fixed4 v) {
    return DivRoundHalfEven(v, Fixed4One);
}

qint64 Fixed4ToIntHalfAway(Fixed4 v) {
    return DivRoundHalfAway(v, Fixed4One);
}

Fixed4 ExtendedToFixed4(long double v) {
    const long double scaled = v * 10000.0L;
    long double whole = std::floor(scaled);
    const long double frac = scaled - whole;
    if (frac > 0.5L || (frac == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += 1.0L;
    return static_cast<Fixed4>(whole);
}
