/*
 * Supplies the tick count and two kinds of waiting from one replaceable TickSource, reached
 * through Clock(). The real source blocks in Qt or in a sleep; the virtual one moves mNow by
 * itself and runs the actions booked with At on the way. Deadlines are compared by wrapped
 * differences, so a wait may span the wrap of the 32-bit count.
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

TickSource* gClock = nullptr;

int32_t remainingMs(uint32_t deadline, uint32_t now)
{
    // Unsigned subtraction wraps: deadline 0x10 at tick 0xFFFFFFF0 gives 32. Negative means
    // passed, which holds while the two lie less than 2^31 ms apart.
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
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RealTickSource::SleepUntil(uint32_t deadline)
{
    int32_t left = remainingMs(deadline, Ticks());
    // A sleep can end before the tick count reaches the deadline, so the rest is measured again.
    while (left > 0) {
        QThread::msleep(static_cast<unsigned long>(left));
        left = remainingMs(deadline, Ticks());
    }
}

VirtualClock::VirtualClock(uint32_t start) : mNow(start), mOrigin(start) {}

VirtualClock::~VirtualClock()
{
    if (gClock == this)
        gClock = nullptr;
}

void VirtualClock::At(uint32_t tick, std::function<void()> action)
{
    // From origin 0xFFFFFF00, tick 0x10 gets key 272 and sorts after 0xFFFFFFF0 with key 240.
    // Equal keys keep the order of booking.
    mActions.emplace(tick - mOrigin, std::move(action));
}

void VirtualClock::Advance(uint32_t ms)
{
    runUntil(mNow + ms, true);
}

void VirtualClock::ProcessMessagesUntil(uint32_t deadline)
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Like a real wait, return after the first thing that happens: the caller looks at
    // its condition again before waiting on.
    const uint32_t limit = deadline - mOrigin;
    if (!mActions.empty() && mActions.begin()->first <= limit
        && static_cast<int32_t>(mActions.begin()->first - (mNow - mOrigin)) >= 0) {
        auto it = mActions.begin();
        // Taken out of the map before it runs, because the action may book others or wait on this
        // clock itself.
        auto action = std::move(it->second);
        mNow = it->first + mOrigin;
        mActions.erase(it);
        action();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        return;
    }
    if (remainingMs(deadline, mNow) > 0)
        mNow = deadline;
}

void VirtualClock::SleepUntil(uint32_t deadline)
{
    // Scheduled actions stand for outside events; they happen during a sleep too, but
    // the messages they cause wait until somebody processes messages.
    runUntil(deadline, false);
}

void VirtualClock::runUntil(uint32_t deadline, bool processMessages)
{
    const uint32_t limit = deadline - mOrigin;
    // The first entry is looked up anew each round, so an action booked by another within the
    // limit runs in the same pass.
    while (!mActions.empty() && mActions.begin()->first <= limit) {
        auto it = mActions.begin();
        auto action = std::move(it->second);
        // An action whose tick has passed runs now; the clock does not go back for it.
        if (static_cast<int32_t>(it->first - (mNow - mOrigin)) > 0)
            mNow = it->first + mOrigin;
        mActions.erase(it);
        action();
        if (processMessages && QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    if (remainingMs(deadline, mNow) > 0)
        mNow = deadline;
}

TickSource& Clock()
{
    return gClock ? *gClock : realClock();
}

void SetClock(TickSource* source)
{
    gClock = source;
}

} // namespace plat
