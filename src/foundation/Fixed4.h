#pragma once
// Fixed-point device values: 64-bit integers scaled by 10000 (1.0 is 10000).
// Every "currency" value of the device tables is one of these; arithmetic on
// them rounds in decimal, never through binary floating point.

#include <QtGlobal>

using Fixed4 = qint64;

inline constexpr Fixed4 Fixed4One = 10000;

// Divides and rounds to the nearest integer, halves to the even neighbour.
qint64 DivRoundHalfEven(qint64 numerator, qint64 denominator);
// Divides and rounds to the nearest integer, halves away from zero.
qint64 DivRoundHalfAway(qint64 numerator, qint64 denominator);

// a * b with both scaled by 10000, result scaled by 10000, rounded to 0.0001
// with halves to even.
Fixed4 Fixed4Mul(Fixed4 a, Fixed4 b);
// a / b with both scaled by 10000, result scaled by 10000, rounded to 0.0001
// with halves to even; b must not be 0.
Fixed4 Fixed4Div(Fixed4 a, Fixed4 b);
// The fixed-point value rounded to a whole number (halves to even).
qint64 Fixed4ToIntHalfEven(Fixed4 v);
// The fixed-point value rounded to a whole number (halves away from zero).
qint64 Fixed4ToIntHalfAway(Fixed4 v);
inline constexpr Fixed4 IntToFixed4(qint64 v) {
    return v * Fixed4One;
}
// A long double scaled by 10000 and rounded, halves to even.
Fixed4 ExtendedToFixed4(long double v);
inline long double Fixed4ToExtended(Fixed4 v) {
    return static_cast<long double>(v) / 10000.0L;
}
