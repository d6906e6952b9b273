// bench_clock: the radio's main window on the offscreen platform with the receiver on,
// the adapter simulator on a pseudo-terminal as COM1 in this process, and the clock's
// one-second tick (time, alarms, stereo query) and the miniature window's colour cycle
// running on the real clock for 30 s; run by hand: build/bin/bench_clock. Prints the
// process's CPU share (simulator included; goal 0.5 % of one core at most) and the mean
// CPU time of one tick (goal 2 ms at most); exits 1 when a goal is missed, 2 when the
// set-up fails.
#include "art/pictures.h"
#include "benchclock.h"
#include "benchfolders.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scriptedmessages.h"
#include "platform/core/timer.h"
#include "radio/clock.h"
#include "radio/radiou.h"
#include "radio/small.h"
#include "tools/adaptersim.h"
#include "ui_radiou.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kRunMs = 30000;
constexpr double kCpuGoalPercent = 0.5;
constexpr double kTickGoalMs = 2.0;

void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    UsePrivateFolders(dir);
    // Neither the machine's sound nor its mixer settings.
    qputenv("TUNORA_PCM", "tunora_no_such_device");
    qputenv("TUNORA_MIXER", "tunora_no_such_card");

    plat::TApplication app(argc, argv);
    radio::CommandLine = QStringList{QStringLiteral("radio")};
    art::RegisterPictures();
    AdapterSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "bench_clock: no pseudo-terminal: %s\n", qPrintable(sim.errorString()));
        return 2;
    }
    sim.model().setStereo(AdapterModel::channelOfMhz(98.0), AdapterModel::channelOfMhz(98.0));
    qputenv("TUNORA_COM1", sim.slavePath().toLocal8Bit());
    QFile ini(dir.filePath(QStringLiteral("drive_c/WINDOWS/radio.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Basic]\nPort=1\nInit=440\nSleepEnabled=1\nWakeUpEnabled=1\n");
    ini.close();
    plat::ScriptedMessageService messages;

    auto* form = new radio::TMainForm();
    form->show();
    if (!form->VarnelRadio->Power()) {
        std::fprintf(stderr, "bench_clock: the receiver did not come on\n");
        delete form;
        return 2;
    }
    int ticks = 0;
    double tickCpu = 0;
    form->SysTimer->OnTimer = [&](QObject*) {
        const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        form->Clock->SysTimerTimer();
        tickCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        ++ticks;
    };
    form->SysTimer->Start();
    form->SmallForm->Timer1->Start();

    const int queriesBefore = sim.received().count(QByteArray::fromHex("1D230823"));
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    runLoop(kRunMs);
    const double wall = Seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const int queries = sim.received().count(QByteArray::fromHex("1D230823")) - queriesBefore;
    const double share = 100.0 * cpu / wall;
    const double meanTickMs = ticks > 0 ? 1000.0 * tickCpu / ticks : 0;
    std::printf("%.1f s: %d ticks, %d stereo queries, clock \"%s\", stereo \"%s\"\n", wall, ticks, queries,
                qPrintable(form->Form()->CurrentTime->text()), qPrintable(form->Form()->StereoLabel->text()));
    std::printf("cpu %.1f ms = %.3f %% of one core (goal %.1f %%); one tick %.3f ms of cpu (goal %.0f ms)\n",
                cpu * 1000.0, share, kCpuGoalPercent, meanTickMs, kTickGoalMs);
    delete form;

    if (ticks < kRunMs / 1000 - 2) {
        std::fprintf(stderr, "bench_clock: only %d ticks in %.1f s\n", ticks, wall);
        return 1;
    }
    return share <= kCpuGoalPercent && meanTickMs <= kTickGoalMs ? 0 : 1;
}
