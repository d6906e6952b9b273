#include "platform/core/timeofday.h"

namespace plat {

namespace {
TimeOfDaySource* gTimeOfDay = nullptr;
}

QTime RealTimeOfDay::Now()
{
    return QTime::currentTime();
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
