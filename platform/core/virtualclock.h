#pragma once

#include "platform/core/ticks.h"

#include <functional>
#include <map>

// For tests: a clock that moves only when somebody waits on it or calls Advance. Actions
// scheduled at a tick run when the clock reaches it, in tick order, as if an outside event
// (a key release, a reply) had arrived then; after each, pending messages are processed.
// Timers keep its time. Installed as the clock with Service<TickSource>::Override.
namespace plat {

class VirtualClock : public TickSource
{
public:
    explicit VirtualClock(uint32_t start = 1000);

    uint32_t Ticks() override { return mNow; }
    void ProcessMessagesUntil(uint32_t deadline) override;
    void SleepUntil(uint32_t deadline) override;
    bool ScheduleAfter(uint32_t ms, std::function<void()> action) override;

    void Advance(uint32_t ms);
    void At(uint32_t tick, std::function<void()> action);
    void After(uint32_t ms, std::function<void()> action) { At(mNow + ms, std::move(action)); }
    bool HasScheduled() const { return !mActions.empty(); }

private:
    void runUntil(uint32_t deadline, bool processMessages);

    uint32_t mNow;
    // Keyed by the distance from the creation tick so that order survives the wrap.
    std::multimap<uint32_t, std::function<void()>> mActions;
    uint32_t mOrigin;
};

} // namespace plat
