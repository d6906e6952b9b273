/*
 * Checks how a bevelled bitmap control sizes, colours and draws itself, by rendering it to an
 * image and reading single pixels. Apart from the empty case, the tests use a small red picture
 * whose top-left pixel is the key colour, set on a control in a teal host. The pictures are a few
 * pixels wide, so the outcome at a probed pixel can be worked out from the offsets of the layers.
 * No layer is teal, so teal marks a place where nothing was drawn.
 */
#include "controls/qelbmp.h"

#include "controltest.h"

using namespace plat;

namespace {

constexpr TColor kBackground = clTeal;

// A w × h picture in red whose top-left pixel is key.
Bitmap picture(int w, int h, TColor key)
{
    Bitmap bitmap(w, h);
    bitmap.Image().fill(ColorToQRgb(clRed));
    bitmap.SetPixel(0, 0, key);
    return bitmap;
}

struct Probe
{
    int x, y;
    TColor color;
};

// QVERIFY2 returns from this helper alone: a failed probe is recorded, but the calling test goes
// on with its next line.
void checkPixels(const QImage& image, const QList<Probe>& probes)
{
    for (const Probe& p : probes)
        QVERIFY2(pixel(image, p.x, p.y) == p.color,
                 qPrintable(QStringLiteral("at %1,%2: %3").arg(p.x).arg(p.y).arg(pixel(image, p.x, p.y), 6, 16)));
}

} // namespace

// The macro specialises a Qt template, so it has to stand outside the anonymous namespace above.
Q_DECLARE_METATYPE(Probe)

class TestQelBmp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void setBitMapTakesKeyAndSize_data();
    void setBitMapTakesKeyAndSize();
    void drawnPixels_data();
    void drawnPixels();
    void noKeyDrawsOpaqueInOwnSize();
    void stretchIncludesMargin();
    void emptyPicture();
    void equalValuesDoNotRepaint();
};

void TestQelBmp::setBitMapTakesKeyAndSize_data()
{
    QTest::addColumn<int>("bevel");
    QTest::addColumn<QSize>("size");
    // Either bevel adds 4 pixels to width and height: 20 × 10 becomes 24 × 14.
    QTest::newRow("raised") << int(bvRaised) << QSize(24, 14);
    QTest::newRow("lowered") << int(bvLowered) << QSize(24, 14);
    QTest::newRow("none") << int(bvNone) << QSize(20, 10);
}

void TestQelBmp::setBitMapTakesKeyAndSize()
{
    QFETCH(int, bevel);
    QFETCH(QSize, size);
    Host host(kBackground);
    auto* image = new TQelBmp(&host);
    QCOMPARE(image->Color(), clWindow);
    // Set before the picture, because the size follows from the bevel in force when SetBitMap
    // runs.
    image->SetBevel(static_cast<TPanelBevel>(bevel));
    image->SetBitMap(picture(20, 10, clSilver));
    QCOMPARE(image->size(), size);
    QCOMPARE(image->TransparentColor(), clSilver);
    QCOMPARE(image->Color(), clSilver);
    // Changing the bevel later keeps the size.
    image->SetBevel(bevel == bvNone ? bvRaised : bvNone);
    QCOMPARE(image->size(), size);
}

// Without a key, neither bevel nor stretching applies: (0, 0) shows the silver pixel itself, and
// (3, 0) is already background although the control is 10 × 10.
void TestQelBmp::noKeyDrawsOpaqueInOwnSize()
{
    Host host(kBackground);
    auto* image = new TQelBmp(&host);
    image->SetBitMap(picture(3, 2, clSilver));
    image->SetTransparentColor(-1);
    image->SetStretch(true);
    image->SetBounds(0, 0, 10, 10);
    checkPixels(image->renderToImage(), {{0, 0, clSilver}, {2, 1, clRed}, {3, 0, kBackground}, {0, 2, kBackground}});
}

void TestQelBmp::stretchIncludesMargin()
{
    Host host(kBackground);
    auto* image = new TQelBmp(&host);
    image->SetBevel(bvNone);
    image->SetBitMap(picture(4, 2, clSilver));
    QCOMPARE(image->size(), QSize(4, 2));
    // Unstretched the 4-pixel margin lies outside the control.
    checkPixels(image->renderToImage(), {{3, 1, clRed}, {0, 0, kBackground}});
    // Stretched twice over, the 8 × 6 image with its margin covers 16 × 12.
    image->SetStretch(true);
    image->SetBounds(0, 0, 16, 12);
    // At scale 2 picture pixel (1, 0) starts at column 2 and pixel (3, 1) ends at (7, 3); column 8
    // and row 4 begin the margin.
    checkPixels(image->renderToImage(),
                {{0, 0, kBackground}, {2, 0, clRed}, {7, 3, clRed}, {8, 0, kBackground}, {7, 4, kBackground}});
}

