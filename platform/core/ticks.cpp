/*
 * Reads CLOCK_MONOTONIC as a wrapping 32-bit millisecond count and waits on it, in Qt's event
 * dispatcher or in a plain thread sleep. Both waits take the time left as a signed difference, so
 * a deadline must lie less than 2^31 ms ahead.
 */
#include "platform/core/ticks.h"

#include "platform/core/wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <ctime>

namespace plat {

namespace {

RealTickSource& realClock()
{
    static RealTickSource clock;
    return clock;
}

int32_t remainingMs(uint32_t deadline, uint32_t now)
{
    // Deadline 5 with now 4294967290 leaves 11 across the wrap; deadline 90 with now 100 gives
    // -10, already past.
    return static_cast<int32_t>(deadline - now);
}

} // namespace

uint32_t RealTickSource::Ticks()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u
                                 + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void RealTickSource::ProcessMessagesUntil(uint32_t deadline)
{
    const int32_t left = remainingMs(deadline, Ticks());
    if (left <= 0 || !QCoreApplication::instance()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        return;
    }
    // processEvents(WaitForMoreEvents) blocks in the dispatcher until something arrives;
    // a single-shot timer makes sure that something arrives by the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(left);
    // May return well before the deadline, after whatever event came first; callers loop.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RealTickSource::SleepUntil(uint32_t deadline)
{
    int32_t left = remainingMs(deadline, Ticks());
    // A sleep that ends early is continued for the rest.
    while (left > 0) {
        QThread::msleep(static_cast<unsigned long>(left));
        left = remainingMs(deadline, Ticks());
    }
}

bool TickSource::ScheduleAfter(uint32_t, std::function<void()>)
{
    // On false, Timer::Start falls back to a QTimer.
    return false;
}

template <>
TickSource& Service<TickSource>::Real()
{
    return realClock();
}

} // namespace plat
