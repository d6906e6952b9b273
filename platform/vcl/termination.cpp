#include "platform/vcl/termination.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long an ended box's loop is given to unwind before the next look.
constexpr int kUnwindMs = 50;

int gWakeFds[2] = {-1, -1};
// Set by the first signal of a request; the signal handler reads it.
volatile sig_atomic_t gRequested = 0;

// A request goes from ending the open windows to the program's handler, which then runs
// until the process ends or the user declines.
enum class Phase { Idle, EndingWindows, Handling };
Phase gPhase = Phase::Idle;

void onSignal(int signal)
{
    if (gRequested)
        ::_exit(128 + signal);
    gRequested = 1;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(gWakeFds[1], &byte, 1);
}

std::function<bool()>& handlerStore()
{
    static std::function<bool()> handler;
    return handler;
}

QTimer* unwindTimer();

// Ends the popup menus, boxes and dialogs that are open, innermost first, as their close
// box would; true when there was any (its loop has yet to unwind).
bool endOpenWindows()
{
    bool anyOpen = false;
    QWidget* previous = nullptr;
    for (;;) {
        QWidget* window = QApplication::activePopupWidget();
        if (!window)
            window = QApplication::activeModalWidget();
        // One that refuses to close stays; the next look tries again.
        if (!window || window == previous)
            break;
        anyOpen = true;
        previous = window;
        window->close();
    }
    return anyOpen;
}

void pursueRequest()
{
    if (gPhase != Phase::EndingWindows)
        return;
    // Also before the program has given its handler: its boxes may come first.
    if (endOpenWindows() || !handlerStore()) {
        unwindTimer()->start();
        return;
    }
    gPhase = Phase::Handling;
    // Not taken yet (the program is busy): boxes that open meanwhile are ended too.
    if (!handlerStore()() && gPhase == Phase::Handling) {
        gPhase = Phase::EndingWindows;
        unwindTimer()->start();
    }
}

QTimer* unwindTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(kUnwindMs);
        QObject::connect(t, &QTimer::timeout, t, [] { pursueRequest(); });
        return t;
    }();
    return timer;
}

void beginRequest()
{
    gRequested = 1;
    if (gPhase != Phase::Idle)
        return;
    gPhase = Phase::EndingWindows;
    pursueRequest();
}

} // namespace

void CatchTerminationRequests()
{
    if (gWakeFds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gWakeFds) != 0)
        return;
    auto* notifier = new QSocketNotifier(gWakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        while (::read(gWakeFds[0], &byte, 1) > 0) {
        }
        beginRequest();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
        sigaddset(&set, signal);
    }
    // A starter may hand its blocked signals down; blocked, they would never arrive.
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    // The session manager asks before it ends the session; the close sequence runs then,
    // while the desktop still waits for the program.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) { beginRequest(); });
}

void OnTerminationRequest(std::function<bool()> handler)
{
    CatchTerminationRequests();
    handlerStore() = std::move(handler);
    // A request that came before the handler runs it from the event loop, not inside
    // whatever the caller does next.
    if (gPhase == Phase::EndingWindows)
        unwindTimer()->start();
}

bool TerminationRequested()
{
    return gPhase != Phase::Idle;
}

void DeclineTerminationRequest()
{
    if (gPhase != Phase::Handling)
        return;
    gPhase = Phase::Idle;
    gRequested = 0;
}

} // namespace plat
