// radio-adapter-sim: plays the radio adapter on a pseudo-terminal so that the radio
// program can be tried without the hardware. Prints the terminal's path on stdout;
// point a COM port at it (TUNORA_COM1=<path>) or give --link <path> for a fixed name.
//
//   radio-adapter-sim --stereo 100.6,104.4 --mono 93.2 --link /tmp/radio-com1
//
// Faults of a bad line or a broken adapter: --silent, --delay, --partial (cut replies),
// --late (bytes that come after the host has stopped waiting), --garbage (bytes in front
// of every reply), --hang-up-after (the adapter goes away). Unless --quiet, stderr shows
// every byte received and every command, with the milliseconds since the start.
#include "tools/adaptersim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A station is heard in stereo on a few channels either side of its own, as a real
// one is; a scan ends on the middle of that run, which is the station's channel.
constexpr int kStationHalfWidth = 3;

int gSignalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    const ssize_t ignored = ::write(gSignalPipe[1], &byte, 1);
    (void)ignored;
}

bool addStations(AdapterModel& model, const QString& list, bool stereo, QString& error)
{
    if (list.isEmpty())
        return true;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double mhz = item.trimmed().toDouble(&ok);
        if (!ok || mhz < 76.0 || mhz > 108.0) {
            error = QStringLiteral("not a frequency from 76.0 to 108.0 MHz: %1").arg(item);
            return false;
        }
        const int16_t centre = AdapterModel::channelOfMhz(mhz);
        for (int c = centre - kStationHalfWidth; c <= centre + kStationHalfWidth; ++c)
            model.setStation(static_cast<int16_t>(c), AdapterModel::Station{true, stereo});
    }
    return true;
}

// Exit code 2 for options the program cannot follow, with the reason on stderr.
int refuse(const QString& reason)
{
    std::fprintf(stderr, "radio-adapter-sim: %s\n", qPrintable(reason));
    return 2;
}

// A whole number from min to max, or false.
bool parseCount(const QString& text, int min, int max, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= min && value <= max;
}

