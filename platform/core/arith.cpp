/*
 * Converts and scales numbers under fixed rounding rules, each function standing alone.
 */
#include "platform/core/arith.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace plat {

namespace {
constexpr int kReal48SignificandBits = 40;
}

int64_t Round(double value)
{
    // The rounded value must fit 64 bits, since the cast is undefined beyond them; 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value)); // default mode: halves to even
}

int64_t Trunc(double value)
{
    return static_cast<int64_t>(std::trunc(value));
}

double Real48(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    int exponent = 0;
    const double significand = std::frexp(value, &exponent); // 0.5 <= |s| < 1
    // The scaled significand lies between 2^39 and 2^40 in size, so rounding it to an integer
    // keeps 40 bits.
    const double scaled = std::round(std::ldexp(significand, kReal48SignificandBits));
    return std::ldexp(scaled, exponent - kReal48SignificandBits);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * b;
    int64_t quotient = product / c;
    // For -7 * 1 / 2 the quotient is -3 and the remainder -1; twice 1 reaches 2, so the result
    // moves away from zero to -4.
    const int64_t remainder = product % c;
    // The remainder is below |c| in size, so doubling it cannot overflow.
    if (2 * std::abs(remainder) >= std::abs(int64_t(c)))
        quotient += (product < 0) == (c < 0) ? 1 : -1;
    if (quotient < std::numeric_limits<int32_t>::min() || quotient > std::numeric_limits<int32_t>::max())
        return -1;
    return int32_t(quotient);
}

} // namespace plat
