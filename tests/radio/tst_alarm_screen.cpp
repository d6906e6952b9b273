// The radio program's alarm actions on a real X server with a window manager: what stands
// on top while a wake-up runs.
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "wmstate.h"
#include "xserver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QTest>
#include <QThread>

#include <optional>

namespace {

constexpr int kPollMs = 50;
// The banner's size: nothing else of the program is this big.
constexpr QSize kBannerSize(307, 91);
// The banner's colour, clLime.
constexpr QRgb kBannerColour = qRgb(0, 255, 0);

// One of the program's windows as the X server and the window manager see it.
struct Window
{
    QString id; // decimal, as xdotool gives it
    QRect geometry; // the client area on the screen
    bool dialog = false;
};

// The mapped windows of the process, each with its place and its kind.
QList<Window> windowsOf(const XServer& x, qint64 pid)
{
    QString ids;
    x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)},
              &ids);
    QList<Window> windows;
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString shell;
        if (!x.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}, &shell))
            continue;
        QMap<QString, int> values;
        for (const QString& line : shell.split(QLatin1Char('\n')))
            values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        windows.append({id, QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]), IsDialog(x, id)});
    }
    return windows;
}

std::optional<Window> find(const QList<Window>& windows, const std::function<bool(const Window&)>& wanted)
{
    for (const Window& window : windows)
        if (wanted(window))
            return window;
    return std::nullopt;
}

bool isBanner(const Window& window)
{
    return window.geometry.size() == kBannerSize && !window.dialog;
}

// Polls the process's windows until one is wanted; nothing after ms.
std::optional<Window> waitForWindow(const XServer& x, qint64 pid, const std::function<bool(const Window&)>& wanted,
                                    int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        if (auto window = find(windowsOf(x, pid), wanted))
            return window;
        QThread::msleep(kPollMs);
    } while (timer.elapsed() < ms);
    return std::nullopt;
}

bool waitUntilGone(const XServer& x, qint64 pid, const QString& id, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (find(windowsOf(x, pid), [&](const Window& w) { return w.id == id; })) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

int bannerPixelsIn(const QImage& shot, const QRect& area)
{
    int count = 0;
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (shot.pixel(x, y) & 0xFFFFFF) == (kBannerColour & 0xFFFFFF);
    return count;
}

bool clickAt(const XServer& x, const QString& window, const QPoint& at)
{
    return x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                      QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace

class TestAlarmScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wakeUpBoxStandsAboveTheBanner();
    void typedAlarmTimeGoesToTheClickedBoxes();

private:
    // One display for both: each test ends its program, and its windows with it.
    XServer screen;
};

void TestAlarmScreen::initTestCase()
{
    QVERIFY2(screen.start(), qPrintable(screen.errorString()));
}

void TestAlarmScreen::wakeUpBoxStandsAboveTheBanner()
{
    TestSandbox box; // every COM port missing: the wake-up finds no adapter
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));

    // The program's clock is set back by a time zone of seconds, so that it stands ten
    // seconds before the wake-up minute when it starts, whatever the time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int behindSeconds = (now.time().second() - 50 + 60) % 60;
    const QTime wakeUp = now.addSecs(10 - behindSeconds).time();
    QVERIFY(WriteFileBytes(box.inWindowsDir(QStringLiteral("radio.ini")),
                           QStringLiteral("[Basic]\r\nLogo=c:\\logo.bmp\r\nPort=2\r\nWakeUpEnabled=1\r\n"
                                          "[WakeUp]\r\nHour=%1\r\nMin=%2\r\nStartRecord=0\r\n")
                               .arg(wakeUp.hour())
                               .arg(wakeUp.minute())
                               .toLatin1()));
    QProcessEnvironment env = screen.environment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("RAD+00:00:%1").arg(behindSeconds, 2, 10, QLatin1Char('0')));

    QProcess radio;
    radio.setProcessEnvironment(env);
    radio.start(QStringLiteral(TUNORA_BIN_DIR "/radio"), {});
    QVERIFY(radio.waitForStarted());
    const qint64 pid = radio.processId();
    const auto isDialog = [](const Window& w) { return w.dialog; };

    // The start's own search finds nothing either; its box is answered first.
    const auto startBox = waitForWindow(screen, pid, isDialog, 10000);
    QVERIFY2(startBox, "no box at the start");
    const bool bannerAlready = bool(find(windowsOf(screen, pid), isBanner));
    if (!bannerAlready) {
        QVERIFY(screen.sendKeys(startBox->id, {QStringLiteral("Return")}));
        QVERIFY(waitUntilGone(screen, pid, startBox->id, 5000));
    }

    const auto banner = waitForWindow(screen, pid, isBanner, 75000);
    QVERIFY2(banner, "the wake-up never showed its banner");
    const auto wakeUpBox = waitForWindow(
        screen, pid, [&](const Window& w) { return w.dialog && (bannerAlready || w.id != startBox->id); }, 10000);
    QVERIFY2(wakeUpBox, "the wake-up showed no box");
    // The window manager places and stacks a window once it is mapped; a moment for that,
    // then where both stand.
    QThread::msleep(500);
    const QStringList order = StackingOrder(screen);
    const QList<Window> placed = windowsOf(screen, pid);
    const auto boxPlaced = find(placed, [&](const Window& w) { return w.id == wakeUpBox->id; });
    const auto bannerPlaced = find(placed, [&](const Window& w) { return w.id == banner->id; });
    // Until the box has painted itself its place on the screen still shows what was there
    // before; once it has, no pixel of the banner is left in it.
    int bannerPixels = -1;
    if (boxPlaced) {
        QElapsedTimer painting;
        painting.start();
        do {
            const QImage shot = screen.screenshot();
            bannerPixels = shot.isNull() ? -1 : bannerPixelsIn(shot, boxPlaced->geometry);
        } while (bannerPixels != 0 && painting.elapsed() < 5000);
    }

    QVERIFY(screen.sendKeys(wakeUpBox->id, {QStringLiteral("Return")}));
    const bool bannerWent = waitUntilGone(screen, pid, banner->id, 10000);
    EndProcess(radio);

    QVERIFY2(boxPlaced && bannerPlaced, "the box or the banner went before it was seen placed");
    QVERIFY(order.contains(banner->id));
    QVERIFY(order.contains(wakeUpBox->id));
    QVERIFY2(order.indexOf(wakeUpBox->id) > order.indexOf(banner->id),
             qPrintable(QStringLiteral("stacking %1: the box %2 below the banner %3")
                            .arg(order.join(QLatin1Char(' ')), wakeUpBox->id, banner->id)));
    // Both stand in the middle of the screen: the banner would hide part of the box.
    QVERIFY(boxPlaced->geometry.intersects(bannerPlaced->geometry));
    QCOMPARE(bannerPixels, 0);
    QVERIFY2(bannerWent, "the banner stayed after the box was answered");
}

