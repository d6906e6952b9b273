// The radio program's windows on a real X server with a window manager: the main window,
// its boxes and every dialog keep their size, belong to the main window, and their close
// boxes close them.
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "wmstate.h"
#include "xserver.h"

#include <QPoint>
#include <QProcess>
#include <QTest>

namespace {

// The main window's menu bar stands above its 585 x 237 client area.
constexpr int kMenuBarHeight = 20;

// What the window manager offers for a window of fixed size: no maximising, no resizing.
bool offersNoNewSize(const XServer& x, const QString& window)
{
    const QStringList actions = AllowedActions(x, window);
    return actions.contains(QLatin1String("MOVE")) && !actions.contains(QLatin1String("RESIZE"))
        && !actions.contains(QLatin1String("MAXIMIZE_HORZ")) && !actions.contains(QLatin1String("MAXIMIZE_VERT"));
}

} // namespace

class TestRadioWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dialogs_data();
    void dialogs();

private:
    XServer mX;
    std::unique_ptr<TestSandbox> mBox;
    QProcess mAdapter;
    QProcess mRadio;
    QString mMain;
};

// One radio for all rows: the first start's logo box, then the main window with the
// receiver on.
void TestRadioWindows::initTestCase()
{
    QVERIFY2(mX.start(), qPrintable(mX.errorString()));
    mBox = std::make_unique<TestSandbox>();
    const QString port = mBox->root() + QStringLiteral("/com2");
    mAdapter.start(QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim"),
                   {QStringLiteral("--quiet"), QStringLiteral("--link"), port});
    QVERIFY(mAdapter.waitForReadyRead(5000));
    mBox->setComPort(2, port);
    QVERIFY(WriteFileBytes(mBox->inWindowsDir(QStringLiteral("radio.ini")), "[Basic]\r\nPort=2\r\nSleepEnabled=1\r\n"));
    QProcessEnvironment env = mX.environment();
    env.insert(QStringLiteral("TUNORA_PCM"), QStringLiteral("tunora_no_such_device"));
    mRadio.setProcessEnvironment(env);
    mRadio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mRadio.setStandardOutputFile(QProcess::nullDevice());
    mRadio.start(QStringLiteral(TUNORA_BIN_DIR "/radio"), {});
    QVERIFY(mRadio.waitForStarted());

    // Before the main window takes its title from the string table.
    const QString logoBox = mX.waitForWindow(QStringLiteral("^Tunora$"));
    QVERIFY(!logoBox.isEmpty());
    QVERIFY2(offersNoNewSize(mX, logoBox), qPrintable(AllowedActions(mX, logoBox).join(' ')));
    QVERIFY(mX.sendKeys(logoBox, {QStringLiteral("Return")}));
    mMain = mX.waitForWindow(QStringLiteral("^FM Radio$"));
    QVERIFY(!mMain.isEmpty());
    QVERIFY2(offersNoNewSize(mX, mMain), qPrintable(AllowedActions(mX, mMain).join(' ')));
    QVERIFY(AllowedActions(mX, mMain).contains(QLatin1String("MINIMIZE")));
    QCOMPARE(MotifFunctions(mX, mMain) & (kMotifAll | kMotifMinimize | kMotifMaximize | kMotifClose),
             unsigned(kMotifMinimize | kMotifClose));
}

void TestRadioWindows::cleanupTestCase()
{
    EndProcess(mRadio);
    EndProcess(mAdapter);
}

void TestRadioWindows::dialogs_data()
{
    QTest::addColumn<QStringList>("keys"); // on the main window; none: a click at point
    QTest::addColumn<QPoint>("point");     // in the main window's client area
    QTest::addColumn<QString>("title");
    QTest::addColumn<unsigned>("buttons"); // the title-bar functions of its Motif hints

    const unsigned none = 0;

    const QStringList click;
    QTest::newRow("about box") << QStringList{QStringLiteral("alt+h"), QStringLiteral("a")} << QPoint()
                               << "^About FM Radio$" << unsigned(kMotifClose);
    QTest::newRow("wave format") << QStringList{QStringLiteral("alt+o"), QStringLiteral("r")} << QPoint()
                                 << "^Choose Wave Format$" << unsigned(kMotifMinimize);
    QTest::newRow("mixer lines") << QStringList{QStringLiteral("alt+o"), QStringLiteral("v")} << QPoint()
                                 << "^Volume Controllers Setting$" << none;
    QTest::newRow("store") << click << QPoint(327, 111) << "^Store Preset Frequency and Station Name$" << none;
    QTest::newRow("edit") << click << QPoint(327, 135) << "^Edit Preset Frequency and Station Name$" << none;
    QTest::newRow("sleep time") << click << QPoint(389, 111) << "^Set Sleep Time$" << none;
}

void TestRadioWindows::dialogs()
{
    QFETCH(QStringList, keys);
    QFETCH(QPoint, point);
    QFETCH(QString, title);
    QFETCH(unsigned, buttons);
    if (keys.isEmpty()) {
        QVERIFY(mX.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mMain}));
        QVERIFY(mX.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mMain,
                            QString::number(point.x()), QString::number(point.y() + kMenuBarHeight),
                            QStringLiteral("click"), QStringLiteral("1")}));
    } else {
        QVERIFY(mX.sendKeys(mMain, keys));
    }
    const QString dialog = mX.waitForWindow(title);
    QVERIFY(!dialog.isEmpty());
    QVERIFY2(offersNoNewSize(mX, dialog), qPrintable(AllowedActions(mX, dialog).join(' ')));
    QVERIFY(WaitFor([&] { return TransientFor(mX, dialog) == mMain; }, 2000));
    const unsigned titleBar = kMotifMinimize | kMotifMaximize | kMotifClose;
    QCOMPARE(MotifFunctions(mX, dialog) & (titleBar | kMotifAll), buttons);
    // Its close box does what Escape or Cancel does.
    QVERIFY(mX.sendKeys(dialog, {QStringLiteral("alt+F4")}));
    QVERIFY(WaitFor([&] { return !IsViewable(mX, dialog); }, 3000));
    QVERIFY(IsViewable(mX, mMain));
    QCOMPARE(mRadio.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestRadioWindows)
#include "tst_radio_windows.moc"
