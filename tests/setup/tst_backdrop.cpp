// The backdrop's gradient, rendered: its bands' colours in all eight directions, how the
// bands tile the control, and its repaints.
#include "setup/backdrop.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// The 00BBGGRR colour of a pixel.
plat::TColor at(const QImage& image, int x, int y)
{
    // QImage yields 0xAARRGGBB, so the conversion swaps red and blue and drops alpha: a pure blue
    // pixel, 0x0000FF in QRgb, comes out as 0xFF0000, the value defaults() expects.
    return plat::QRgbToColor(image.pixel(x, y));
}

// The level goes into all three colour bytes and must stay within 0 to 255, or it would spill into
// the next byte. For example, grey(254) is 0xFEFEFE.
plat::TColor grey(int level)
{
    return plat::TColor(level | level << 8 | level << 16);
}

// Each call renders a new control that is never shown, so no state passes from one picture to the
// next. The size must be set before rendering, because the bands are spread over it.
QImage render(TDirection direction, TBackClrs color, int w, int h)
{
    TBackDrop drop;
    drop.resize(w, h);
    drop.SetDirection(direction);
    drop.SetColor(color);
    return drop.renderToImage();
}

// Counts its paintings.
class CountingDrop : public TBackDrop
{
public:
    using TBackDrop::TBackDrop;
    // Showing the window may paint more than once, so a test compares differences in this count
    // and not its absolute value.
    int paints = 0;

protected:
    void paint(plat::Canvas& canvas) override
    {
        ++paints;
        // The base class must still draw, as everySetterRepaints() also looks at the picture.
        TBackDrop::paint(canvas);
    }
};

} // namespace

class TestBackdrop : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void fillsItsParent();
    void bandsTileEveryRow_data();
    void bandsTileEveryRow();
    void mirrored();
    void allDirections_data();
    void allDirections();
    void everySetterRepaints();
};

void TestBackdrop::defaults()
{
    TBackDrop drop;
    QCOMPARE(drop.Direction(), bdUp);
    QCOMPARE(drop.Color(), TBackClrs::clBlue);
    // With 256 rows there is one row per band, so a row's y is also its band number.
    drop.resize(64, 256);
    const QImage image = drop.renderToImage();
    QCOMPARE(at(image, 0, 0), plat::TColor(0xFF0000));
    QCOMPARE(at(image, 63, 255), plat::clBlack);
    for (int band = 0; band < 256; ++band) {
        // Blue is the high byte and falls by one a band: band 0 is 0xFF0000, band 1 is 0xFE0000
        // and band 255 is 0.
        QCOMPARE(at(image, 0, band), plat::TColor((255 - band) << 16));
        QCOMPARE(at(image, 63, band), at(image, 0, band));
    }
}

void TestBackdrop::fillsItsParent()
{
    QWidget window;
    window.resize(300, 200);
    auto* drop = new TBackDrop(&window);
    // The control has its parent's size straight from its constructor, before anything is shown.
    QCOMPARE(drop->geometry(), QRect(0, 0, 300, 200));
    window.show();
    // Qt holds back the resize event of a hidden widget. As the window is already visible, the
    // event is delivered at once and the geometry can be compared without running the event loop.
    window.resize(1024, 768);
    QCOMPARE(drop->geometry(), QRect(0, 0, 1024, 768));
}

void TestBackdrop::bandsTileEveryRow_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bandsShown");
    QTest::addColumn<int>("topBand");
    QTest::addColumn<int>("bottomBand");
    // At 100 rows band 0 ends where it begins (MulDiv(1, 100, 256) = 0), and band 255
    // begins at MulDiv(255, 100, 256) = 100: the rows show bands 1 to 254.
    QTest::newRow("lower than 256: some bands have no row") << 100 << 100 << 1 << 254;
    QTest::newRow("256: one row per band") << 256 << 256 << 0 << 255;
    // A band begins 300/256 of a row after the one before, about 1.17, so none is squeezed out.
    // The 44 rows beyond 256 make some bands two rows high.
    QTest::newRow("higher: every band at least one row") << 300 << 256 << 0 << 255;
}

void TestBackdrop::bandsTileEveryRow()
{
    QFETCH(int, height);
    QFETCH(int, bandsShown);
    QFETCH(int, topBand);
    QFETCH(int, bottomBand);
    // In white with bdUp, band b has the colour grey(255 - b), which lets the loop read the band
    // number back from any pixel.
    const QImage image = render(bdUp, TBackClrs::clWhite, 8, height);
    // Each row is one band, the bands go down in order, and nothing is left unpainted.
    QSet<plat::TColor> colours;
    // One more than the highest level, so the first row passes whatever its colour.
    int last = 256;
    for (int y = 0; y < height; ++y) {
        const plat::TColor colour = at(image, 0, y);
        QCOMPARE(at(image, 7, y), colour);
        // Taking the low byte as the level and rebuilding the grey from it fails if the three
        // bytes differ.
        QCOMPARE(colour, grey(colour & 0xFF));
        // Equal levels are allowed, because at 300 rows neighbouring rows can share a band; only a
        // step back up is an error.
        QVERIFY(int(colour & 0xFF) <= last);
        last = colour & 0xFF;
        colours.insert(colour);
    }
    QCOMPARE(colours.size(), bandsShown);
    QCOMPARE(at(image, 0, 0), grey(255 - topBand));
    QCOMPARE(at(image, 0, height - 1), grey(255 - bottomBand));
    if (height == 100) {
        // Band 32 begins at MulDiv(32, 100, 256) = 12.5, rounded away from zero to 13, where
        // bands 33 and 34 begin too: row 12 stays band 31's and row 13 shows band 34.
        // Halves to even would have put band 32 on row 12.
        QCOMPARE(at(image, 0, 12), grey(255 - 31));
        // Band 34 begins at 13.3 and band 35 at 13.7, which rounds to 14. Later bands paint over
        // earlier ones or start below, so row 13 keeps band 34.
        QCOMPARE(at(image, 0, 13), grey(255 - 34));
    }
}

