#pragma once

#include <cstdint>
#include <functional>
#include <map>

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
};

// CLOCK_MONOTONIC milliseconds; waits block in the event dispatcher, never spin.
class RealTickSource : public TickSource
{
public:
    uint32_t Ticks() override;
    void ProcessMessagesUntil(uint32_t deadline) override;
    void SleepUntil(uint32_t deadline) override;
};

// A clock that moves only when somebody waits on it or calls Advance. Actions scheduled
// at a tick run when the clock reaches it, in tick order, as if an outside event (a key
// release, a reply) had arrived then; after each, pending messages are processed.
class VirtualClock : public TickSource
{
public:
    explicit VirtualClock(uint32_t start = 1000);
    ~VirtualClock() override;

    uint32_t Ticks() override { return mNow; }
    void ProcessMessagesUntil(uint32_t deadline) override;
    void SleepUntil(uint32_t deadline) override;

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

TickSource& Clock();
// Installs source as the clock (not owned); nullptr restores the real one.
void SetClock(TickSource* source);

// GetTickCount of the platform.
inline uint32_t GetTickCount() { return Clock().Ticks(); }

} // namespace plat