// The bevel is made of shifted copies of the picture's shape, each without its key pixel. For a
// raised 3 × 3 picture the highlight covers 0 to 2, the picture 1 to 3, the dark copy 2 to 4, and
// the shadow reaches 6, hence the size 3 + 4 = 7. The picture's key pixel lies at (1, 1) and lets
// the highlight through; the shadow's lies at (4, 4) and lets the dark copy through.
void TestQelBmp::drawnPixels_data()
{
    QTest::addColumn<int>("bevel");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<TColor>("key");
    QTest::addColumn<TColor>("color"); // -1: the one SetBitMap gives
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Probe>>("probes");
    QTest::newRow("key shows the parent's background")
        << int(bvNone) << QSize(3, 2) << clSilver << TColor(-1) << QSize(3, 2)
        << QList<Probe>{{0, 0, kBackground}, {1, 0, clRed}, {2, 1, clRed}};
    // Highlight up and left, the picture one pixel in, dark and shadow down and right.
    QTest::newRow("raised bevel")
        << int(bvRaised) << QSize(3, 3) << clSilver << TColor(-1) << QSize(7, 7)
        << QList<Probe>{{0, 0, kBackground}, {1, 0, clWhite}, {1, 1, clWhite}, {2, 2, clRed},
                        {3, 3, clRed},       {4, 4, clBlack}, {5, 5, clGray},  {6, 6, clGray},
                        {6, 4, clGray},      {4, 1, kBackground}, {3, 0, kBackground}};
    // Dark and light change places and no shadow is drawn, so (5, 5) is background though the size
    // stays 7 × 7.
    QTest::newRow("lowered bevel")
        << int(bvLowered) << QSize(3, 3) << clSilver << TColor(-1) << QSize(7, 7)
        << QList<Probe>{{0, 0, kBackground}, {1, 0, clBlack}, {1, 1, clBlack}, {2, 2, clRed},
                        {4, 4, clWhite},     {4, 2, clWhite}, {5, 5, kBackground}};
    // The dark silhouette is all key colour and leaves no trace.
    QTest::newRow("black key fills the silhouettes")
        << int(bvRaised) << QSize(3, 3) << clBlack << TColor(-1) << QSize(7, 7)
        << QList<Probe>{{0, 0, clWhite}, {1, 1, clWhite}, {2, 2, clRed}, {4, 4, clGray},
                        {4, 6, clGray},  {6, 6, clGray},  {4, 1, kBackground}};
    QTest::newRow("colour shows inside the bevel")
        << int(bvRaised) << QSize(3, 3) << clSilver << clYellow << QSize(7, 7)
        << QList<Probe>{{1, 1, clYellow}, {0, 0, kBackground}, {2, 2, clRed}};
}

void TestQelBmp::drawnPixels()
{
    QFETCH(int, bevel);
    QFETCH(QSize, pictureSize);
    QFETCH(TColor, key);
    QFETCH(TColor, color);
    QFETCH(QSize, size);
    QFETCH(QList<Probe>, probes);
    Host host(kBackground);
    auto* image = new TQelBmp(&host);
    image->SetBevel(static_cast<TPanelBevel>(bevel));
    image->SetBitMap(picture(pictureSize.width(), pictureSize.height(), key));
    if (color != -1)
        image->SetColor(color);
    QCOMPARE(image->size(), size);
    checkPixels(image->renderToImage(), probes);
}

// An empty picture has no top-left pixel to give a key: the key becomes -1, the colour set earlier
// stays, and the size is just the 4 pixels of the default bevel.
void TestQelBmp::emptyPicture()
{
    Host host(kBackground);
    auto* image = new TQelBmp(&host);
    image->SetColor(clAqua);
    image->SetBitMap(Bitmap());
    QCOMPARE(image->TransparentColor(), TColor(-1));
    QCOMPARE(image->Color(), clAqua);
    QCOMPARE(image->size(), QSize(4, 4));
    const QImage drawn = image->renderToImage();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(pixel(drawn, x, y), kBackground);
}

// The first five values set below are the defaults; silver is the key that SetBitMap took from the
// picture.
void TestQelBmp::equalValuesDoNotRepaint()
{
    Host host(kBackground);
    auto* image = new TQelBmp(&host);
    image->SetBitMap(picture(3, 3, clSilver));
    QVERIFY(host.showAndSettle());
    PaintCounter paints(image);
    image->SetStretch(false);
    image->SetBevel(bvRaised);
    image->SetShadowColor(clGray);
    image->SetLightColor(clWhite);
    image->SetDarkColor(clBlack);
    image->SetTransparentColor(clSilver);
    // A repaint may still wait in the event queue, so the queue is run before the count of 0 can
    // mean anything.
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);
    image->SetDarkColor(clNavy);
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(pixel(image->renderToImage(), 4, 4), clNavy);
}

QTEST_MAIN(TestQelBmp)
#include "tst_qelbmp.moc"
