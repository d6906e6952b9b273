/*
 * Waits run on the installed clock, either handling messages until a deadline or sleeping without
 * them. The message-handling waits hold a MessageWaitScope, whose counter is what InMessageWait
 * reads.
 */
#include "platform/core/wait.h"

#include "platform/core/ticks.h"

#include <QCoreApplication>

namespace plat {

namespace {
// A count, not a flag: a handler run by one wait may start another, and the end of the inner one
// must leave InMessageWait true.
int gWaitDepth = 0;
}

MessageWaitScope::MessageWaitScope() { ++gWaitDepth; }
MessageWaitScope::~MessageWaitScope() { --gWaitDepth; }

bool InMessageWait() { return gWaitDepth > 0; }

void ProcessPendingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void ProcessMessagesUntil(uint32_t deadline)
{
    MessageWaitScope scope;
    Clock().ProcessMessagesUntil(deadline);
}

void WaitProcessingMessages(int32_t ms)
{
    if (ms <= 0)
        return;
    MessageWaitScope scope;
    const uint32_t start = GetTickCount();
    const uint32_t deadline = start + static_cast<uint32_t>(ms);
    // 32-bit difference: the wrap of the tick counter does no harm.
    while (GetTickCount() - start < static_cast<uint32_t>(ms))
        Clock().ProcessMessagesUntil(deadline);
}

void BusyWait(int32_t ms)
{
    if (ms <= 0)
        return;
    Clock().SleepUntil(GetTickCount() + static_cast<uint32_t>(ms));
}

} // namespace plat
