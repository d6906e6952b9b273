#pragma once

#include "platform/core/timeofday.h"

#include <cstdint>

// For tests: a set time that runs on with the installed tick source: the time given to
// Set, plus the ticks counted since, wrapping at midnight.
namespace plat {

class TickedTimeOfDay : public TimeOfDaySource
{
public:
    explicit TickedTimeOfDay(const QTime& time = QTime(0, 0));
    void Set(const QTime& time);
    QTime Now() override;

private:
    QTime mTime;
    uint32_t mSetTick = 0;
};

} // namespace plat
