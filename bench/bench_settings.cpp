// The main window's reading of radio.ini, run by hand: build-*/bin/bench_settings. Times
// LoadSettings over a full radio.ini (every option, 200 named presets) and over a file of
// almost 4 MiB, 20 runs each, in a private drive C: with every COM port missing, and
// prints the medians. Goals: 30 ms and 1 s. Exits 1 when one is missed.
#include "art/pictures.h"
#include "platform/vcl/scriptedmessages.h"
#include "radio/radiou.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 20;
constexpr double kFullGoalMs = 30.0;
constexpr double kLargeGoalMs = 1000.0;
// 4,194,304 - 4,096 = 4,190,208 bytes, one 4 KiB block short of 4 MiB.
constexpr qint64 kLargeBytes = 4 * 1024 * 1024 - 4096;

// [Preset Channel] has to stay the last section of the literal, because the loop appends its lines
// straight after it.
QByteArray fullRadioIni()
{
    QByteArray ini = "[Basic]\r\nPort=2\r\nInit=450\r\nPageNO=3\r\nShowAlias=1\r\nSleepEnabled=1\r\n"
                     "WakeUpEnabled=1\r\nVolumeIndicatorEnabled=0\r\nAmpVolumeIndicator=1\r\n"
                     "TurnOffRadioOnExit=1\r\nCassette=0\r\nRadioOut=2\r\nRadioIn=3\r\nWaveOut=4\r\n"
                     "OnOffSwitch=1\r\nTitle=Tunora\r\nVersion=2.0\r\nCopyRight=Tunora\r\nCompany=Tunora\r\n"
                     "[Recorder]\r\nChannel=2\r\nSampleRate=22050\r\nSampleBits=16\r\n"
                     "[TimeZone]\r\nFormat24=1\r\n[Sleep]\r\nHour=23\r\nMin=30\r\n"
                     "[WakeUp]\r\nHour=7\r\nMin=15\r\nStartRecord=0\r\n"
                     "[SmallForm]\r\nX=100\r\nY=-20\r\nTopMost=1\r\n[Preset Channel]\r\n";
    // The first arg fills every %1, the second the %2: n = 1 gives Channel1=87.60 and Alias1=ST1,
    // n = 200 gives Channel200=107.50.
    for (int n = 1; n <= 200; ++n)
        ini += QStringLiteral("Channel%1=%2\r\nAlias%1=ST%1\r\n").arg(n).arg(87.5 + n * 0.1, 0, 'f', 2).toLatin1();
    return ini;
}

// Replaces the whole file. QFile creates no folders, so the path's folder must exist or the result
// is false; a short write also gives false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// All runs load into the same form, and the first one counts too; the median keeps a single slow
// run from deciding the result.
double medianMs(radio::TMainForm& form)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.LoadSettings();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The mean of the two middle times, indexes 9 and 10 of 20; this holds only for an even kRuns.
    return (times[kRuns / 2 - 1] + times[kRuns / 2]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the form, so its folder is deleted only after both are
    // gone.
    QTemporaryDir box;
    if (!box.isValid())
        return 2;
    // Never the user's files or the machine's serial ports.
    qputenv("TUNORA_DRIVE_C", QFile::encodeName(box.path() + QStringLiteral("/drive_c")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(box.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(box.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(box.path()));
    for (int n = 1; n <= 4; ++n)
        qputenv(QByteArray("TUNORA_COM") + QByteArray::number(n), QFile::encodeName(box.path() + QStringLiteral("/none")));

    QApplication app(argc, argv);
    art::RegisterPictures();
    plat::ScriptedMessageService boxes; // the missing logo's box answers itself
    const QString ini = box.path() + QStringLiteral("/drive_c/WINDOWS/radio.ini");

    const QByteArray full = fullRadioIni();
    // Constructed before the test file is written, so only the timed calls can read that file.
    radio::TMainForm form;
    if (!writeFile(ini, full))
        return 2;
    const double fullMs = medianMs(form);

    QByteArray large = full + "[Padding]\r\n";
    // The last line may overshoot the limit; truncate then cuts it, so the size is exact and the
    // final line may be partial.
    for (int n = 0; large.size() < kLargeBytes; ++n)
        large += QStringLiteral("Line%1=a value of the kind a careless tool leaves behind\r\n").arg(n).toLatin1();
    large.truncate(kLargeBytes);
    if (!writeFile(ini, large))
        return 2;
    const double largeMs = medianMs(form);

    std::printf("LoadSettings, median of %d runs: full radio.ini (%lld bytes) %.1f ms (goal <= %.0f ms), "
                "%lld bytes %.1f ms (goal <= %.0f ms)\n",
                kRuns, static_cast<long long>(full.size()), fullMs, kFullGoalMs, static_cast<long long>(large.size()),
                largeMs, kLargeGoalMs);
    // A time equal to its goal passes. Failed setup returns 2, which keeps it apart from a missed
    // goal.
    return fullMs <= kFullGoalMs && largeMs <= kLargeGoalMs ? 0 : 1;
}
