#pragma once

#include <ctime>

// The benchmarks' clocks: CLOCK_PROCESS_CPUTIME_ID against CLOCK_MONOTONIC gives the
// share of one core a run took.
inline double Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