void TestAlarmScreen::typedAlarmTimeGoesToTheClickedBoxes()
{
    TestSandbox box;
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
    // Hour 24 never fires; the dialog shows it as 00.
    const QString ini = box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WriteFileBytes(ini, "[Basic]\r\nLogo=c:\\logo.bmp\r\nPort=2\r\nSleepEnabled=1\r\n"
                                "[TimeZone]\r\nFormat24=1\r\n[Sleep]\r\nHour=24\r\nMin=45\r\n"));

    QProcess radio;
    radio.setProcessEnvironment(screen.environment());
    radio.start(QStringLiteral(TUNORA_BIN_DIR "/radio"), {});
    QVERIFY(radio.waitForStarted());
    const qint64 pid = radio.processId();
    const auto startBox = waitForWindow(screen, pid, [](const Window& w) { return w.dialog; }, 10000);
    QVERIFY2(startBox, "no box at the start");
    QVERIFY(screen.sendKeys(startBox->id, {QStringLiteral("Return")}));
    const auto main = waitForWindow(
        screen, pid, [](const Window& w) { return !w.dialog && w.geometry.width() == 585; }, 10000);
    QVERIFY2(main, "no main window");
    // The Sleep button at (360, 99), 58 x 24, below the menu bar. Clicks go where the
    // window stands once the window manager has placed and activated it.
    const QString activate = QStringLiteral("windowactivate");
    const QString sync = QStringLiteral("--sync");
    QVERIFY(screen.xdotool({activate, sync, main->id}));
    const int menuBar = main->geometry.height() - 237;
    QVERIFY(clickAt(screen, main->id, QPoint(360 + 29, menuBar + 99 + 12)));
    const QString dialog = screen.waitForWindow(QStringLiteral("^Set Sleep Time$"));
    QVERIFY2(!dialog.isEmpty(), "no alarm dialog");
    QVERIFY(screen.xdotool({activate, sync, dialog}));

    // Hour box at (24, 30), minute box at (100, 30), each 34 x 24; OK at (246, 12), 77 x 27.
    QVERIFY(clickAt(screen, dialog, QPoint(24 + 17, 30 + 12)));
    QVERIFY(screen.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("08")}));
    QVERIFY(clickAt(screen, dialog, QPoint(100 + 17, 30 + 12)));
    QVERIFY(screen.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("00")}));
    QVERIFY(clickAt(screen, dialog, QPoint(246 + 38, 12 + 13)));
    const bool saved = WaitFor([&] { return ReadFileBytes(ini).contains("Hour=8\r\nMin=0\r\n"); }, 5000);
    const QByteArray written = ReadFileBytes(ini);
    EndProcess(radio);
    QVERIFY2(saved, written.constData());
}

QTEST_GUILESS_MAIN(TestAlarmScreen)
#include "tst_alarm_screen.moc"
