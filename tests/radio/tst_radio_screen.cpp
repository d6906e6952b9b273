// The radio program on a real X server with a window manager: what a user sees while it
// starts.
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "xserver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

// The start-up picture stands in the middle of the 1024 x 768 screen; the main window,
// 585 wide, also covers x 230 to the left of it.
const QRect kPictureMiddle(452, 334, 120, 100);
const QPoint kMainWindowOnly(230, 384);

double brightness(const QImage& image, const QRect& area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (area.width() * area.height() * 255.0);
}

} // namespace

class TestRadioScreen : public QObject
{
    Q_OBJECT
private slots:
    void startUpPictureIsSeenBeforeTheWindow();
};

void TestRadioScreen::startUpPictureIsSeenBeforeTheWindow()
{
    XServer screen;
    QVERIFY2(screen.start(), qPrintable(screen.errorString()));
    TestSandbox box;
    // The simulator in a process of its own: this one blocks while it takes screenshots.
    QProcess adapter;
    const QString port = box.root() + QStringLiteral("/com2");
    adapter.start(QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim"), {QStringLiteral("--quiet"), QStringLiteral("--link"), port});
    QVERIFY(adapter.waitForReadyRead(5000));
    box.setComPort(2, port);
    // A logo that loads, so that no message box comes between.
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
    QVERIFY(WriteFileBytes(box.inWindowsDir(QStringLiteral("radio.ini")), "[Basic]\r\nLogo=c:\\logo.bmp\r\n"));

    QProcess radio;
    radio.setProcessEnvironment(screen.environment());
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    radio.start(QStringLiteral(TUNORA_BIN_DIR "/radio"), {});
    QVERIFY(radio.waitForStarted());

    qint64 pictureSeenAt = -1;
    qint64 windowSeenAt = -1;
    while (windowSeenAt < 0 && sinceLaunch.elapsed() < 10000) {
        const QImage shot = screen.screenshot();
        QVERIFY(!shot.isNull());
        const qint64 at = sinceLaunch.elapsed();
        if (qGray(shot.pixel(kMainWindowOnly)) > 0)
            windowSeenAt = at;
        else if (pictureSeenAt < 0 && brightness(shot, kPictureMiddle) > 0.05)
            pictureSeenAt = at;
    }
    EndProcess(radio);
    EndProcess(adapter);
    QVERIFY2(windowSeenAt >= 0, "the main window never came");
    QVERIFY2(pictureSeenAt >= 0, qPrintable(QStringLiteral("black until the main window came at %1 ms").arg(windowSeenAt)));
    qInfo("start-up picture on the screen at %lld ms, the main window at %lld ms", pictureSeenAt, windowSeenAt);
}

QTEST_GUILESS_MAIN(TestRadioScreen)
#include "tst_radio_screen.moc"
