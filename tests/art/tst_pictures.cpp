// Every registered picture's size, and the pixels of the strips the controls draw with.
#include "art/pictures.h"
#include "platform/gdi/registry.h"

#include <QTest>

using namespace plat;

// QtTest runs the private slots in declaration order after initTestCase, and calls a slot once per
// row when another slot has its name with _data appended.
class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    // LoadBitmap finds pictures by name, so registration has to come before the first test
    // function.
    void initTestCase() { art::RegisterPictures(); }
    void sizes_data();
    void sizes();
    void pixels_data();
    void pixels();
    void levelFrames();
};

// The strip sizes follow from their grids: DIGIT is 11 cells of 17 (187 wide); LR is 1 + 16 * 5 =
// 81 wide and 17 * 9 + 1 = 154 high; sLR is 1 + 16 * 3 = 49 wide and 17 * 6 = 102 high. The pixel
// tests index with the same steps, so a new size means changes there too.
void TestPictures::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("LED") << "LED" << QSize(18, 12);
    // Spelled "DIGIT" in pixels_data, so the name has to load in either letter case; the same goes
    // for "lr" and "SLR" against levelFrames.
    QTest::newRow("DIGIT") << "digit" << QSize(187, 30);
    QTest::newRow("LR") << "lr" << QSize(81, 154);
    QTest::newRow("sLR") << "SLR" << QSize(49, 102);
    QTest::newRow("scale") << "Rule" << QSize(160, 25);
    QTest::newRow("small logo") << "sLogo" << QSize(66, 16);
    QTest::newRow("lamp, two frames of 16 x 17") << "Light" << QSize(32, 17);
    QTest::newRow("small lamp, two frames of 8 x 9") << "sLight" << QSize(16, 9);
    QTest::newRow("About box animation, eight frames of 84 x 72") << "WavePlay" << QSize(672, 72);
    QTest::newRow("start-up picture") << "StartUp" << QSize(240, 180);
    QTest::newRow("recorder icon") << "Recorder" << QSize(29, 32);
    QTest::newRow("cassette door, four frames of 129 x 50 stacked") << "Door" << QSize(129, 200);
    QTest::newRow("reels, thirteen frames of 23 x 23") << "Reels" << QSize(299, 23);
    QTest::newRow("miniature window's FM mark") << "sFM" << QSize(28, 15);
    QTest::newRow("Restore glyph") << "sRestore" << QSize(10, 10);
    QTest::newRow("power glyph") << "sPower" << QSize(10, 10);
    QTest::newRow("meter glyph") << "sAmpTude" << QSize(10, 10);
}

void TestPictures::sizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const Bitmap bitmap = LoadBitmap(name);
    QCOMPARE(QSize(bitmap.Width(), bitmap.Height()), size);
}

void TestPictures::pixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<TColor>("color");
    QTest::newRow("LED corner is the silver key") << "LED" << QPoint(0, 0) << clSilver;
    QTest::newRow("FM mark's corner is the yellow key") << "sFM" << QPoint(0, 0) << clYellow;
    // A speed button leaves out the colour of its glyph's bottom-left pixel.
    QTest::newRow("Restore glyph's key is the button face") << "sRestore" << QPoint(0, 9) << clSilver;
    QTest::newRow("power glyph's key is the button face") << "sPower" << QPoint(0, 9) << clSilver;
    QTest::newRow("meter glyph's key is the button face") << "sAmpTude" << QPoint(0, 9) << clSilver;
    QTest::newRow("LED rim beside the corner") << "LED" << QPoint(1, 0) << clGray;
    QTest::newRow("LED highlight") << "LED" << QPoint(2, 1) << clWhite;
    // A TColor is 00BBGGRR: 0x0000FF is red and 0x00FFFF is yellow, the reverse of a QRgb.
    QTest::newRow("bright red body") << "LED" << QPoint(3, 3) << TColor(0x0000FF);
    QTest::newRow("bright yellow body") << "LED" << QPoint(9, 3) << TColor(0x00FFFF);
    QTest::newRow("bright lime body") << "LED" << QPoint(15, 3) << TColor(0x00FF00);
    QTest::newRow("dark red body") << "LED" << QPoint(3, 9) << TColor(0x000080);
    QTest::newRow("dark lime body") << "LED" << QPoint(15, 9) << TColor(0x008000);
    QTest::newRow("dark cell keeps its highlight") << "LED" << QPoint(13, 8) << clWhite;
    // Cell 0 holds no figure, only the decimal point, which covers x 14-15 and y 25-26.
    QTest::newRow("point in cell 0") << "DIGIT" << QPoint(14, 25) << clLime;
    QTest::newRow("point is 2 x 2") << "DIGIT" << QPoint(15, 26) << clLime;
    QTest::newRow("beside the point") << "DIGIT" << QPoint(13, 25) << clBlack;
    // Figure d stands in cell d + 1, because cell 0 is taken by the point. The "8" therefore
    // starts at x = 17 * 9 = 153, and this row reads x 157.
    QTest::newRow("8: top segment inner row") << "DIGIT" << QPoint(17 * 9 + 4, 2) << clLime;
    QTest::newRow("8: top outer row is shorter") << "DIGIT" << QPoint(17 * 9 + 4, 1) << clBlack;
    QTest::newRow("8: middle gap") << "DIGIT" << QPoint(17 * 9 + 8, 13) << clBlack;
    QTest::newRow("8: middle lower row") << "DIGIT" << QPoint(17 * 9 + 8, 14) << clLime;
    QTest::newRow("8: lower left vertical") << "DIGIT" << QPoint(17 * 9 + 3, 20) << clLime;
    QTest::newRow("8: upper right vertical") << "DIGIT" << QPoint(17 * 9 + 14, 8) << clLime;
    QTest::newRow("1: the single vertical") << "DIGIT" << QPoint(17 * 2 + 8, 10) << clLime;
    QTest::newRow("1: no right vertical") << "DIGIT" << QPoint(17 * 2 + 13, 10) << clBlack;
    QTest::newRow("7: no middle") << "DIGIT" << QPoint(17 * 8 + 6, 14) << clBlack;
    QTest::newRow("0: no middle at the edge") << "DIGIT" << QPoint(17 * 1 + 4, 14) << clBlack;
}

