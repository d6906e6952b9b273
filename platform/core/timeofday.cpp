/*
 * Serves the time of day from one replaceable source, the machine's clock unless SetTimeOfDay
 * installed another.
 */
#include "platform/core/timeofday.h"

#include "platform/core/ticks.h"

namespace plat {

namespace {
TimeOfDaySource* gTimeOfDay = nullptr;
}

QTime RealTimeOfDay::Now()
{
    return QTime::currentTime();
}

TickedTimeOfDay::TickedTimeOfDay(const QTime& time)
{
    Set(time);
}

void TickedTimeOfDay::Set(const QTime& time)
{
    mTime = time;
    // Stored together with the time: 23:59:59 set at tick 1000 reads 00:00:01 at tick 3000.
    mSetTick = GetTickCount();
}

QTime TickedTimeOfDay::Now()
{
    // The 32-bit difference survives the wrap of the tick count.
    return mTime.addMSecs(static_cast<int>(GetTickCount() - mSetTick));
}

TimeOfDaySource& TimeOfDay()
{
    static RealTimeOfDay real;
    return gTimeOfDay ? *gTimeOfDay : real;
}

void SetTimeOfDay(TimeOfDaySource* source)
{
    gTimeOfDay = source;
}

} // namespace plat
