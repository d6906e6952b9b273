#include "platform/core/timer.h"

#include "platform/core/ticks.h"

#include <QTimer>

namespace plat {

Timer::Timer(QObject* parent) : QObject(parent), mGeneration(std::make_shared<uint64_t>(0)) {}

Timer::~Timer() = default;

void Timer::SetInterval(uint32_t ms)
{
    if (ms == mInterval)
        return;
    mInterval = ms;
    if (mRunning)
        Start();
}

void Timer::Start()
{
    Stop();
    mRunning = true;
    if (mInterval == 0)
        return;
    if (scheduleOnClock())
        return;
    if (!mQtTimer) {
        mQtTimer = new QTimer(this);
        connect(mQtTimer, &QTimer::timeout, this, &Timer::fire);
    }
    mQtTimer->start(static_cast<int>(mInterval));
}

void Timer::Stop()
{
    mRunning = false;
    ++*mGeneration;
    if (mQtTimer)
        mQtTimer->stop();
}

bool Timer::scheduleOnClock()
{
    std::weak_ptr<uint64_t> generation = mGeneration;
    const uint64_t current = *mGeneration;
    return Clock().ScheduleAfter(mInterval, [this, generation, current] {
        const auto alive = generation.lock();
        if (!alive || *alive != current)
            return;
        // The next tick is booked before the handler runs, so that a Stop in it cancels it.
        scheduleOnClock();
        fire();
    });
}

void Timer::fire()
{
    if (!mRunning || !OnTimer)
        return;
    // Called through a copy, so that a handler that clears or replaces OnTimer does not
    // destroy the function while it runs.
    const auto handler = OnTimer;
    handler(this);
}

} // namespace plat
