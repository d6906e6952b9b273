#include "platform/vcl/paintnow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace plat {

namespace {

// Between looks at the window: the expose comes from the X server in a few milliseconds.
constexpr int kPollMs = 5;

} // namespace

void PaintNow(QWidget* window, int maxMs)
{
    if (!window || !window->isVisible())
        return;
    const QDeadlineTimer deadline(maxMs);
    const QEventLoop::ProcessEventsFlags onlyWindowSystem =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    for (;;) {
        QCoreApplication::processEvents(onlyWindowSystem);
        const QWindow* native = window->windowHandle();
        if (native && native->isExposed()) {
            window->repaint();
            return;
        }
        if (deadline.hasExpired())
            return;
        QThread::msleep(kPollMs);
    }
}

} // namespace plat
