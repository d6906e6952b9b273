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
#include <memory>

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

// The command line: the stations and the faults to play.
struct Options
{
    QCommandLineOption stereo{QStringLiteral("stereo"),
                              QStringLiteral("Stations heard in stereo, in MHz (e.g. 100.6,104.4)."),
                              QStringLiteral("list")};
    QCommandLineOption mono{QStringLiteral("mono"), QStringLiteral("Stations heard in mono, in MHz."),
                            QStringLiteral("list")};
    QCommandLineOption delay{QStringLiteral("delay"), QStringLiteral("Answer each command after ms milliseconds."),
                             QStringLiteral("ms"), QStringLiteral("0")};
    QCommandLineOption silent{QStringLiteral("silent"), QStringLiteral("Never answer.")};
    QCommandLineOption partial{QStringLiteral("partial"),
                               QStringLiteral("Send only the first n bytes of each reply."), QStringLiteral("n")};
    QCommandLineOption late{QStringLiteral("late"),
                            QStringLiteral("Send the last n bytes of each reply ms milliseconds after the rest."),
                            QStringLiteral("n,ms")};
    QCommandLineOption garbage{QStringLiteral("garbage"),
                               QStringLiteral("Send these bytes in front of every reply (hexadecimal, e.g. 55AA)."),
                               QStringLiteral("hex")};
    QCommandLineOption hangUp{QStringLiteral("hang-up-after"),
                              QStringLiteral("Answer n commands, then hang up as the next one comes."),
                              QStringLiteral("n")};
    QCommandLineOption link{QStringLiteral("link"), QStringLiteral("Also make path a symbolic link to the terminal."),
                            QStringLiteral("path")};
    QCommandLineOption quiet{QStringLiteral("quiet"), QStringLiteral("Do not show the commands on stderr.")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.addOptions({stereo, mono, delay, silent, partial, late, garbage, hangUp, link, quiet});
    }
};

// The stations and the reply faults from the command line; false with the reason when an
// option cannot be followed. hangUpAfter is 0 when the adapter never goes away.
bool configure(AdapterSimulator& sim, const QCommandLineParser& parser, const Options& options,
               int& hangUpAfter, QString& error)
{
    // Channels of no station: the tuner finds no lock.
    sim.model().setDefaultStation(AdapterModel::Station{false, false});
    if (!addStations(sim.model(), parser.value(options.mono), false, error)
        || !addStations(sim.model(), parser.value(options.stereo), true, error))
        return false;
    int delayMs = 0;
    if (!parseCount(parser.value(options.delay), 0, 10000, delayMs)) {
        error = QStringLiteral("--delay takes 0 to 10000 ms");
        return false;
    }
    sim.setReplyDelay(delayMs);
    sim.setSilent(parser.isSet(options.silent));
    if (parser.isSet(options.partial)) {
        int length = 0;
        if (!parseCount(parser.value(options.partial), 0, 8, length)) {
            error = QStringLiteral("--partial takes 0 to 8 bytes");
            return false;
        }
        sim.setReplyLength(length);
    }
    if (parser.isSet(options.late)) {
        const QStringList parts = parser.value(options.late).split(QLatin1Char(','));
        int count = 0;
        int lateMs = 0;
        if (parts.size() != 2 || !parseCount(parts[0], 1, 8, count) || !parseCount(parts[1], 1, 10000, lateMs)) {
            error = QStringLiteral("--late takes 1 to 8 bytes and 1 to 10000 ms, as n,ms");
            return false;
        }
        sim.setLateBytes(count, lateMs);
    }
    if (parser.isSet(options.garbage)) {
        const QByteArray hex = parser.value(options.garbage).toLatin1();
        const auto decoded = QByteArray::fromHex(hex);
        // fromHex skips what is no hexadecimal digit; a typo must not pass unnoticed.
        if (hex.isEmpty() || hex.size() % 2 != 0 || decoded.toHex().toUpper() != hex.toUpper()) {
            error = QStringLiteral("--garbage takes bytes in hexadecimal, e.g. 55AA");
            return false;
        }
        sim.setGarbage(decoded);
    }
    hangUpAfter = 0;
    if (parser.isSet(options.hangUp) && !parseCount(parser.value(options.hangUp), 1, 1000000, hangUpAfter)) {
        error = QStringLiteral("--hang-up-after takes a number of commands");
        return false;
    }
    return true;
}

// A link at linkPath to the terminal, replacing only an old link; exit code 0 when made,
// else the program's exit code with the reason on stderr.
int makeLink(const AdapterSimulator& sim, const QString& linkPath)
{
    const QFileInfo existing(linkPath);
    if (existing.exists() && !existing.isSymLink())
        return refuse(linkPath + QStringLiteral(" exists and is no link"));
    QFile::remove(linkPath);
    if (!QFile::link(sim.slavePath(), linkPath)) {
        std::fprintf(stderr, "radio-adapter-sim: cannot make the link %s\n", qPrintable(linkPath));
        return 1;
    }
    return 0;
}

// Shows every byte received and every command on stderr (when showTraffic), and hangs up
// as command hangUpAfter + 1 comes (when hangUpAfter > 0).
void watchExchanges(AdapterSimulator& sim, bool showTraffic, int hangUpAfter)
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    const auto elapsed = [started] { return static_cast<long long>(started->elapsed()); };
    if (showTraffic) {
        sim.onReceived = [elapsed](const QByteArray& bytes) {
            std::fprintf(stderr, "%8lld ms  < %s\n", elapsed(), qPrintable(hexBytes(bytes)));
        };
    }
    auto commands = std::make_shared<int>(0);
    sim.onExchange = [&sim, showTraffic, hangUpAfter, elapsed, commands](const AdapterModel::Exchange& exchange) {
        if (showTraffic)
            std::fprintf(stderr, "%8lld ms  %s\n", elapsed(), qPrintable(describe(exchange, sim.model())));
        // The command after the last one answered finds the line dead: it gets no reply,
        // and the notifier that tells us about it is not deleted under its own feet.
        if (hangUpAfter > 0 && ++*commands == hangUpAfter + 1) {
            sim.setSilent(true);
            QTimer::singleShot(0, &sim, [&sim, showTraffic, elapsed] {
                sim.hangUp();
                if (showTraffic)
                    std::fprintf(stderr, "%8lld ms  hung up\n", elapsed());
            });
        }
    };
}

// SIGINT, SIGTERM and SIGHUP end the event loop, so that the link is removed; false when
// the signal pipe cannot be made.
bool quitOnSignals(QCoreApplication& app, std::unique_ptr<QSocketNotifier>& notifier)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
        std::perror("radio-adapter-sim: socketpair");
        return false;
    }
    notifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
    return true;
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
    const Options options;
    options.addTo(parser);
    parser.process(app);

    AdapterSimulator sim;
    if (!sim.isOpen()) {
        std::fprintf(stderr, "radio-adapter-sim: no pseudo-terminal: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    QString error;
    int hangUpAfter = 0;
    if (!configure(sim, parser, options, hangUpAfter, error))
        return refuse(error);
    const QString linkPath = parser.value(options.link);
    if (!linkPath.isEmpty()) {
        if (const int failed = makeLink(sim, linkPath))
            return failed;
    }
    watchExchanges(sim, !parser.isSet(options.quiet), hangUpAfter);
    std::unique_ptr<QSocketNotifier> signalNotifier;
    if (!quitOnSignals(app, signalNotifier))
        return 1;

    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::fflush(stdout);

    const int result = app.exec();
    if (!linkPath.isEmpty() && QFileInfo(linkPath).isSymLink())
        QFile::remove(linkPath);
    return result;
}
