/*
 * Checks how a frame-strip animation picks, times and draws its frames, on simulated time. All
 * tests but the wrap test build a Fixture, set properties on its animation and then advance the
 * virtual clock or render the control. Frame changes are logged with their tick in shown, so both
 * the order and the moment of a run can be compared. Drawing is judged by single pixels, in
 * colours that tell the frames apart.
 */
#include "controls/animate.h"

#include "platform/core/virtualclock.h"
#include "platform/core/timer.h"

#include "controltest.h"

using namespace plat;

namespace {

constexpr TColor kBackground = clTeal;

// A strip of count frames of 2 × 2 side by side; frame k is filled with colours[k] and
// its top-left pixel is silver.
Bitmap strip(const QList<TColor>& colours)
{
    Bitmap bitmap(2 * static_cast<int>(colours.size()), 2);
    for (int k = 0; k < colours.size(); ++k)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                bitmap.SetPixel(2 * k + x, y, x == 0 && y == 0 ? clSilver : colours[k]);
    return bitmap;
}

// An animation of four frames, 2 × 2, on a host, with the virtual clock installed.
struct Fixture
{
    // The order of the members matters: the override refers to the clock, and the host is built
    // after both and destroyed before them, so the animation finds the virtual clock in place from
    // its construction on.
    VirtualClock clock;
    Service<TickSource>::Override useClock{clock};
    Host host{kBackground};
    TAnimated* animation = new TAnimated(&host);
    QList<QPair<uint32_t, int>> shown; // (tick, frame) of every change

    Fixture()
    {
        animation->SetBounds(0, 0, 2, 2);
        animation->SetFrameCount(4);
        animation->OnChangeFrame = [this](QObject*) { shown << qMakePair(GetTickCount(), int(animation->Frame())); };
    }
};

} // namespace

class TestAnimate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void frameWraps_data();
    void frameWraps();
    void sameFrameDoesNothing();
    void playWaitsForInterval();
    void runsOnce_data();
    void runsOnce();
    void loopedRunGoesOn();
    void stopInsideOwnTickKeepsTimerAlive();
    void transparentColorShowsBackground();
    void emptyBitmapPaintsWhite();
    void setBitMapTakesHeight();
    void verticalFrames();
};

void TestAnimate::frameWraps_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("frame");
    QTest::newRow("13 of 13 wraps to 0") << 13 << 13 << 0;
    // Negative values don't count back from the end: -5 + 13 would be 8, but the frame expected is
    // 12, the last. Values past the end do wrap by remainder: 27 - 2 * 13 = 1.
    QTest::newRow("-5 is the last") << 13 << -5 << 12;
    QTest::newRow("27 of 13") << 13 << 27 << 1;
    QTest::newRow("no frames count as one") << 0 << 5 << 0;
    QTest::newRow("negative count as one") << -3 << -1 << 0;
}

void TestAnimate::frameWraps()
{
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(int, frame);
    Host host;
    auto* animation = new TAnimated(&host);
    animation->SetFrameCount(static_cast<int16_t>(count));
    animation->SetFrame(3 % std::max(1, count));
    animation->SetFrame(static_cast<int16_t>(value));
    QCOMPARE(int(animation->Frame()), frame);
}

void TestAnimate::sameFrameDoesNothing()
{
    Fixture f;
    f.animation->SetBitMap(strip({clRed, clLime, clBlue, clYellow}));
    QVERIFY(f.host.showAndSettle());
    PaintCounter paints(f.animation);
    f.animation->SetFrame(2);
    QCOMPARE(paints.count, 1); // at once
    f.animation->SetFrame(2);
    // 6 % 4 is 2, the frame already shown, so this is no change either. The event loop then runs
    // once more to let a queued repaint show up in the count.
    f.animation->SetFrame(6);
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
    QCOMPARE(f.shown.size(), 1);
    QCOMPARE(pixel(f.animation->renderToImage(), 1, 1), clBlue);
}

void TestAnimate::playWaitsForInterval()
{
    Fixture f;
    f.animation->SetPlay(true);
    f.clock.Advance(1000);
    QVERIFY(f.shown.isEmpty());
    QVERIFY(f.animation->Play());
    f.animation->SetInterval(100);
    f.clock.Advance(250);
    // The clock starts at 1000 and stood at 2000 when the interval was set, so the ticks fall at
    // 2100 and 2200; the advance ends at 2250, half-way to the next.
    QCOMPARE(f.shown, (QList<QPair<uint32_t, int>>{{2100, 1}, {2200, 2}}));
    // A new interval replaces the timer; stopping keeps the frame.
    f.animation->SetInterval(300);
    f.clock.Advance(300);
    // The 300 count from the call at 2250, not from the last tick at 2200, hence 2550.
    QCOMPARE(f.shown.last(), qMakePair(uint32_t(2550), 3));
    f.animation->SetPlay(false);
    f.clock.Advance(1000);
    QCOMPARE(f.shown.size(), 3);
    QCOMPARE(int(f.animation->Frame()), 3);
}

