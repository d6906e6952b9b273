#include "platform/core/tickedtimeofday.h"

#include "platform/core/ticks.h"

namespace plat {

TickedTimeOfDay::TickedTimeOfDay(const QTime& time)
{
    Set(time);
}

void TickedTimeOfDay::Set(const QTime& time)
{
    mTime = time;
    mSetTick = GetTickCount();
}

QTime TickedTimeOfDay::Now()
{
    // The 32-bit difference survives the wrap of the tick count.
    return mTime.addMSecs(static_cast<int>(GetTickCount() - mSetTick));
}

} // namespace plat
