// bench_wait: one message-processing wait of a second with a timer that fires in its
// middle. Prints the share of that second the process spent on the CPU; a wait that
// blocks in the event loop stays far below 5%. Exit code 1 when the timer did not run or
// the share is 5% or more.
#include "benchclock.h"
#include "platform/core/ticks.h"
#include "platform/core/wait.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kWaitMs = 1000;
constexpr int kTimerMs = 500;
constexpr double kLimitPercent = 5.0;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    uint32_t firedAt = 0;
    const uint32_t start = plat::GetTickCount();
    QTimer::singleShot(kTimerMs, [&] { firedAt = plat::GetTickCount(); });

    const double cpuBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wallBefore = Seconds(CLOCK_MONOTONIC);
    plat::WaitProcessingMessages(kWaitMs);
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    const double wall = Seconds(CLOCK_MONOTONIC) - wallBefore;

    const double percent = 100.0 * cpu / wall;
    std::printf("wait %.0f ms, timer %s", wall * 1000.0, firedAt ? "fired after " : "did not fire");
    if (firedAt)
        std::printf("%u ms", unsigned(firedAt - start));
    std::printf(", CPU %.2f ms = %.2f%% (limit %.0f%%)\n", cpu * 1000.0, percent, kLimitPercent);
    return firedAt != 0 && percent < kLimitPercent ? 0 : 1;
}
