// A seek scan over 20 channels against the adapter simulator on a pseudo-terminal, run
// by hand: build-*/bin/bench_scan. Prints the process's CPU time as a share of the
// scan's wall time; the waits between command and reply must block, not spin, so the
// share stays under 5 % (the simulator's own work in this process included). Exits 1
// when it does not.
#include "benchclock.h"
#include "devices/radiocom.h"
#include "tools/adaptersim.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>


namespace {

constexpr int16_t kFrom = 478;
constexpr int16_t kFirstStereo = 500; // 20 channels above the first one tuned
constexpr int16_t kLastStereo = 506;
constexpr double kGoalPercent = 5.0;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AdapterSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "bench_scan: no pseudo-terminal: %s\n", qPrintable(sim.errorString()));
        return 2;
    }
    sim.model().setStereo(kFirstStereo, kLastStereo);
    // Never the machine's own port.
    qputenv("TUNORA_COM1", sim.slavePath().toLocal8Bit());

    TVarnelRadio radio;
    radio.SetPort(1);
    if (!radio.OpenPort()) {
        std::fprintf(stderr, "bench_scan: %s\n", qPrintable(radio.TakeLastError()));
        return 2;
    }
    radio.SetPower(true);
    radio.SetChannel(kFrom);
    sim.clearLog();
    int shown = 0;
    radio.OnFreqChange = [&](QObject*, float) { ++shown; };

    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    radio.Scan(true);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;

    const double share = wall > 0 ? 100.0 * cpu / wall : 0.0;
    std::printf("scan from %d to %d: %d channels shown, %zu bytes sent\n", kFrom, radio.Channel(),
                shown, static_cast<size_t>(sim.received().size()));
    std::printf("wall %.0f ms, cpu %.1f ms: %.2f %% of wall time on the CPU (goal < %.0f %%)\n",
                wall * 1000.0, cpu * 1000.0, share, kGoalPercent);
    return share < kGoalPercent ? 0 : 1;
}
