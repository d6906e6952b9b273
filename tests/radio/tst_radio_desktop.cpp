// The radio program on a real X server with a window manager, ended and handled as on a
// desktop: a shutdown while a box waits for its user, and the miniature window's drag,
// double click and close.
#include "alsatestconfig.h"
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "xserver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

// The main window's caption comes from its string table; boxes carry the application's
// title, which follows it once the window has its texts.
const QString kMainTitle = QStringLiteral("^FM Radio$");
const QString kBoxTitle = QStringLiteral("^(Tunora|FM Radio)$");
constexpr int kMainWidth = 585;
constexpr QSize kStripSize(152, 37);
// Where the tests put the strip, and a point on its body (not on a button) from there.
constexpr QPoint kStripStart(300, 200);
constexpr QPoint kOnBody(40, 20);
constexpr QPoint kDrag(40, 40);
// A drag goes in steps, as a hand's. The window manager takes the move on from where the
// pointer stands when it has gone past the drag distance, the strip having followed it
// until then: the strip may lag the pointer by that one step.
constexpr int kDragSteps = 10;
constexpr QPoint kDragStep = kDrag / kDragSteps;
// A shutdown gives a program a few seconds; the close sequence needs far less.
constexpr int kEndMs = 2000;

// The recorder's buttons in the main window's client area: its media player stands at
// 125, 200, 141 x 20, with Play, Stop, Next, Prev and Record side by side.
constexpr QPoint kStopButton(167, 210);
constexpr QPoint kRecordButton(251, 210);
constexpr int kClientHeight = 237; // below the menu bar

const QByteArray kLogo = "[Basic]\r\nLogo=c:\\logo.bmp\r\n";
const QByteArray kStripAt = "[SmallForm]\r\nX=300\r\nY=200\r\n";

QString radioProgram()
{
    return QStringLiteral(TUNORA_BIN_DIR "/radio");
}

void saveLogo(const TestSandbox& box)
{
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
}

bool waitForEnd(QProcess& process, int ms)
{
    return WaitFor([&] { return process.state() == QProcess::NotRunning; }, ms);
}

bool followedTheDrag(const QRect& dragged)
{
    const QPoint moved = dragged.topLeft() - kStripStart;
    return moved.x() <= kDrag.x() && moved.x() >= kDrag.x() - kDragStep.x() && moved.y() <= kDrag.y()
           && moved.y() >= kDrag.y() - kDragStep.y();
}

// A program that a failed check left running goes at the end of the test.
struct EndsWithTheTest
{
    QProcess& process;
    ~EndsWithTheTest()
    {
        if (process.state() != QProcess::NotRunning)
            EndProcess(process);
    }
};

} // namespace

class TestRadioDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void terminationEndsTheBoxAndCloses_data();
    void terminationEndsTheBoxAndCloses();
    void declinedSaveQuestionAsksAgainAtTheNextRequest();
    void terminationWhileTheStripStandsInRecordsItsPlace();
    void doubleClickOnTheStripBringsTheMainWindowBack_data();
    void doubleClickOnTheStripBringsTheMainWindowBack();
    void firstDragAfterAMiniatureStartFollowsThePointer();

private:
    // Starts the radio in box's drive with arguments, the simulated adapter on COM2 unless
    // told otherwise.
    void start(QProcess& radio, TestSandbox& box, const QStringList& arguments, bool adapter = true,
               const QProcessEnvironment& extra = {});
    QRect geometry(const QString& window) const;
    // The first visible window that matches pattern and fits test (by its geometry).
    QString waitForWindow(const QString& pattern, const std::function<bool(const QRect&)>& test, int ms) const;
    // The miniature window once it is shown, by its size.
    QString waitForStrip(int ms = 10000) const;
    // A message box, told from the main window of the same name by its width.
    QString waitForBox(int ms = 10000) const;
    // Presses on the strip's body, drags the pointer by kDrag in kDragSteps and lets go;
    // returns where the strip then stands.
    QRect dragStrip(const QString& strip) const;
    void terminateAndExpectClose(QProcess& radio);
    bool clickInMainWindow(const QString& window, QPoint client) const;

    // Recordings capture the bytes of a file, without a sound card.
    AlsaTestConfig mAlsa;
    XServer mScreen;
    QTemporaryDir mAdapterDir;
    QProcess mAdapter;
};

