/*
 * Runs an X server and a window manager as child processes and works their windows through
 * short-lived client programs. start() learns the display number from the server's output and
 * keeps it in mDisplay, which the later tool calls hand to their programs, so they need a start()
 * that succeeded. The calls block their thread while they wait for a process or sleep between
 * polls. start() leaves the reason for a failure in mError; the tool calls just return false or an
 * empty result.
 */
#include "xserver.h"

#include "processes.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// One timer, begun once Xvfb runs, covers both the wait for the display number and the wait for
// the window manager: 2 s spent on the first leave 8 s for the second.
constexpr int kStartMs = 10000;
constexpr int kPollMs = 50;
constexpr int kKeyPauseMs = 300;

} // namespace

XServer::~XServer()
{
    stop();
}

bool XServer::start()
{
    // QProcess refuses to start a process that is still running, so a repeated start() ends the
    // old pair first.
    stop();
    // -displayfd 1: Xvfb picks a free display and writes its number on stdout once it
    // accepts connections.
    mXvfb.setProcessChannelMode(QProcess::SeparateChannels);
    mXvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp")});
    if (!mXvfb.waitForStarted(kStartMs)) {
        mError = QStringLiteral("Xvfb does not start: ") + mXvfb.errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray number;
    // The number can arrive in pieces, and only the newline proves it whole: "1" and then "2\n"
    // must give 12, not 1.
    while (!number.contains('\n') && timer.elapsed() < kStartMs && mXvfb.state() == QProcess::Running) {
        mXvfb.waitForReadyRead(kPollMs);
        number += mXvfb.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        mError = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(mXvfb.readAllStandardError());
        stop();
        return false;
    }
    mDisplay = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // Must follow the assignment of mDisplay, which environment() reads.
    QProcessEnvironment env = environment();
    mOpenbox.setProcessEnvironment(env);
    mOpenbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mOpenbox.setStandardOutputFile(QProcess::nullDevice());
    mOpenbox.start(QStringLiteral("openbox"), {});
    if (!mOpenbox.waitForStarted(kStartMs)) {
        mError = QStringLiteral("openbox does not start: ") + mOpenbox.errorString();
        stop();
        return false;
    }
    // The window manager is there once it answers for the desktops it manages.
    while (!xdotool({QStringLiteral("get_num_desktops")}, nullptr, 1000)) {
        // Looked at only after a failed query, so an answer that comes late still counts as
        // success.
        if (timer.elapsed() > kStartMs || mOpenbox.state() != QProcess::Running) {
            mError = QStringLiteral("openbox did not take the screen");
            stop();
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

void XServer::stop()
{
    // openbox is a client of Xvfb, so it goes first. Skipping what does not run lets stop() be
    // called at any time, also twice.
    for (QProcess* process : {&mOpenbox, &mXvfb}) {
        if (process->state() != QProcess::NotRunning)
            EndProcess(*process);
    }
    mDisplay.clear();
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), mDisplay);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

bool XServer::xdotool(const QStringList& arguments, QString* output, int ms) const
{
    return runTool(QStringLiteral("xdotool"), arguments, output, ms);
}

// When the program cannot start or overruns ms, output is left untouched.
bool XServer::runTool(const QString& program, const QStringList& arguments, QString* output, int ms) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), mDisplay);
    tool.setProcessEnvironment(env);
    // Its complaints (a window gone while it looked, no window manager yet) are answers
    // here, not news.
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    if (!tool.waitForFinished(ms)) {
        tool.kill();
        // Collects the killed process before its QProcess is destroyed; a call can thus last up to
        // ms + 1000.
        tool.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString XServer::waitForWindow(const QString& pattern, int ms) const
{
    QElapsedTimer timer;
    timer.start();
    // Searches at least once, even with ms 0. Of several matches the last line wins: "41\n57"
    // gives "57".
    do {
        QString found;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern}, &found)
            && !found.isEmpty())
            return found.section(QLatin1Char('\n'), -1);
        QThread::msleep(kPollMs);
    } while (timer.elapsed() < ms);
    return {};
}

// Stops at the first key that fails; the keys before it have already been sent.
bool XServer::sendKeys(const QString& window, const QStringList& keys) const
{
    // The process-wide keyboard goes to the focused window; XSendEvent to a window would
    // reach Qt as a synthetic event, which it may not treat as typed.
    if (!xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}))
        return false;
    for (int i = 0; i < keys.size(); ++i) {
        // A button's mnemonic clicks it 100 ms after the key: a second key sooner would
        // fall into that click.
        if (i > 0)
            QThread::msleep(kKeyPauseMs);
        if (!xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys.at(i)}))
            return false;
    }
    return true;
}

bool XServer::sendKeysWhenShown(const QString& pattern, const QStringList& keys, int ms) const
{
    // ms limits the wait for the window, not the sending of the keys.
    const QString window = waitForWindow(pattern, ms);
    return !window.isEmpty() && sendKeys(window, keys);
}

QImage XServer::screenshot() const
{
    // Not run through runTool(), which decodes the output as text and trims it: that would spoil
    // the PNG bytes.
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-display"), mDisplay, QStringLiteral("-window"),
                                            QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(10000) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}
