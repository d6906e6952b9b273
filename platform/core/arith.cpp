#include "platform/core/arith.h"

#include <cmath>

namespace plat {

namespace {
constexpr int kReal48SignificandBits = 40;
}

int64_t Round(double value)
{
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
    const double scaled = std::round(std::ldexp(significand, kReal48SignificandBits));
    return std::ldexp(scaled, exponent - kReal48SignificandBits);
}

} // namespace plat
