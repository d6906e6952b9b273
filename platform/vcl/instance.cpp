/*
 * Keeps a program to one running copy per user with an flock on a file, and lets a later copy
 * reach the first through a local socket. Claim comes first: it takes the lock and then opens the
 * socket. A copy for which it returns false calls ActivateOther, whose message arrives in the
 * first copy's readMessage, which closes the connection and brings a window forward. Both copies
 * build their paths from the same cleaned program name, which is how they meet.
 */
#include "platform/vcl/instance.h"

#include "platform/core/hostfile.h"
#include "platform/core/xdgdirs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

// The only text the socket obeys. Anything else, or more, closes the connection.
const QByteArray kActivationMessage = QByteArrayLiteral("tunora activate\n");
// Counted from the moment the connection is accepted, whatever has arrived by then.
constexpr int kClientGraceMs = 2000;
const char* const kReceivedProperty = "tunoraReceived";

// The QPointer turns null when the window is destroyed, so an activation after that falls back to
// another window.
QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The name as a file name: letters, digits, ".", "_" and "-"; anything else becomes "_".
QString fileSafe(const QString& program)
{
    QString name = program;
    for (QChar& c : name) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!plain)
            c = QLatin1Char('_');
    }
    // An empty name becomes "p" and ".tool" becomes "p.tool", so the result is neither empty nor a
    // hidden file. Cleaning a cleaned name again changes nothing.
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? QLatin1Char('p') + name : name;
}

void restore(QWidget* window)
{
    // Only the minimised bit is cleared, so a window that was maximised comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

QWidget* firstVisibleWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Popups and tooltips are top-level widgets too; the type test leaves them out.
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return window;
    }
    return nullptr;
}

} // namespace

SingleInstance::SingleInstance(QString program, QObject* parent)
    : QObject(parent), mProgram(fileSafe(program))
{
}

SingleInstance::~SingleInstance()
{
    // The server closes while the lock is still held. Closing removes the socket file, and after
    // the lock is gone that file could already belong to the next copy.
    if (mServer)
        mServer->close();
    // Closing the descriptor drops the lock. The lock file itself stays, which does no harm, as
    // only the flock counts.
    if (mLockFd >= 0)
        ::close(mLockFd);
}

QString SingleInstance::RuntimeFolder()
{
    QString base = AbsoluteFolderFromEnv("XDG_RUNTIME_DIR");
    if (base.isEmpty()) {
        // Without a runtime folder, a private one under the user's data folder; never a
        // fixed name in a shared folder.
        base = XdgDataHome();
        QDir().mkpath(base);
        base += QStringLiteral("/tunora");
        if (!MakePrivateFolder(base, ExistingFolder::Keep))
            return {};
        base += QStringLiteral("/run");
        return MakePrivateFolder(base, ExistingFolder::MakePrivate) ? base : QString();
    }
    // When this folder is refused the result is empty; the data folder is tried only when the
    // variable gives no folder.
    const QString folder = base + QStringLiteral("/tunora");
    return MakePrivateFolder(folder, ExistingFolder::MakePrivate) ? folder : QString();
}

QString SingleInstance::LockPath(const QString& program)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileSafe(program) + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath(const QString& program)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileSafe(program) + QStringLiteral(".socket");
}

bool SingleInstance::Claim()
{
    // A second open of the file would conflict with this object's own flock and look like another
    // copy.
    if (mLockFd >= 0)
        return true;
    const QString path = LockPath(mProgram);
    if (path.isEmpty())
        return true;
    // With O_CLOEXEC a started child program does not inherit the descriptor, which would keep the
    // lock after this process has ended.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno. Another error than EWOULDBLOCK means that
        // locking failed, not that a copy is running.
        const bool heldByOther = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldByOther;
    }
    mLockFd = fd;
    listen();
    return true;
}

void SingleInstance::listen()
{
    const QString path = SocketPath(mProgram);
    // The address needs room for a closing zero: with the 108 bytes of Linux, a path of 107 passes
    // and one of 108 does not. The copy then runs on without a socket.
    if (path.isEmpty() || QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return;
    // Whatever socket is there was left by a copy that died: the lock is ours.
    QLocalServer::removeServer(path);
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(path)) {
        delete mServer;
        mServer = nullptr;
        return;
    }
    connect(mServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = mServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
            // A client that says nothing is not kept.
            QTimer::singleShot(kClientGraceMs, socket, [socket] { socket->abort(); socket->deleteLater(); });
        }
    });
}

void SingleInstance::readMessage(QLocalSocket* socket)
{
    QByteArray received = socket->property(kReceivedProperty).toByteArray();
    // The message may come in pieces. It has 16 bytes and at most 17 are ever taken, enough to
    // notice an excess: with 10 stored, up to 7 more are read.
    received += socket->read(kActivationMessage.size() + 1 - received.size());
    if (received.size() > kActivationMessage.size() || !kActivationMessage.startsWith(received)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setProperty(kReceivedProperty, received);
    // A true beginning, such as "tunora a", waits for the next readyRead until the grace time
    // ends.
    if (received != kActivationMessage)
        return;
    // Before the handler, because the sender waits for this close and a slow handler would use up
    // its time.
    socket->disconnectFromServer();
    if (OnActivate)
        OnActivate();
    else
        ActivateApplicationWindow();
}

bool SingleInstance::ActivateOther(int timeoutMs)
{
    const QString path = SocketPath(mProgram);
    if (path.isEmpty())
        return false;
    // One deadline covers all three waits: of 1000 ms, 300 spent on connecting leave 700.
    const QDeadlineTimer deadline(timeoutMs);
    const auto left = [&deadline] { return int(std::max<qint64>(deadline.remainingTime(), 0)); };
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(left()))
        return false;
    socket.write(kActivationMessage);
    if (!socket.waitForBytesWritten(left()))
        return false;
    // The first copy closes the connection once it has read the message.
    return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(left());
}

SingleInstance& ProgramInstance()
{
    // The application object owns the instance, so it must exist before the first call.
    static QPointer<SingleInstance> instance;
    if (!instance) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        instance = new SingleInstance(program, QCoreApplication::instance());
    }
    return *instance;
}

void SetMainWindow(QWidget* window)
{
    mainWindow() = window;
}

QWidget* MainWindow()
{
    return mainWindow();
}

void ActivateApplicationWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* main = mainWindow() ? mainWindow().data() : firstVisibleWindow();
    // Restored even when a modal window gets the activation.
    if (main)
        restore(main);
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = main;
    if (!target)
        return;
    restore(target);
    target->raise();
    target->activateWindow();
}

void EndProgramNow(int code)
{
    // _exit does not flush the stdio buffers, so output still in them would be lost.
    std::fflush(nullptr);
    ::_exit(code);
}

} // namespace plat
