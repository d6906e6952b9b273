// The setup program's pictures: the sizes its layout expects, the transparent colours that
// the dialog's picture controls take, and the hardware picture's sixteen colours.
#include "art/pictures.h"
#include "art/setupicon.h"
#include "platform/gdi/registry.h"

#include <QSet>
#include <QTest>

using plat::Bitmap;
using plat::LoadBitmap;

// Each row gives one picture's limits, and pictures() checks them all against a single load; the
// icon is a QImage with alpha and is tested apart.
class TestSetupPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { art::RegisterPictures(); }
    void pictures_data();
    void pictures();
    void icon();
};

void TestSetupPictures::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // A colour has a zero top byte, so as an int it is never negative and -1 cannot clash with
    // one.
    QTest::addColumn<int>("key");       // the top-left pixel, 00BBGGRR; -1: any
    QTest::addColumn<int>("maxColours");
    QTest::newRow("welcome radio") << "RADIO" << QSize(213, 256) << -1 << 256;
    QTest::newRow("hardware, aqua where transparent") << "MAIN" << QSize(309, 298) << int(plat::clAqua) << 16;
    QTest::newRow("folder and copy pages") << "DISKS" << QSize(195, 195) << -1 << 256;
    QTest::newRow("removal page") << "UNINSTALL" << QSize(139, 266) << -1 << 256;
    QTest::newRow("logo, white where transparent") << "LOGO" << QSize(124, 32) << int(plat::clWhite) << 256;
}

void TestSetupPictures::pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, key);
    QFETCH(int, maxColours);
    const Bitmap picture = LoadBitmap(name);
    QCOMPARE(QSize(picture.Width(), picture.Height()), size);
    if (key >= 0)
        QCOMPARE(picture.Pixel(0, 0), plat::TColor(key));
    // The set keeps each distinct pixel value once, so its size is the number of colours really
    // used, whatever palette the picture was made with.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            colours.insert(picture.Image().pixel(x, y));
    // The message prints the count found, which a bare comparison would not show.
    QVERIFY2(colours.size() <= maxColours, qPrintable(QString::number(colours.size())));
    QVERIFY(colours.size() >= 3); // a picture, not a plain field
}

void TestSetupPictures::icon()
{
    const QImage icon = art::SetupIconImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // The corner must be fully transparent and the middle fully opaque, which fails if the icon's
    // mask is lost or inverted.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
}

QTEST_GUILESS_MAIN(TestSetupPictures)
#include "tst_setup_pictures.moc"
