#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace plat {

// One running copy per user and program. The first copy holds a lock file and listens on
// a local socket, both in a private folder of $XDG_RUNTIME_DIR; a later copy finds the
// lock taken, sends the one fixed activation message and ends. The lock is an flock()
// held for the life of the process, so the kernel drops it when a copy dies, even by
// SIGKILL; programs with other names do not meet.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString program, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the program's lock. True when no other copy holds it (or the lock cannot be
    // had at all, so that a broken runtime folder never keeps the program from running);
    // this copy then listens for activation.
    bool Claim();
    // Asks the copy that holds the lock to come forward; false when it has not taken the
    // message within timeoutMs in all (a copy still starting is not waited for).
    bool ActivateOther(int timeoutMs = 1000);

    // The folder of the lock and socket, made 0700; an existing one that another user
    // owns, or that is a link, is refused. Empty when there is no usable one.
    static QString RuntimeFolder();
    static QString LockPath(const QString& program);
    static QString SocketPath(const QString& program);

    // Runs in the first copy for each activation message; by default it brings the
    // application's window forward (see ActivateApplicationWindow).
    std::function<void()> OnActivate;

private:
    void listen();
    void readMessage(QLocalSocket* socket);

    QString mProgram;
    int mLockFd = -1;
    QLocalServer* mServer = nullptr;
};

// The copy of this process, named after the executable's file name, owned by the
// application object.
SingleInstance& ProgramInstance();

// The window an activation brings forward when no modal window is active. Without one,
// the visible top-level windows are tried.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// Restores the main window when minimised, then raises and activates the active modal
// window, or else the main window.
void ActivateApplicationWindow();

// Ends the program with code at once, without running the application's teardown: used
// by a second copy before it has done anything of its own.
[[noreturn]] void EndProgramNow(int code);

} // namespace plat
