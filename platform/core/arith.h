#pragma once

#include <cstdint>

// The programs' arithmetic: Round to the nearest integer with halves to the even
// neighbour, Trunc toward zero (integer / and % in C++ already truncate toward zero),
// and the 48-bit real whose 40-bit significand is rounded halves away from zero.
namespace plat {

int64_t Round(double value);
int64_t Trunc(double value);
// value held in a 48-bit real.
double Real48(double value);
// The Windows MulDiv: a * b / c with a 64-bit product, rounded to the nearest integer with
// halves away from zero; -1 when c is 0 or the result leaves the 32-bit range.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace plat
