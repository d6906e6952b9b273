#pragma once

#include <cstdint>

namespace plat {

// The class library's "process messages": handles what is pending, never blocks.
void ProcessPendingMessages();

// One turn of a wait that keeps the application responsive: handles the pending
// messages or, when there are none, blocks until one arrives or the tick count reaches
// deadline. Waits written as loops on a condition call this in their loop.
void ProcessMessagesUntil(uint32_t deadline);

// Waits ms milliseconds while window messages keep being processed. ms <= 0 returns at
// once without processing anything.
void WaitProcessingMessages(int32_t ms);

// Waits ms milliseconds processing no message at all.
void BusyWait(int32_t ms);

// True while any message-processing wait runs; the idle hook stays quiet meanwhile.
bool InMessageWait();

// Marks a message-processing wait that the caller writes as its own loop.
class MessageWaitScope
{
public:
    MessageWaitScope();
    ~MessageWaitScope();
    MessageWaitScope(const MessageWaitScope&) = delete;
    MessageWaitScope& operator=(const MessageWaitScope&) = delete;
};

} // namespace plat
