// The radio program on a real X server with a window manager, driven from the keyboard as
// a desktop user drives it: Return presses the focused push button, in the preset dialogs
// and on the main window.
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "xserver.h"

#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

const QString kMainWindow = QStringLiteral("^FM Radio$");
const QString kStoreDialog = QStringLiteral("^Store Preset Frequency and Station Name$");
const QString kEditDialog = QStringLiteral("^Edit Preset Frequency and Station Name$");

// Centres of the main window's buttons in its client area below the menu bar, which is
// 237 pixels high.
constexpr int kClientHeight = 237;
const QPoint kStoreButton(327, 111);
const QPoint kEditButton(327, 135);

// The program with its adapter on COM2, on a drive whose radio.ini holds preset 31 on
// page 4, and nothing that would put a box in the way at the start.
class RadioOnDesktop
{
public:
    bool start()
    {
        if (!mScreen.start()) {
            mError = mScreen.errorString();
            return false;
        }
        const QString port = mBox.root() + QStringLiteral("/com2");
        mAdapter.start(QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim"),
                       {QStringLiteral("--quiet"), QStringLiteral("--link"), port});
        if (!mAdapter.waitForReadyRead(5000)) {
            mError = QStringLiteral("the adapter simulator did not start");
            return false;
        }
        mBox.setComPort(2, port);
        QImage logo(124, 29, QImage::Format_RGB32);
        logo.fill(Qt::yellow);
        if (!logo.save(mBox.driveC() + QStringLiteral("/logo.bmp"), "BMP")
            || !WriteFileBytes(iniPath(), "[Basic]\r\nLogo=c:\\logo.bmp\r\nVolumeIndicatorEnabled=0\r\nShowLEDWarning=0\r\n"
                                          "PageNO=4\r\nInit=300\r\n[Preset Channel]\r\nChannel31=95.00\r\nAlias31=OLD\r\n")) {
            mError = QStringLiteral("drive C: could not be prepared");
            return false;
        }
        mRadio.setProcessEnvironment(mScreen.environment());
        mRadio.start(QStringLiteral(TUNORA_BIN_DIR "/radio"), {});
        mMainWindow = mScreen.waitForWindow(kMainWindow);
        if (mMainWindow.isEmpty()) {
            mError = QStringLiteral("the main window never came");
            return false;
        }
        return true;
    }
    ~RadioOnDesktop()
    {
        EndProcess(mRadio);
        EndProcess(mAdapter);
    }

    QString errorString() const { return mError; }
    const XServer& screen() const { return mScreen; }
    const QString& mainWindow() const { return mMainWindow; }
    QString iniPath() const { return mBox.inWindowsDir(QStringLiteral("radio.ini")); }

    // Clicks the main window's control whose centre is at point of the client area.
    bool click(const QPoint& point) const
    {
        QString shell;
        if (!mScreen.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), mMainWindow}, &shell))
            return false;
        const int height = shell.section(QStringLiteral("HEIGHT="), 1).section(QLatin1Char('\n'), 0, 0).toInt();
        const int menuBar = height - kClientHeight;
        return mScreen.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mMainWindow})
            && mScreen.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mMainWindow,
                                QString::number(point.x()), QString::number(menuBar + point.y())})
            && mScreen.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }

    bool windowGone(const QString& pattern) const
    {
        return WaitFor([&] { return mScreen.waitForWindow(pattern, 0).isEmpty(); }, 5000);
    }

private:
    XServer mScreen;
    TestSandbox mBox;
    QProcess mAdapter;
    QProcess mRadio;
    QString mMainWindow;
    QString mError;
};

QStringList tabs(int n)
{
    return QStringList(n, QStringLiteral("Tab"));
}

} // namespace

class TestRadioKeys : public QObject
{
    Q_OBJECT
private slots:
    void tabToCancelAndReturnKeepsThePresets_data();
    void tabToCancelAndReturnKeepsThePresets();
};

void TestRadioKeys::tabToCancelAndReturnKeepsThePresets_data()
{
    QTest::addColumn<QPoint>("button");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("keys"); // from the dialog's first field to Cancel
    // The store dialog opens in its slot box: the name field, then OK and Cancel.
    const QStringList selectAll{"Home", "shift+End"};
    QTest::newRow("store") << kStoreButton << kStoreDialog
                           << QStringList{"Tab"} + selectAll + QStringList{"x", "c", "a", "n", "Tab", "Tab"};
    // The edit dialog opens in the first frequency: 19 more fields, then OK and Cancel.
    QTest::newRow("edit") << kEditButton << kEditDialog << selectAll + QStringList{"9", "9"} + tabs(21);
}

// After Cancel the focus is back on the button that opened the dialog, and Return there
// opens it again.
void TestRadioKeys::tabToCancelAndReturnKeepsThePresets()
{
    QFETCH(QPoint, button);
    QFETCH(QString, dialog);
    QFETCH(QStringList, keys);
    RadioOnDesktop radio;
    QVERIFY2(radio.start(), qPrintable(radio.errorString()));
    const QByteArray before = ReadFileBytes(radio.iniPath());
    QVERIFY(before.contains("Alias31=OLD"));

    QVERIFY(radio.click(button));
    QVERIFY(radio.screen().sendKeysWhenShown(dialog, keys + QStringList{"Return"}));
    QVERIFY(radio.windowGone(dialog));
    QCOMPARE(ReadFileBytes(radio.iniPath()), before);

    QVERIFY(radio.screen().sendKeys(radio.mainWindow(), {QStringLiteral("Return")}));
    QVERIFY(radio.screen().sendKeysWhenShown(dialog, {QStringLiteral("Escape")}));
    QVERIFY(radio.windowGone(dialog));
    QCOMPARE(ReadFileBytes(radio.iniPath()), before);
}

QTEST_GUILESS_MAIN(TestRadioKeys)
#include "tst_radio_keys.moc"
