#include "platform/core/virtualclock.h"
#include "platform/core/timer.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace plat;

class TestTimer : public QObject
{
    Q_OBJECT
private slots:
    void firesEveryIntervalOnVirtualClock();
    void stopInsideItsOwnTick();
    void restartAndDeletionCancelBookedTicks();
    void handlerClearsItselfInItsTick();
    void realClockFires();
};

void TestTimer::firesEveryIntervalOnVirtualClock()
{
    VirtualClock clock;
    const Service<TickSource>::Override useClock(clock);
    Timer timer;
    QList<uint32_t> ticks;
    timer.OnTimer = [&](QObject*) { ticks << GetTickCount(); };
    timer.SetInterval(100);
    timer.Start();
    clock.Advance(99);
    QVERIFY(ticks.isEmpty());
    clock.Advance(251);
    QCOMPARE(ticks, (QList<uint32_t>{1100, 1200, 1300}));
}

void TestTimer::stopInsideItsOwnTick()
{
    VirtualClock clock;
    const Service<TickSource>::Override useClock(clock);
    Timer timer;
    int fired = 0;
    timer.OnTimer = [&](QObject*) {
        if (++fired == 2)
            timer.Stop();
    };
    timer.SetInterval(50);
    timer.Start();
    clock.Advance(500);
    QCOMPARE(fired, 2);
    QVERIFY(!timer.Running());
}

void TestTimer::restartAndDeletionCancelBookedTicks()
{
    VirtualClock clock;
    const Service<TickSource>::Override useClock(clock);
    int fired = 0;
    auto* timer = new Timer;
    timer->OnTimer = [&](QObject*) { ++fired; };
    timer->SetInterval(100);
    timer->Start();
    clock.Advance(60);
    // Starting again begins the period afresh: the tick booked for 1100 is void.
    timer->Start();
    clock.Advance(60);
    QCOMPARE(fired, 0);
    clock.Advance(40);
    QCOMPARE(fired, 1);
    delete timer;
    clock.Advance(1000);
    QCOMPARE(fired, 1);
}

namespace {

// Whether a handler's captured state is destroyed while the handler still runs. Kept
// outside the handler, which must not read its own captures after clearing itself.
bool gInTick = false;
bool gDestroyedInTick = false;

struct CaptureWitness
{
    ~CaptureWitness() { gDestroyedInTick = gDestroyedInTick || gInTick; }
};

} // namespace

void TestTimer::handlerClearsItselfInItsTick()
{
    // A component that ends its run in the tick and drops its handler (as an animation
    // does at its last frame) must not pull the running function out from under itself.
    VirtualClock clock;
    const Service<TickSource>::Override useClock(clock);
    static Timer* timer = nullptr;
    Timer owned;
    timer = &owned;
    gDestroyedInTick = false;
    auto witness = std::make_shared<CaptureWitness>();
    owned.OnTimer = [witness](QObject*) {
        gInTick = true;
        timer->Stop();
        timer->OnTimer = nullptr;
        gInTick = false;
    };
    witness.reset();
    owned.SetInterval(100);
    owned.Start();
    clock.Advance(500);
    QVERIFY(!owned.Running());
    QVERIFY(!owned.OnTimer);
    QVERIFY(!gDestroyedInTick);
}

void TestTimer::realClockFires()
{
    Timer timer;
    int fired = 0;
    timer.OnTimer = [&](QObject*) { ++fired; };
    timer.SetInterval(5);
    timer.Start();
    QTRY_VERIFY(fired >= 2);
    timer.Stop();
    const int stoppedAt = fired;
    QTest::qWait(20);
    QCOMPARE(fired, stoppedAt);
}

QTEST_GUILESS_MAIN(TestTimer)
#include "tst_timer.moc"
