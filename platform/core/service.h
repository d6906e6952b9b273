#pragma once

// One way to hand the program a service that all of it shares (message boxes, file
// dialogs, the clock, the time of day, free disk space, the wave backends, the screen
// capture, the Program Manager): code reaches it through Service<Interface>::Get(), which
// gives the real one unless another has been installed for a while with
// Service<Interface>::Override; the guard puts back what was there before when it goes.
// Tests install their scripted services so; the programs install nothing.
//
//   plat::VirtualClock clock;
//   plat::Service<plat::TickSource>::Override useClock(clock);
//
// Each service's unit defines Real(), the one the program uses.
namespace plat {

template <class Interface>
class Service
{
public:
    static Interface& Get() { return sInstalled ? *sInstalled : Real(); }
    static Interface& Real();

    class Override
    {
    public:
        explicit Override(Interface& replacement) : mPrevious(sInstalled) { sInstalled = &replacement; }
        ~Override() { sInstalled = mPrevious; }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        Interface* mPrevious;
    };

private:
    static inline Interface* sInstalled = nullptr;
};

} // namespace plat