void TestBackdrop::mirrored()
{
    const QImage in = render(bdHorzIn, TBackClrs::clWhite, 4, 256);
    QCOMPARE(at(in, 0, 0), plat::clBlack);
    QCOMPARE(at(in, 0, 255), plat::clBlack);
    QCOMPARE(at(in, 0, 128), plat::clWhite);
    QCOMPARE(at(in, 0, 127), plat::TColor(0xFEFEFE));
    // The loop stops before k = 127 because the middle pair is not equal: row 127 has level 254
    // and row 128 has 255.
    for (int k = 0; k < 127; ++k)
        QCOMPARE(at(in, 0, 255 - k), at(in, 0, k));
    const QImage out = render(bdVertOut, TBackClrs::clWhite, 256, 4);
    // Outwards, the middle pair does match: both columns have level 1.
    QCOMPARE(at(out, 128, 0), at(out, 127, 0));
    QCOMPARE(at(out, 0, 0), plat::clWhite);
    QCOMPARE(at(out, 255, 0), plat::clWhite);
}

void TestBackdrop::allDirections_data()
{
    QTest::addColumn<int>("direction");
    // True where the bands are columns, so that band b is read at (b, 0) and not at (0, b).
    QTest::addColumn<bool>("columns");
    // Intensity of the colour's bytes in bands 0, 1, 127, 128, 129, 254, 255.
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("up") << int(bdUp) << false << QList<int>{255, 254, 128, 127, 126, 1, 0};
    QTest::newRow("down") << int(bdDown) << false << QList<int>{0, 1, 127, 128, 129, 254, 255};
    QTest::newRow("left") << int(bdLeft) << true << QList<int>{255, 254, 128, 127, 126, 1, 0};
    QTest::newRow("right") << int(bdRight) << true << QList<int>{0, 1, 127, 128, 129, 254, 255};
    // The level is 2b up to band 127 and 2(255 - b) from band 129 on, so band 129 gives 252. Band
    // 128 stands outside both rules with the full 255.
    QTest::newRow("horizontal in") << int(bdHorzIn) << false << QList<int>{0, 2, 254, 255, 252, 2, 0};
    // The level is 255 - 2b in the first half and 2b - 255 in the second: bands 127 and 128 both
    // give 1, band 129 gives 3.
    QTest::newRow("horizontal out") << int(bdHorzOut) << false << QList<int>{255, 253, 1, 1, 3, 253, 255};
    QTest::newRow("vertical in") << int(bdVertIn) << true << QList<int>{0, 2, 254, 255, 252, 2, 0};
    QTest::newRow("vertical out") << int(bdVertOut) << true << QList<int>{255, 253, 1, 1, 3, 253, 255};
}

void TestBackdrop::allDirections()
{
    QFETCH(int, direction);
    QFETCH(bool, columns);
    QFETCH(QList<int>, levels);
    // Yellow has red and green at full and no blue: the bytes keep their places.
    const QImage image = render(TDirection(direction), TBackClrs::clYellow, 256, 256);
    const int bands[] = {0, 1, 127, 128, 129, 254, 255};
    for (int i = 0; i < 7; ++i) {
        // Red is the low byte and green the next: level 128 gives 0x008080.
        const plat::TColor expected = plat::TColor(levels[i] | levels[i] << 8);
        const int b = bands[i];
        QCOMPARE(columns ? at(image, b, 0) : at(image, 0, b), expected);
        QCOMPARE(columns ? at(image, b, 255) : at(image, 255, b), expected);
    }
}

void TestBackdrop::everySetterRepaints()
{
    CountingDrop drop;
    drop.resize(40, 40);
    drop.show();
    // Counting starts only after the window is exposed, so that the paintings of its first showing
    // are not taken for a setter's.
    QVERIFY(QTest::qWaitForWindowExposed(&drop));
    int before = drop.paints;
    // Setting the value already held must repaint too. The count is read with no event loop in
    // between, so the painting has to happen inside the setter.
    drop.SetColor(drop.Color());
    QCOMPARE(drop.paints, before + 1);
    before = drop.paints;
    drop.SetDirection(drop.Direction());
    QCOMPARE(drop.paints, before + 1);
    drop.SetColor(TBackClrs::clRed);
    // The count was last noted before SetDirection(), hence two paintings.
    QCOMPARE(drop.paints, before + 2);
    // grab() paints the widget again, so it has to follow the last comparison of the count.
    const plat::TColor shown = plat::QRgbToColor(drop.grab().toImage().pixel(0, 0));
    QCOMPARE(shown, at(drop.renderToImage(), 0, 0));
    // The mask covers blue and green. With both at zero and the whole not zero, what remains is
    // red and not black.
    QVERIFY(shown != 0 && (shown & 0xFFFF00) == 0);
}

QTEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