QString hexBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString describe(const AdapterModel::Exchange& exchange, const AdapterModel& model)
{
    switch (exchange.command) {
    case AdapterModel::Command::PowerOn: return QStringLiteral("power on");
    case AdapterModel::Command::PowerOff: return QStringLiteral("power off");
    case AdapterModel::Command::Query:
        return QStringLiteral("status query -> %1")
            .arg(model.station(exchange.channel).stereo ? "stereo" : "mono");
    case AdapterModel::Command::Tune: {
        const auto station = model.station(exchange.channel);
        return QStringLiteral("tune %1 (%2 MHz) -> %3, %4")
            .arg(exchange.channel)
            .arg(AdapterModel::mhzOfChannel(exchange.channel), 0, 'f', 2)
            .arg(station.lock ? "lock" : "no lock", station.stereo ? "stereo" : "mono");
    }
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("radio-adapter-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the radio adapter on a pseudo-terminal and prints its path."));
    parser.addHelpOption();
    const QCommandLineOption stereo(QStringLiteral("stereo"),
                                    QStringLiteral("Stations heard in stereo, in MHz (e.g. 100.6,104.4)."),
                                    QStringLiteral("list"));
    const QCommandLineOption mono(QStringLiteral("mono"),
                                  QStringLiteral("Stations heard in mono, in MHz."),
                                  QStringLiteral("list"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Answer each command after ms milliseconds."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Never answer."));
    const QCommandLineOption partial(QStringLiteral("partial"),
                                     QStringLiteral("Send only the first n bytes of each reply."),
                                     QStringLiteral("n"));
    const QCommandLineOption late(QStringLiteral("late"),
                                  QStringLiteral("Send the last n bytes of each reply ms milliseconds after the rest."),
                                  QStringLiteral("n,ms"));
    const QCommandLineOption garbage(QStringLiteral("garbage"),
                                     QStringLiteral("Send these bytes in front of every reply (hexadecimal, e.g. 55AA)."),
                                     QStringLiteral("hex"));
    const QCommandLineOption hangUp(QStringLiteral("hang-up-after"),
                                    QStringLiteral("Answer n commands, then hang up as the next one comes."),
                                    QStringLiteral("n"));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make path a symbolic link to the terminal."),
                                  QStringLiteral("path"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Do not show the commands on stderr."));
    parser.addOptions({stereo, mono, delay, silent, partial, late, garbage, hangUp, link, quiet});
    parser.process(app);

    AdapterSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "radio-adapter-sim: no pseudo-terminal: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    // Channels of no station: the tuner finds no lock.
    sim.model().setDefaultStation(AdapterModel::Station{false, false});
    QString error;
    if (!addStations(sim.model(), parser.value(mono), false, error)
        || !addStations(sim.model(), parser.value(stereo), true, error))
        return refuse(error);
    int delayMs = 0;
    if (!parseCount(parser.value(delay), 0, 10000, delayMs))
        return refuse(QStringLiteral("--delay takes 0 to 10000 ms"));
    sim.setReplyDelay(delayMs);
    sim.setSilent(parser.isSet(silent));
    if (parser.isSet(partial)) {
        int length = 0;
        if (!parseCount(parser.value(partial), 0, 8, length))
            return refuse(QStringLiteral("--partial takes 0 to 8 bytes"));
        sim.setReplyLength(length);
    }
    if (parser.isSet(late)) {
        const QStringList parts = parser.value(late).split(QLatin1Char(','));
        int count = 0;
        int lateMs = 0;
        if (parts.size() != 2 || !parseCount(parts[0], 1, 8, count)
            || !parseCount(parts[1], 1, 10000, lateMs))
            return refuse(QStringLiteral("--late takes 1 to 8 bytes and 1 to 10000 ms, as n,ms"));
        sim.setLateBytes(count, lateMs);
    }
    if (parser.isSet(garbage)) {
        const QByteArray hex = parser.value(garbage).toLatin1();
        const auto decoded = QByteArray::fromHex(hex);
        // fromHex skips what is no hexadecimal digit; a typo must not pass unnoticed.
        if (hex.isEmpty() || hex.size() % 2 != 0 || decoded.toHex().toUpper() != hex.toUpper())
            return refuse(QStringLiteral("--garbage takes bytes in hexadecimal, e.g. 55AA"));
        sim.setGarbage(decoded);
    }
    int hangUpAfter = 0;
    if (parser.isSet(hangUp) && !parseCount(parser.value(hangUp), 1, 1000000, hangUpAfter))
        return refuse(QStringLiteral("--hang-up-after takes a number of commands"));

    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        if (existing.exists() && !existing.isSymLink())
            return refuse(linkPath + QStringLiteral(" exists and is no link"));
        QFile::remove(linkPath);
        if (!QFile::link(sim.slavePath(), linkPath)) {
            std::fprintf(stderr, "radio-adapter-sim: cannot make the link %s\n", qPrintable(linkPath));
            return 1;
        }
    }

    const bool showTraffic = !parser.isSet(quiet);
    QElapsedTimer started;
    started.start();
    if (showTraffic) {
        sim.onReceived = [&started](const QByteArray& bytes) {
            std::fprintf(stderr, "%8lld ms  < %s\n", static_cast<long long>(started.elapsed()),
                         qPrintable(hexBytes(bytes)));
        };
    }
    int commands = 0;
    sim.onExchange = [&](const AdapterModel::Exchange& exchange) {
        if (showTraffic)
            std::fprintf(stderr, "%8lld ms  %s\n", static_cast<long long>(started.elapsed()),
                         qPrintable(describe(exchange, sim.model())));
        // The command after the last one answered finds the line dead: it gets no reply,
        // and the notifier that tells us about it is not deleted under its own feet.
        if (hangUpAfter > 0 && ++commands == hangUpAfter + 1) {
            sim.setSilent(true);
            QTimer::singleShot(0, &sim, [&] {
                sim.hangUp();
                if (showTraffic)
                    std::fprintf(stderr, "%8lld ms  hung up\n", static_cast<long long>(started.elapsed()));
            });
        }
    };

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        std::perror("radio-adapter-sim: socketpair");
        return 1;
    }
    QSocketNotifier signalNotifier(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);

    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::fflush(stdout);

    const int result = app.exec();
    if (!linkPath.isEmpty() && QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
    return result;
}
