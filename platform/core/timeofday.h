#pragma once

#include "platform/core/service.h"

#include <QTime>

#include <cstdint>

// The time of day that the clock shows and the alarms compare with. Everything asks the
// current TimeOfDaySource, so that tests can set the hour and let the virtual clock's
// ticks move it on.
namespace plat {

class TimeOfDaySource
{
public:
    virtual ~TimeOfDaySource() = default;
    virtual QTime Now() = 0;
};

// The machine's local time.
class RealTimeOfDay : public TimeOfDaySource
{
public:
    QTime Now() override;
};

// The time of day of the program: the machine's unless a test installed its own (Service).
template <>
TimeOfDaySource& Service<TimeOfDaySource>::Real();
inline TimeOfDaySource& TimeOfDay() { return Service<TimeOfDaySource>::Get(); }

// The class library's Time: the current time of day.
inline QTime Time() { return TimeOfDay().Now(); }

} // namespace plat