void TestAnimate::runsOnce_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("frames");
    QTest::newRow("forward from 0") << false << 0 << QList<int>{1, 2, 3};
    QTest::newRow("reverse from 3") << true << 3 << QList<int>{2, 1, 0};
    // A forward run that starts on the last frame wraps to 0 and ends when it is back at 3: four
    // changes instead of three.
    QTest::newRow("forward started at the end: once round") << false << 3 << QList<int>{0, 1, 2, 3};
    QTest::newRow("reverse started at 0: once round") << true << 0 << QList<int>{3, 2, 1, 0};
}

void TestAnimate::runsOnce()
{
    QFETCH(bool, reverse);
    QFETCH(int, start);
    QFETCH(QList<int>, frames);
    Fixture f;
    f.animation->SetFrame(static_cast<int16_t>(start));
    // Setting the start frame 3 is itself a change and has been logged; only the changes of the
    // run are to be compared.
    f.shown.clear();
    f.animation->SetLoop(false);
    f.animation->SetReverse(reverse);
    f.animation->SetInterval(100);
    f.animation->SetPlay(true);
    // Time for ten ticks, while the longest run takes four: a run that did not stop would leave
    // extra frames in the list.
    f.clock.Advance(1000);
    QList<int> seen;
    for (int i = 0; i < f.shown.size(); ++i) {
        seen << f.shown[i].second;
        QCOMPARE(f.shown[i].first, uint32_t(1100 + 100 * i)); // one interval apart
    }
    QCOMPARE(seen, frames);
    QVERIFY(!f.animation->Play());
}

void TestAnimate::loopedRunGoesOn()
{
    Fixture f;
    f.animation->SetInterval(100);
    f.animation->SetPlay(true);
    f.clock.Advance(600);
    QCOMPARE(f.shown.size(), 6);
    QCOMPARE(f.shown.last().second, 2);
    QVERIFY(f.animation->Play());
}

void TestAnimate::stopInsideOwnTickKeepsTimerAlive()
{
    Fixture f;
    f.animation->SetLoop(false);
    f.animation->SetInterval(100);
    f.animation->SetPlay(true);
    QPointer<Timer> timer = f.animation->findChild<Timer*>();
    QVERIFY(timer);
    // Wrap the tick to see whether the timer goes while its own tick runs.
    bool inTick = false;
    bool destroyedInTick = false;
    connect(timer, &QObject::destroyed, this, [&] { destroyedInTick = inTick; });
    auto tick = timer->OnTimer;
    timer->OnTimer = [&, tick](QObject* sender) {
        inTick = true;
        tick(sender);
        inTick = false;
    };
    // Three ticks lead from frame 0 to frame 3, the last, so the animation ends its run from
    // within the third tick.
    f.clock.Advance(300);
    QVERIFY(!f.animation->Play());
    // A deferred deletion waits for an event loop, which isn't running here, so it is delivered by
    // hand once the tick has returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!timer);
    QVERIFY(!destroyedInTick);
}

void TestAnimate::transparentColorShowsBackground()
{
    Fixture f;
    f.animation->SetBitMap(strip({clRed, clLime, clBlue, clYellow}));
    f.animation->SetFrame(1);
    QImage image = f.animation->renderToImage();
    QCOMPARE(pixel(image, 0, 0), clSilver);
    QCOMPARE(pixel(image, 1, 1), clLime);
    f.animation->SetTransparentColor(clSilver);
    image = f.animation->renderToImage();
    QCOMPARE(pixel(image, 0, 0), kBackground);
    QCOMPARE(pixel(image, 1, 0), clLime);
    f.animation->SetColor(clPurple);
    QCOMPARE(pixel(f.animation->renderToImage(), 0, 0), clPurple);
}

void TestAnimate::emptyBitmapPaintsWhite()
{
    Fixture f;
    const QImage image = f.animation->renderToImage();
    QCOMPARE(pixel(image, 0, 0), clWhite);
    QCOMPARE(pixel(image, 1, 1), clWhite);
}

void TestAnimate::setBitMapTakesHeight()
{
    Fixture f;
    f.animation->SetBounds(0, 0, 23, 40);
    // 299 is 13 frames of 23, yet the control keeps its width: only the height follows the bitmap.
    // An empty bitmap gives a height of 30, not 0.
    f.animation->SetBitMap(Bitmap(299, 23));
    QCOMPARE(f.animation->size(), QSize(23, 23));
    f.animation->SetBitMap(Bitmap());
    QCOMPARE(f.animation->size(), QSize(23, 30));
}

void TestAnimate::verticalFrames()
{
    Fixture f;
    Bitmap stacked(2, 8);
    const TColor colours[] = {clRed, clLime, clBlue, clYellow};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x)
            stacked.SetPixel(x, y, colours[y / 2]);
    f.animation->SetBitMap(stacked);
    // Has to follow SetBitMap, which gives the control the height of the whole bitmap, here 8
    // rows, while one frame has 2.
    f.animation->SetBounds(0, 0, 2, 2);
    f.animation->SetVertical(true);
    f.animation->SetFrame(2);
    QCOMPARE(pixel(f.animation->renderToImage(), 1, 1), clBlue);
}

QTEST_MAIN(TestAnimate)
#include "tst_animate.moc"
