#include "platform/core/termination.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int gWakeFds[2] = {-1, -1};
volatile sig_atomic_t gRequested = 0;

void onSignal(int signal)
{
    if (gRequested)
        ::_exit(128 + signal);
    gRequested = 1;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(gWakeFds[1], &byte, 1);
}

std::function<void()>& handlerStore()
{
    static std::function<void()> handler;
    return handler;
}

void runHandler()
{
    if (handlerStore())
        handlerStore()();
}

} // namespace

void OnTerminationRequest(std::function<void()> handler)
{
    handlerStore() = std::move(handler);
    if (gWakeFds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gWakeFds) != 0)
        return;
    auto* notifier = new QSocketNotifier(gWakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        while (::read(gWakeFds[0], &byte, 1) > 0) {
        }
        runHandler();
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
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) {
            gRequested = 1;
            runHandler();
        });
    }
}

} // namespace plat
