#include "art/appicon.h"
#include "art/cursors.h"
#include "art/pictures.h"
#include "platform/gdi/registry.h"

#include <QTest>

using plat::Bitmap;
using plat::LoadBitmap;

class TestRadioPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void scaleTicksSitUnderTheThumb_data();
    void scaleTicksSitUnderTheThumb();
    void lampFrames_data();
    void lampFrames();
    void aboutAnimationFrames();
    void cursorsAndIcon();
    void cassetteFrames();
};

// The slider (148 wide at x 15, thumb 6) lies over the scale (at x 10): the middle of the
// thumb tuned to a channel is 8 + 142 * (channel - 220) / 420 on the scale.
void TestRadioPictures::scaleTicksSitUnderTheThumb_data()
{
    QTest::addColumn<int>("x");
    QTest::newRow("87 MHz, band bottom") << 8;
    QTest::newRow("100 MHz") << 95;
    QTest::newRow("108 MHz, band top") << 150;
}

void TestRadioPictures::scaleTicksSitUnderTheThumb()
{
    QFETCH(int, x);
    const Bitmap rule = LoadBitmap("Rule");
    const plat::TColor background = rule.Pixel(0, 0);
    // The top-left pixel is the colour left out; the tick hangs below the baseline.
    QCOMPARE(rule.Pixel(rule.Width() - 1, rule.Height() - 1), background);
    QVERIFY(rule.Pixel(x, 4) != background);
    QCOMPARE(rule.Pixel(x - 1, 4), background);
    QCOMPARE(rule.Pixel(x + 1, 4), background);
}

void TestRadioPictures::lampFrames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lamp") << "Light";
    QTest::newRow("small lamp") << "sLight";
}

// Frame 0 is dark and frame 1 lit, both on the panels' black.
void TestRadioPictures::lampFrames()
{
    QFETCH(QString, name);
    const Bitmap strip = LoadBitmap(name);
    const int w = strip.Width() / 2;
    const int h = strip.Height();
    auto brightness = [&](int x, int y) {
        const QColor c = QColor::fromRgb(strip.Image().pixel(x, y));
        return c.red() + c.green() + c.blue();
    };
    const int middleX = w / 2 + 1;
    const int middleY = h / 2 + 1;
    QVERIFY(brightness(w + middleX, middleY) > brightness(middleX, middleY));
    QVERIFY(brightness(middleX, middleY) > 0);
    for (int left : {0, w}) {
        QCOMPARE(strip.Pixel(left, 0), plat::clBlack);
        QCOMPARE(strip.Pixel(left + w - 1, h - 1), plat::clBlack);
    }
}

// Eight frames on white, the colour left out; each frame moves the waves on.
void TestRadioPictures::aboutAnimationFrames()
{
    const Bitmap strip = LoadBitmap("WavePlay");
    const QImage image = strip.Image();
    QList<QImage> frames;
    for (int k = 0; k < 8; ++k) {
        frames << image.copy(84 * k, 0, 84, 72);
        QCOMPARE(strip.Pixel(84 * k, 0), plat::clWhite);
        QCOMPARE(strip.Pixel(84 * k + 83, 71), plat::clWhite);
    }
    for (int k = 0; k < 8; ++k)
        QVERIFY(frames[k] != frames[(k + 1) % 8]);
}

void TestRadioPictures::cursorsAndIcon()
{
    for (const art::CursorPicture& cursor : {art::HandCursorPicture(), art::MoveCursorPicture()}) {
        QVERIFY(qAlpha(cursor.image.pixel(cursor.hotSpot)) == 255);
        QCOMPARE(qAlpha(cursor.image.pixel(cursor.image.width() - 1, cursor.image.height() - 1)), 0);
    }
    const QImage icon = art::ApplicationIconImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(16, 20)), 255);
    QVERIFY(!art::ApplicationIcon().isNull());
}

// The shut door shows the reels where the reel animation stands over it (18, 11 into the
// door), so the turning reel joins the picture; the open door shows none; silver, the
// colour left out, is around the reel and at the icon's corner.
void TestRadioPictures::cassetteFrames()
{
    const Bitmap door = LoadBitmap("Door");
    const Bitmap reels = LoadBitmap("Reels");
    const int shutTop = 3 * 50;
    int differing = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 23; ++x)
            differing += door.Pixel(18 + x, shutTop + 11 + y) != reels.Pixel(x, y) ? 1 : 0;
    QCOMPARE(differing, 0);
    QCOMPARE(reels.Pixel(0, 0), plat::clSilver);
    QVERIFY(reels.Pixel(11, 11) != plat::clSilver);
    // The frames of the reel differ: it turns.
    QVERIFY(reels.Image().copy(0, 0, 23, 23) != reels.Image().copy(23, 0, 23, 23));
    // Open: a dark compartment where the reels will be.
    QCOMPARE(door.Pixel(18 + 11, 11 + 11), plat::clBlack);
    QCOMPARE(LoadBitmap("Recorder").Pixel(0, 31), plat::clSilver);
}

QTEST_MAIN(TestRadioPictures)
#include "tst_radio_pictures.moc"
