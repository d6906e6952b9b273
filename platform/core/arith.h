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

} // namespace plat
