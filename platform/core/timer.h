#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

// The class library's timer: OnTimer every Interval milliseconds while it runs. It keeps
// time on the installed clock: a QTimer on the real clock, actions booked on a clock that
// schedules them itself (a test's virtual clock), so that tests step a timer by
// advancing the clock.
namespace plat {

class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    uint32_t Interval() const { return mInterval; }
    // Changing the interval of a running timer restarts its period.
    void SetInterval(uint32_t ms);
    bool Running() const { return mRunning; }
    // Starts the period afresh; an interval of 0 never fires.
    void Start();
    // Stops it; safe inside its own OnTimer.
    void Stop();

    std::function<void(QObject* Sender)> OnTimer;

private:
    // Books the next tick on a clock that keeps timers itself; false on the real clock.
    bool scheduleOnClock();
    void fire();

    uint32_t mInterval = 1000;
    bool mRunning = false;
    QTimer* mQtTimer = nullptr;
    // Bumped by every start and stop, so that a tick scheduled on the virtual clock for
    // an earlier run, or for a timer that is gone, does nothing.
    std::shared_ptr<uint64_t> mGeneration;
};

} // namespace plat
