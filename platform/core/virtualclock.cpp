#include "platform/core/virtualclock.h"

#include <QCoreApplication>

namespace plat {

namespace {

int32_t remainingMs(uint32_t deadline, uint32_t now)
{
    return static_cast<int32_t>(deadline - now);
}

} // namespace

VirtualClock::VirtualClock(uint32_t start) : mNow(start), mOrigin(start) {}

bool VirtualClock::ScheduleAfter(uint32_t ms, std::function<void()> action)
{
    After(ms, std::move(action));
    return true;
}

void VirtualClock::At(uint32_t tick, std::function<void()> action)
{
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
    while (!mActions.empty() && mActions.begin()->first <= limit) {
        auto it = mActions.begin();
        auto action = std::move(it->second);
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

} // namespace plat