void TestRadioDesktop::initTestCase()
{
    QVERIFY2(mScreen.start(), qPrintable(mScreen.errorString()));
    // In a process of its own: this one blocks while xdotool runs.
    mAdapter.start(QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim"),
                   {QStringLiteral("--quiet"), QStringLiteral("--link"), mAdapterDir.filePath(QStringLiteral("com2"))});
    QVERIFY(mAdapter.waitForReadyRead(5000));
}

void TestRadioDesktop::cleanupTestCase()
{
    EndProcess(mAdapter);
    mScreen.stop();
}

void TestRadioDesktop::start(QProcess& radio, TestSandbox& box, const QStringList& arguments, bool adapter,
                             const QProcessEnvironment& extra)
{
    if (adapter)
        box.setComPort(2, mAdapterDir.filePath(QStringLiteral("com2")));
    QProcessEnvironment env = mScreen.environment(); // after the sandbox has set its variables
    for (const QString& name : extra.keys())
        env.insert(name, extra.value(name));
    radio.setProcessEnvironment(env);
    radio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    radio.setStandardOutputFile(QProcess::nullDevice());
    radio.start(radioProgram(), arguments);
    QVERIFY(radio.waitForStarted());
}

QRect TestRadioDesktop::geometry(const QString& window) const
{
    QString shell;
    if (!mScreen.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &shell))
        return {};
    QMap<QString, int> values;
    for (const QString& line : shell.split(QLatin1Char('\n')))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

QString TestRadioDesktop::waitForWindow(const QString& pattern, const std::function<bool(const QRect&)>& test,
                                        int ms) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        QString found;
        mScreen.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern},
                        &found);
        for (const QString& window : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (test(geometry(window)))
                return window;
        QThread::msleep(50);
    } while (timer.elapsed() < ms);
    return {};
}

QString TestRadioDesktop::waitForStrip(int ms) const
{
    return waitForWindow(QStringLiteral(".*"), [](const QRect& r) { return r.size() == kStripSize; }, ms);
}

QString TestRadioDesktop::waitForBox(int ms) const
{
    return waitForWindow(kBoxTitle, [](const QRect& r) { return r.isValid() && r.width() != kMainWidth; }, ms);
}

QRect TestRadioDesktop::dragStrip(const QString& strip) const
{
    const QPoint from = geometry(strip).topLeft() + kOnBody;
    auto pointerTo = [this](QPoint at) {
        return mScreen.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    if (!pointerTo(from) || !mScreen.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}))
        return {};
    for (int step = 1; step <= kDragSteps; ++step) {
        pointerTo(from + kDragStep * step);
        QThread::msleep(20);
    }
    mScreen.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    // The window manager moves the strip as the pointer goes; its last move may still be
    // on the way.
    QRect last;
    QElapsedTimer settled;
    settled.start();
    for (QRect now = geometry(strip); settled.elapsed() < 300; now = geometry(strip)) {
        if (now != last)
            settled.restart();
        last = now;
        QThread::msleep(30);
    }
    return last;
}

