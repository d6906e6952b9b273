/*
 * Renders a seven-segment label from caption text and compares its size, its read-back caption and
 * its pixels with the DIGIT strip. The label works out its column count while painting, so the
 * tests call renderToImage before they read Columns() or the size. The repaint test counts
 * synchronous paints on a shown host.
 */
#include "controls/ledlabel.h"

#include "platform/gdi/registry.h"

#include "controltest.h"

using namespace plat;

class TestLedLabel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void layout_data();
    void layout();
    void frequencyPixels();
    void repaints();
    void columnsUntilNextPaint();
};

// Columns are the shown characters less one, as one of them is taken to be the point: " 87.50" has
// 6 and gives 5, "FM" gives 1 and an empty caption -1.
void TestLedLabel::layout_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("frequency below 100") << " 87.50" << 5 << " 87.50";
    QTest::newRow("frequency above 100") << "100.10" << 5 << "100.10";
    QTest::newRow("comma as decimal separator") << "107,90" << 5 << "107.90";
    QTest::newRow("no point: one digit too many") << "123" << 2 << "123";
    QTest::newRow("letters become points") << "FM" << 1 << "..";
    // The explicit length of 6 keeps the zero character and the "zz" in the string. Three
    // characters are shown, hence 2 columns, yet the whole caption reads back.
    QTest::newRow("shown text ends at a zero character")
        << QString::fromLatin1("9.5\0zz", 6) << 2 << QString::fromLatin1("9.5\0zz", 6);
    QTest::newRow("empty") << "" << -1 << "";
}

void TestLedLabel::layout()
{
    QFETCH(QString, caption);
    QFETCH(int, columns);
    QFETCH(QString, readBack);
    Host host;
    auto* label = new TLEDLabel(&host);
    label->SetCaption(caption);
    label->renderToImage();
    QCOMPARE(label->Caption(), readBack);
    QCOMPARE(int(label->Columns()), columns);
    // An empty caption has -1 columns, so the width is held at 0.
    QCOMPARE(label->size(), QSize(std::max(0, 17 * columns), 30));
}

void TestLedLabel::frequencyPixels()
{
    Host host;
    auto* label = new TLEDLabel(&host);
    label->SetLitColor(clTeal);
    label->SetCaption(QStringLiteral(" 87.50"));
    const QImage image = label->renderToImage();
    QCOMPARE(image.size(), QSize(85, 30));
    // Every pixel is the strip's figure moved to its cell and recoloured, the point ORed
    // over the "7" at x 50-51.
    const Bitmap strip = LoadBitmap(QStringLiteral("DIGIT"));
    // One entry per 17-pixel cell, -1 for the leading space. At x 20 the cell is 1 and the figure
    // 8, so the strip is read at 17 * 9 + 3 = 156.
    const int figures[] = {-1, 8, 7, 5, 0};
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 85; ++x) {
            const int cell = x / 17;
            bool lit = figures[cell] >= 0 && strip.Pixel(17 * (figures[cell] + 1) + x % 17, y) == clLime;
            // The point takes no cell of its own: x 50 is the last column of the "7" and x 51 the
            // first of the "5".
            lit = lit || ((x == 50 || x == 51) && (y == 25 || y == 26));
            QVERIFY2(pixel(image, x, y) == (lit ? clTeal : clBlack), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    // Telling pixels: the "8"'s top segment, the "0"'s upper right vertical, the point.
    QCOMPARE(pixel(image, 17 + 6, 1), clTeal);
    QCOMPARE(pixel(image, 68 + 14, 8), clTeal);
    QCOMPARE(pixel(image, 50, 26), clTeal);
    QCOMPARE(pixel(image, 49, 26), clBlack);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 17; ++x)
            QVERIFY(pixel(image, x, y) == clBlack);
}

void TestLedLabel::repaints()
{
    Host host;
    auto* label = new TLEDLabel(&host);
    label->SetCaption(QStringLiteral(" 87.50"));
    QVERIFY(host.showAndSettle());
    PaintCounter paints(label);
    label->SetCaption(QStringLiteral(" 87.50"));
    label->SetCaption(QStringLiteral(" 87.50"));
    // Setting an equal caption paints again, while an equal lit colour, below, does not.
    QCOMPARE(paints.count, 2);
    paints.count = 0;
    label->SetLitColor(clTeal);
    label->SetLitColor(clTeal);
    QCOMPARE(paints.count, 1);
}

void TestLedLabel::columnsUntilNextPaint()
{
    Host host;
    auto* label = new TLEDLabel(&host);
    label->SetCaption(QStringLiteral(" 87.50"));
    label->renderToImage();
    // Resizes at once to 3 * 17 = 51, but the next paint counts the caption again and returns to
    // 5.
    label->SetColumns(3);
    QCOMPARE(label->size(), QSize(51, 30));
    label->renderToImage();
    QCOMPARE(int(label->Columns()), 5);
}

QTEST_MAIN(TestLedLabel)
#include "tst_ledlabel.moc"
