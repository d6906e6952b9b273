#pragma once

#include "platform/core/virtualclock.h"

// The virtual clock, with a moment of real time in every message-processing turn: bytes on
// a pseudo-terminal take a little while to cross the kernel, and the simulator's reply has
// to be there when the virtual wait for it ends.
class PtyClock : public plat::VirtualClock
{
public:
    void ProcessMessagesUntil(uint32_t deadline) override;
};