void TestRadioDesktop::terminateAndExpectClose(QProcess& radio)
{
    ::kill(pid_t(radio.processId()), SIGTERM);
    QVERIFY2(waitForEnd(radio, kEndMs), "the program did not end");
    QCOMPARE(radio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(radio.exitCode(), 0);
}

bool TestRadioDesktop::clickInMainWindow(const QString& window, QPoint client) const
{
    const QPoint at = client + QPoint(0, geometry(window).height() - kClientHeight);
    return mScreen.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void TestRadioDesktop::terminationEndsTheBoxAndCloses_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no radio.ini, the first start
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<QString>("pcm");
    QTest::newRow("logo box at the first start") << QByteArray() << true << QString();
    QTest::newRow("no-adapter box") << kLogo << false << QString();
    QTest::newRow("no-meter box") << kLogo + "VolumeIndicatorEnabled=1\r\n" << true
                                  << QStringLiteral("tunora_no_such_device");
}

void TestRadioDesktop::terminationEndsTheBoxAndCloses()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, adapter);
    QFETCH(QString, pcm);
    TestSandbox box;
    saveLogo(box);
    const QString iniPath = box.inWindowsDir(QStringLiteral("radio.ini"));
    if (!ini.isNull())
        QVERIFY(WriteFileBytes(iniPath, ini));
    QProcessEnvironment extra;
    if (!pcm.isEmpty())
        extra.insert(QStringLiteral("TUNORA_PCM"), pcm);
    QProcess radio;
    const EndsWithTheTest ending{radio};
    start(radio, box, {}, adapter, extra);
    QVERIFY2(!waitForBox().isEmpty(), "no box came");

    terminateAndExpectClose(radio);
    const QByteArray after = ReadFileBytes(iniPath);
    QVERIFY2(after.contains("[Basic]") && after.contains("\nPort="), after.constData());
}

void TestRadioDesktop::declinedSaveQuestionAsksAgainAtTheNextRequest()
{
    TestSandbox box;
    saveLogo(box);
    const QString iniPath = box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WriteFileBytes(iniPath, kLogo + "Init=450\r\n"));
    QProcess radio;
    const EndsWithTheTest ending{radio};
    start(radio, box, {});
    const QString main = mScreen.waitForWindow(kMainTitle);
    QVERIFY(!main.isEmpty());
    // Init is written by the close only: taken out, it shows whether the close ran.
    QByteArray settings = ReadFileBytes(iniPath);
    QVERIFY(settings.contains("Init=450"));
    settings.replace("Init=450", "");
    QVERIFY(WriteFileBytes(iniPath, settings));
    // A recording that is not saved: the close asks whether to save it.
    QVERIFY(clickInMainWindow(main, kRecordButton));
    QThread::msleep(1000);
    QVERIFY(clickInMainWindow(main, kStopButton));
    QThread::msleep(300);

    ::kill(pid_t(radio.processId()), SIGTERM);
    const QString question = waitForBox();
    QVERIFY2(!question.isEmpty(), "the close did not ask");
    QVERIFY(mScreen.sendKeys(question, {QStringLiteral("Escape")}));
    QVERIFY(WaitFor([&] { return waitForBox(0).isEmpty(); }, kEndMs));
    QCOMPARE(radio.state(), QProcess::Running);
    QVERIFY(!ReadFileBytes(iniPath).contains("Init="));

    // Over with the Cancel: the next request runs the close again, which asks again.
    ::kill(pid_t(radio.processId()), SIGTERM);
    const QString again = waitForBox();
    QVERIFY2(!again.isEmpty(), "the second request did not ask");
    QCOMPARE(radio.state(), QProcess::Running);
    QVERIFY(mScreen.sendKeys(again, {QStringLiteral("alt+n")}));
    QVERIFY2(waitForEnd(radio, kEndMs), "the program did not end");
    QCOMPARE(radio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(radio.exitCode(), 0);
    QVERIFY(ReadFileBytes(iniPath).contains("Init=450"));
}