void TestPictures::pixels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    QFETCH(TColor, color);
    QCOMPARE(LoadBitmap(name).Pixel(at.x(), at.y()), color);
}

void TestPictures::levelFrames()
{
    // Frame k lights the first k segments; checkerboards start with their first colour
    // at the segment's top-left pixel in every frame.
    const Bitmap lr = LoadBitmap(QStringLiteral("LR"));
    const Bitmap slr = LoadBitmap(QStringLiteral("sLR"));
    struct Probe
    {
        // This must stay a reference: the loop below tells the strips apart by address, and a copy
        // would make each probe use the large strip's steps.
        const Bitmap& strip;
        // Frames run from 0 to 16 and segments from 0 to 15; dx and dy count from the segment's
        // top-left pixel. In frame k, segment k is the first unlit one.
        int frame, segment, dx, dy;
        TColor color;
    };
    const Probe probes[] = {
        {lr, 0, 0, 0, 0, 0x008000},  {lr, 1, 0, 0, 0, 0x00FF00},  {lr, 1, 1, 0, 0, 0x008000},
        {lr, 16, 8, 0, 0, 0x00FF00}, {lr, 16, 8, 1, 0, 0x00FFFF}, {lr, 16, 8, 1, 1, 0x00FF00},
        {lr, 9, 9, 0, 0, 0x008000},  {lr, 9, 9, 0, 1, 0x008080},  {lr, 11, 10, 3, 6, 0x00FFFF},
        {lr, 13, 12, 0, 0, 0x0000FF}, {lr, 13, 12, 0, 1, 0x00FFFF}, {lr, 12, 12, 0, 0, 0x000080},
        {lr, 16, 15, 3, 6, 0x0000FF}, {lr, 15, 15, 3, 6, 0x000080},
        {slr, 16, 15, 1, 4, 0x0000FF}, {slr, 3, 2, 0, 0, 0x00FF00}, {slr, 3, 3, 0, 0, 0x008000},
        {slr, 9, 8, 1, 0, 0x00FFFF},
    };
    for (const Probe& p : probes) {
        const bool isSmall = &p.strip == &slr;
        // Column 0 is black, hence the 1 +. A segment is 4 pixels plus a gap in the large strip
        // and 2 plus a gap in the small one. The probe {lr, 11, 10, 3, 6} reads x = 1 + 50 + 3 =
        // 54 and y = 99 + 1 + 6 = 106.
        const int x = 1 + p.segment * (isSmall ? 3 : 5) + p.dx;
        const int y = p.frame * (isSmall ? 6 : 9) + 1 + p.dy;
        QCOMPARE(p.strip.Pixel(x, y), p.color);
    }
    // Black: each frame's first and last row, the gaps, both ends and the final row.
    const QPoint black[] = {{0, 1}, {5, 1}, {80, 1}, {1, 0}, {1, 8}, {1, 153}, {1, 152}};
    // In the large strip, row 152 = 16 * 9 + 8 closes frame 16 and row 153 is one extra black row
    // below all the frames.
    for (const QPoint& at : black)
        QCOMPARE(lr.Pixel(at.x(), at.y()), clBlack);
    // Small frames have a black row at the top only, so y 6 opens frame 1, while y 101 = 16 * 6 +
    // 5 is still a lit row.
    QCOMPARE(slr.Pixel(3, 1), clBlack);
    QCOMPARE(slr.Pixel(48, 1), clBlack);
    QCOMPARE(slr.Pixel(1, 6), clBlack);
    QCOMPARE(slr.Pixel(1, 101), clLime); // the last row belongs to frame 16
}

// Only a QCoreApplication exists here, so the code under test must get by with QImage; a QPixmap
// or a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
