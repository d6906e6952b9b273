/*
 * Sets levels on a TLRGauge and checks the chosen frame, the drawn segments and the number of
 * repaints. A level is clamped to Min and Max, then scaled to a frame from 0 to 16, and frame k
 * shows k lit segments. Tests that count paints first show the host and let it settle, while the
 * others render straight to an image.
 */
#include "controls/lrgauge.h"

#include "controltest.h"

using namespace plat;

namespace {

// Lit segments of a rendered bar, read from the second row of each segment.
int litSegments(const QImage& image, int pitch)
{
    int lit = 0;
    for (int j = 0; j < 16; ++j) {
        // Column 0 and row 0 are black, so (1 + pitch * j, 1) is the top-left pixel of segment j.
        // Pitch is 5 for the large look and 3 for the small one.
        const TColor c = pixel(image, 1 + pitch * j, 1);
        // Unlit segments use the half-bright shades, such as 0x008000, and so do not count.
        if (c == 0x00FF00 || c == 0x00FFFF || c == 0x0000FF)
            ++lit;
    }
    return lit;
}

} // namespace

class TestLRGauge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void frameOfEveryLevel();
    void frameEightPixels();
    void smallLook();
    void clampingAndRepaints();
    void limitsPullProgress();
    void equalLimits();
    void invisibleBarStillFollows();
};

void TestLRGauge::frameOfEveryLevel()
{
    // The first level of each frame 1..16 with Min 0 and Max 128.
    const int starts[] = {8, 16, 23, 31, 38, 46, 53, 61, 68, 76, 83, 91, 98, 106, 113, 121};
    Host host;
    auto* bar = new TLRGauge(&host);
    for (int level = 0; level <= 128; ++level) {
        bar->SetProgress(static_cast<int16_t>(level));
        // Counts the starts not above level, which is the frame number: for 61 there are eight, 8
        // to 61.
        const int expected = int(std::upper_bound(std::begin(starts), std::end(starts), level) - std::begin(starts));
        QVERIFY2(bar->LevelFrame() == expected, qPrintable(QString::number(level)));
        if (level % 16 == 7)
            QCOMPARE(litSegments(bar->renderToImage(), 5), expected);
    }
}

void TestLRGauge::frameEightPixels()
{
    Host host;
    auto* bar = new TLRGauge(&host);
    // 61 * 17 / 128 is 8.1, so segments 0 to 7 are lit and segment 8, from x = 1 + 8 * 5 = 41, is
    // the first dark one.
    bar->SetProgress(61);
    const QImage image = bar->renderToImage();
    QCOMPARE(image.size(), QSize(81, 9));
    QCOMPARE(pixel(image, 1, 1), clLime);
    QCOMPARE(pixel(image, 39, 7), clLime);   // segment 7, lower right
    QCOMPARE(pixel(image, 41, 1), TColor(0x008000)); // segment 8 unlit: checkerboard
    QCOMPARE(pixel(image, 42, 1), TColor(0x008080));
    QCOMPARE(pixel(image, 42, 2), TColor(0x008000));
    QCOMPARE(pixel(image, 76, 4), TColor(0x000080)); // segment 15 unlit
    QCOMPARE(pixel(image, 5, 4), clBlack);  // between segments
    QCOMPARE(pixel(image, 0, 4), clBlack);
    QCOMPARE(pixel(image, 80, 4), clBlack);
    QCOMPARE(pixel(image, 10, 0), clBlack);
    QCOMPARE(pixel(image, 10, 8), clBlack);
}

void TestLRGauge::smallLook()
{
    Host host;
    auto* bar = new TLRGauge(&host);
    bar->SetProgress(61);
    QVERIFY(host.showAndSettle());
    PaintCounter paints(bar);
    bar->SetSmall(true);
    QCOMPARE(paints.count, 0); // invalidated, not painted at once
    // Runs the event loop until the pending paint arrives.
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(bar->size(), QSize(49, 6));
    const QImage image = bar->renderToImage();
    QCOMPARE(litSegments(image, 3), 8);
    // With a pitch of 3, segment 7 starts at x 22 and segment 8 at x 25.
    QCOMPARE(pixel(image, 22, 1), clLime);
    QCOMPARE(pixel(image, 25, 1), TColor(0x008000));
    bar->SetSmall(false);
    QCOMPARE(bar->size(), QSize(81, 9));
}

void TestLRGauge::clampingAndRepaints()
{
    Host host;
    auto* bar = new TLRGauge(&host);
    QVERIFY(host.showAndSettle());
    PaintCounter paints(bar);
    bar->SetProgress(200);
    QCOMPARE(int(bar->Progress()), 128);
    QCOMPARE(int(bar->LevelFrame()), 16);
    QCOMPARE(paints.count, 1);
    // 200 differs from the stored 128 and its frame 17 from the stored 16: painted again.
    bar->SetProgress(200);
    QCOMPARE(paints.count, 2);
    bar->SetProgress(128);
    // 125 * 17 / 128 is 16.6, so the stored frame stays at 16.
    bar->SetProgress(125); // the same frame: nothing drawn
    QCOMPARE(paints.count, 2);
    bar->SetProgress(-5);
    QCOMPARE(int(bar->Progress()), 0);
    QCOMPARE(paints.count, 3);
}

void TestLRGauge::limitsPullProgress()
{
    Host host;
    auto* bar = new TLRGauge(&host);
    bar->SetProgress(100);
    // Lowering Max pulls the stored progress down from 100 to 64, which is now full scale.
    bar->SetMax(64);
    QCOMPARE(int(bar->Progress()), 64);
    QCOMPARE(int(bar->LevelFrame()), 16);
    bar->SetMin(80); // Max below Min: the result is Max
    QCOMPARE(int(bar->Progress()), 64);
    QCOMPARE(int(bar->LevelFrame()), 16);
}

void TestLRGauge::equalLimits()
{
    Host host;
    auto* bar = new TLRGauge(&host);
    bar->SetProgress(50);
    bar->SetMin(20);
    // With Min equal to Max there is no range to scale by, and the frame is 0 for whatever
    // progress is set.
    bar->SetMax(20);
    QCOMPARE(int(bar->Progress()), 20);
    QCOMPARE(int(bar->LevelFrame()), 0);
    bar->SetProgress(90);
    QCOMPARE(int(bar->LevelFrame()), 0);
}

void TestLRGauge::invisibleBarStillFollows()
{
    Host host;
    auto* bar = new TLRGauge(&host);
    QVERIFY(host.showAndSettle());
    bar->SetVisible(false);
    PaintCounter paints(bar);
    bar->SetProgress(100);
    QCoreApplication::processEvents();
    // 100 * 17 / 128 is 13.3: the frame is kept up to date while hidden, though nothing is
    // painted.
    QCOMPARE(int(bar->LevelFrame()), 13);
    QCOMPARE(paints.count, 0);
}

QTEST_MAIN(TestLRGauge)
#include "tst_lrgauge.moc"
