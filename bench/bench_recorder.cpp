// bench_recorder: the radio's recorder with a 10-minute wave file (44100 Hz, stereo,
// 16 bits, about 106 MB) on a private drive C:, the adapter simulator on COM1, run by hand:
// build/bin/bench_recorder. Times the menu's Open and Save of the file (goals 1 s and 2 s,
// the hourglass's time) and the process's CPU share during 10 s of playback through ALSA
// with the window shown (goal 1 % of one core). Exits 2 when no paced sound device plays
// (TUNORA_PCM names the ALSA device, as for the program), 1 when a goal is missed.
#include "art/pictures.h"
#include "benchfolders.h"
#include "platform/audio/pcmformat.h"
#include "platform/audio/wavfile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scriptedfiledialogs.h"
#include "platform/vcl/scriptedmessages.h"
#include "radio/radiou.h"
#include "radio/wavefiles.h"
#include "tools/adaptersim.h"
#include "ui_radiou.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kFileSeconds = 600;
constexpr int kRate = 44100;
constexpr int kPlayMs = 10000;
constexpr double kOpenGoalSeconds = 1.0;
constexpr double kSaveGoalSeconds = 2.0;
constexpr double kCpuGoalPercent = 1.0;

double seconds(clockid_t clock)
{
    timespec ts {};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A 440 Hz tone of kFileSeconds, written by the program's own wave writer.
QString writeLongFile(const QString& path)
{
    QTemporaryFile samples;
    if (!samples.open())
        return QStringLiteral("no temporary file");
    std::vector<int16_t> second(size_t(kRate) * 2);
    for (int i = 0; i < kRate; ++i)
        second[size_t(2 * i)] = second[size_t(2 * i + 1)] = int16_t(8000 * std::sin(2 * M_PI * 440 * i / kRate));
    for (int s = 0; s < kFileSeconds; ++s)
        samples.write(reinterpret_cast<const char*>(second.data()), qint64(second.size() * sizeof(int16_t)));
    samples.flush();
    return plat::WriteWavFile(path, plat::MakePcmFormat(2, kRate, 16), int(samples.handle()), 0, samples.size()).Text();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    UsePrivateFolders(dir);

    plat::TApplication app(argc, argv);
    radio::CommandLine = QStringList{QStringLiteral("radio")};
    art::RegisterPictures();
    AdapterSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "bench_recorder: no pseudo-terminal: %s\n", qPrintable(sim.errorString()));
        return 2;
    }
    qputenv("TUNORA_COM1", sim.slavePath().toLocal8Bit());
    QFile ini(dir.filePath(QStringLiteral("drive_c/WINDOWS/radio.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[Basic]\nPort=1\nInit=300\n");
    ini.close();
    plat::ScriptedMessageService messages;
    plat::ScriptedFileDialogService fileDialogs;

    const QString file = dir.filePath(QStringLiteral("drive_c/long.wav"));
    const QString written = writeLongFile(file);
    if (!written.isEmpty()) {
        std::fprintf(stderr, "bench_recorder: %s\n", qPrintable(written));
        return 2;
    }
    std::printf("file: %lld bytes, %d s\n", static_cast<long long>(QFileInfo(file).size()), kFileSeconds);

    auto* form = new radio::TMainForm();
    form->show();
    TMediaPlayer* player = form->Form()->MediaPlayer1;

    fileDialogs.answers << file;
    QElapsedTimer timer;
    timer.start();
    form->Files().Open1Click();
    const double openSeconds = double(timer.nsecsElapsed()) / 1e9;
    const int32_t length = player->Length();
    timer.restart();
    form->Files().Save1Click();
    const double saveSeconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("open %.3f s (goal %.1f s), length %d ms; save %.3f s (goal %.1f s)\n", openSeconds,
                kOpenGoalSeconds, length, saveSeconds, kSaveGoalSeconds);
    for (const plat::MessageRequest& box : messages.shown)
        std::printf("message: %s\n", qPrintable(box.text));

    player->Click(btPlay);
    runLoop(1000);
    const int32_t heard = player->Mode() == TMPModes::mpPlaying ? player->Position() : -1;
    if (heard < 500 || heard > 1500) {
        std::fprintf(stderr, "bench_recorder: no paced sound device plays (%d ms after 1 s): %s\n", heard,
                     qPrintable(player->ErrorMessage()));
        delete form;
        return 2;
    }
    const double wall0 = seconds(CLOCK_MONOTONIC);
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    runLoop(kPlayMs);
    const double wall = seconds(CLOCK_MONOTONIC) - wall0;
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double share = 100.0 * cpu / wall;
    std::printf("playback %.1f s: cpu %.1f ms = %.2f %% of one core (goal %.0f %%), at %s\n", wall,
                cpu * 1000.0, share, kCpuGoalPercent, qPrintable(form->Form()->MediaCur->text()));
    player->Click(btStop);
    delete form;

    const bool met = openSeconds <= kOpenGoalSeconds && saveSeconds <= kSaveGoalSeconds && share <= kCpuGoalPercent;
    return met ? 0 : 1;
}
