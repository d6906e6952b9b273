// bench_meter: the radio's main window (offscreen) fed one 1024-byte buffer of 8-bit
// stereo sound every 46 ms, the pace of the level meter's capture, for 10 s in each of
// the oscilloscope view, the bar view, and with the miniature window shown. Prints the
// share of one core the process spent in each; exit code 1 when any is above 1%.
//
// The window runs on private folders, with the serial ports, the wave input and the mixer
// pointed at nothing, so the machine's devices stay untouched; message boxes are answered
// without showing.
#include "art/pictures.h"
#include "benchclock.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scriptedmessages.h"
#include "radio/radiou.h"
#include "radio/levelmeter.h"
#include "radio/small.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kBufferBytes = 1024;
constexpr int kPaceMs = 46;
constexpr int kRunMs = 10000;
constexpr double kLimitPercent = 1.0;

// Tones whose loudness differs from buffer to buffer, so that the bars keep changing.
std::vector<QByteArray> syntheticBuffers()
{
    std::vector<QByteArray> buffers;
    for (int b = 0; b < 16; ++b) {
        QByteArray data(kBufferBytes, char(128));
        const double amplitude = 8 + 7.5 * b;
        for (int frame = 0; frame < kBufferBytes / 2; ++frame) {
            const double phase = 2 * M_PI * 440.0 * frame / 11025.0;
            data[2 * frame] = char(128 + std::lround(amplitude * std::sin(phase)));
            data[2 * frame + 1] = char(128 + std::lround(amplitude * std::cos(phase)));
        }
        buffers.push_back(data);
    }
    return buffers;
}

// The share of one core spent while the window takes a buffer at the capture's pace.
double feedFor(radio::TMainForm& form, const std::vector<QByteArray>& buffers)
{
    size_t next = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const QByteArray& data = buffers[next++ % buffers.size()];
        form.Meter().Wave1WaveIN(reinterpret_cast<const uint8_t*>(data.constData()), int32_t(data.size()));
    });
    QEventLoop loop;
    QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
    const double cpuBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wallBefore = Seconds(CLOCK_MONOTONIC);
    pace.start(kPaceMs);
    loop.exec();
    pace.stop();
    return 100.0 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / (Seconds(CLOCK_MONOTONIC) - wallBefore);
}

void pointAtNothing(const QTemporaryDir& dir)
{
    const QByteArray root = QFile::encodeName(dir.path());
    // A drive that exists, as the program's drives must.
    QDir().mkpath(dir.filePath(QStringLiteral("drive_c")));
    qputenv("TUNORA_DRIVE_C", root + "/drive_c");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_RUNTIME_DIR", root);
    for (int n = 1; n <= 4; ++n)
        qputenv(QByteArray("TUNORA_COM") + QByteArray::number(n), root + "/no-com");
    qputenv("TUNORA_PCM", "tunora_no_such_device");
    qputenv("TUNORA_MIXER", "tunora_no_such_card");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    pointAtNothing(dir);
    plat::TApplication app(argc, argv);
    art::RegisterPictures();
    plat::ScriptedMessageService messages;
    radio::CommandLine = {QStringLiteral("radio")};

    radio::TMainForm form;
    form.show();
    QCoreApplication::processEvents();
    const std::vector<QByteArray> buffers = syntheticBuffers();

    struct Run
    {
        const char* name;
        double percent = 0;
    };
    Run runs[] = {{"oscilloscope view"}, {"bar view"}, {"miniature window"}};
    form.Meter().ChangeAmpShow(true);
    runs[0].percent = feedFor(form, buffers);
    form.Meter().ChangeAmpShow(false);
    runs[1].percent = feedFor(form, buffers);
    form.SmallForm->show();
    form.Radiou.SmallShown = true;
    runs[2].percent = feedFor(form, buffers);
    form.Radiou.SmallShown = false;
    form.SmallForm->hide();

    bool withinLimit = true;
    for (const Run& run : runs) {
        std::printf("%-18s CPU %.2f%% of one core (limit %.0f%%)\n", run.name, run.percent, kLimitPercent);
        withinLimit = withinLimit && run.percent <= kLimitPercent;
    }
    return withinLimit ? 0 : 1;
}
