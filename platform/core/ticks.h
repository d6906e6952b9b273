#pragma once

#include "platform/core/service.h"

#include <cstdint>
#include <functional>

namespace plat {

// The system tick count: milliseconds in 32 bits, wrapping. Everything that waits asks
// the current TickSource, so that tests can run timing on a virtual clock.
class TickSource
{
public:
    virtual ~TickSource() = default;
    virtual uint32_t Ticks() = 0;
    // Processes the window messages that are pending; when none are, blocks until one
    // arrives or the tick count reaches deadline. Returns at once if deadline has passed.
    virtual void ProcessMessagesUntil(uint32_t deadline) = 0;
    // Lets the time pass until deadline without processing any message.
    virtual void SleepUntil(uint32_t deadline) = 0;
    // Books action to run once ms have passed on this clock, for the timers that keep its
    // time; false when the clock leaves that to the event loop's own timers.
    virtual bool ScheduleAfter(uint32_t ms, std::function<void()> action);
};

// CLOCK_MONOTONIC milliseconds; waits block in the event dispatcher, never spin.
class RealTickSource : public TickSource
{
public:
    uint32_t Ticks() override;
    void ProcessMessagesUntil(uint32_t deadline) override;
    void SleepUntil(uint32_t deadline) override;
};

// The clock of the program: the real one unless a test installed its own (Service).
template <>
TickSource& Service<TickSource>::Real();
inline TickSource& Clock() { return Service<TickSource>::Get(); }

// GetTickCount of the platform.
inline uint32_t GetTickCount() { return Clock().Ticks(); }

} // namespace plat
