/*
 * Supplies the default time-of-day service from QTime::currentTime(), through one object built at
 * first use.
 */
#include "platform/core/timeofday.h"

namespace plat {

QTime RealTimeOfDay::Now()
{
    return QTime::currentTime();
}

template <>
TimeOfDaySource& Service<TimeOfDaySource>::Real()
{
    static RealTimeOfDay real;
    return real;
}

} // namespace plat
