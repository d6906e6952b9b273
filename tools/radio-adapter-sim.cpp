// radio-adapter-sim: plays the radio adapter on a pseudo-terminal so that the radio
// program can be tried without the hardware. Prints the terminal's path on stdout;
// point a COM port at it (TUNORA_COM1=<path>) or give --link <path> for a fixed name.
//
//   radio-adapter-sim --stereo 100.6,104.4 --mono 93.2 --link /tmp/radio-com1
#include "tools/adaptersim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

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
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make path a symbolic link to the terminal."),
                                  QStringLiteral("path"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Do not show the commands on stderr."));
    parser.addOptions({stereo, mono, delay, silent, link, quiet});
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
        || !addStations(sim.model(), parser.value(stereo), true, error)) {
        std::fprintf(stderr, "radio-adapter-sim: %s\n", qPrintable(error));
        return 2;
    }
    bool ok = false;
    const int delayMs = parser.value(delay).toInt(&ok);
    if (!ok || delayMs < 0 || delayMs > 10000) {
        std::fprintf(stderr, "radio-adapter-sim: --delay takes 0 to 10000 ms\n");
        return 2;
    }
    sim.setReplyDelay(delayMs);
    sim.setSilent(parser.isSet(silent));

    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        if (existing.exists() && !existing.isSymLink()) {
            std::fprintf(stderr, "radio-adapter-sim: %s exists and is no link\n", qPrintable(linkPath));
            return 2;
        }
        QFile::remove(linkPath);
        if (!QFile::link(sim.slavePath(), linkPath)) {
            std::fprintf(stderr, "radio-adapter-sim: cannot make the link %s\n", qPrintable(linkPath));
            return 1;
        }
    }

    if (!parser.isSet(quiet)) {
        const AdapterModel& model = sim.model();
        QElapsedTimer started;
        started.start();
        sim.onExchange = [&model, started](const AdapterModel::Exchange& exchange) {
            std::fprintf(stderr, "%8lld ms  %s\n", static_cast<long long>(started.elapsed()),
                         qPrintable(describe(exchange, model)));
        };
    }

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