void TestRadioDesktop::terminationWhileTheStripStandsInRecordsItsPlace()
{
    TestSandbox box;
    saveLogo(box);
    const QString iniPath = box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WriteFileBytes(iniPath, kLogo + kStripAt));
    QProcess radio;
    const EndsWithTheTest ending{radio};
    start(radio, box, {});
    const QString main = mScreen.waitForWindow(kMainTitle);
    QVERIFY(!main.isEmpty());
    QVERIFY(mScreen.xdotool({QStringLiteral("windowminimize"), main}));
    const QString strip = waitForStrip();
    QVERIFY2(!strip.isEmpty(), "the miniature window did not come");
    QCOMPARE(geometry(strip).topLeft(), kStripStart);
    const QRect dragged = dragStrip(strip);
    QVERIFY2(followedTheDrag(dragged),
             qPrintable(QStringLiteral("the strip went to %1, %2").arg(dragged.x()).arg(dragged.y())));

    terminateAndExpectClose(radio);
    const QByteArray after = ReadFileBytes(iniPath);
    const QByteArray place = "[SmallForm]\r\nX=" + QByteArray::number(dragged.x()) + "\r\nY="
                             + QByteArray::number(dragged.y()) + "\r\n";
    QVERIFY2(after.contains(place), after.constData());
}

void TestRadioDesktop::doubleClickOnTheStripBringsTheMainWindowBack_data()
{
    QTest::addColumn<bool>("miniatureStart");
    QTest::newRow("after minimising") << false;
    QTest::newRow("after a miniature start") << true;
}

void TestRadioDesktop::doubleClickOnTheStripBringsTheMainWindowBack()
{
    QFETCH(bool, miniatureStart);
    TestSandbox box;
    saveLogo(box);
    const QString iniPath = box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WriteFileBytes(iniPath, kLogo + kStripAt));
    QProcess radio;
    const EndsWithTheTest ending{radio};
    start(radio, box, miniatureStart ? QStringList{QStringLiteral("/u")} : QStringList{});
    if (!miniatureStart) {
        const QString main = mScreen.waitForWindow(kMainTitle);
        QVERIFY(!main.isEmpty());
        QVERIFY(mScreen.xdotool({QStringLiteral("windowminimize"), main}));
    }
    const QString strip = waitForStrip();
    QVERIFY2(!strip.isEmpty(), "the miniature window did not come");
    const QPoint body = geometry(strip).topLeft() + kOnBody;
    QVERIFY(mScreen.xdotool({QStringLiteral("mousemove"), QString::number(body.x()), QString::number(body.y()),
                             QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    QVERIFY2(!mScreen.waitForWindow(kMainTitle, 3000).isEmpty(), "the main window did not come back");
    QVERIFY(geometry(strip).isEmpty() || waitForStrip(200).isEmpty());
    terminateAndExpectClose(radio);
    // The double click moved nothing, and its end of the showing recorded the place.
    QVERIFY(ReadFileBytes(iniPath).contains("[SmallForm]\r\nX=300\r\nY=200\r\n"));
}

void TestRadioDesktop::firstDragAfterAMiniatureStartFollowsThePointer()
{
    // The fault came in about a third of the starts: this many make a miss unlikely.
    constexpr int kStarts = 8;
    for (int run = 1; run <= kStarts; ++run) {
        TestSandbox box;
        saveLogo(box);
        QVERIFY(WriteFileBytes(box.inWindowsDir(QStringLiteral("radio.ini")), kLogo + kStripAt));
        QProcess radio;
        const EndsWithTheTest ending{radio};
        start(radio, box, {QStringLiteral("/u")});
        const QString strip = waitForStrip();
        QVERIFY2(!strip.isEmpty(), "the miniature window did not come");
        const QRect dragged = dragStrip(strip);
        QVERIFY2(followedTheDrag(dragged),
                 qPrintable(QStringLiteral("start %1: the strip went to %2, %3").arg(run).arg(dragged.x()).arg(dragged.y())));
        terminateAndExpectClose(radio);
    }
}

QTEST_GUILESS_MAIN(TestRadioDesktop)
#include "tst_radio_desktop.moc"
