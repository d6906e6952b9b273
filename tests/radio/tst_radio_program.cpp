// The radio program itself: it starts against the adapter simulator, switches the
// receiver on, a second copy hands over to it and ends with exit code 0, and a signal
// closes it as its user would.
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "tools/adaptersim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

QString radioProgram()
{
    return QStringLiteral(TUNORA_BIN_DIR "/radio");
}

const QByteArray kPowerOn = QByteArray::fromHex("1D230123");
const QByteArray kPowerOff = QByteArray::fromHex("1D230223");

QByteArray tuneOf(int channel)
{
    return QByteArray::fromHex("1D230523") + QByteArray::number(channel);
}

// A drive C: with a logo that loads (so that no message box waits for an answer) and
// radio.ini holding ini.
void prepareDrive(TestSandbox& box, const QByteArray& ini)
{
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
    QVERIFY(WriteFileBytes(box.inWindowsDir(QStringLiteral("radio.ini")), "[Basic]\r\nLogo=c:\\LOGO.BMP\r\n" + ini));
}

} // namespace

class TestRadioProgram : public QObject
{
    Q_OBJECT
private slots:
    void startsAndASecondCopyHandsOver();
    void signalRunsTheCloseSequence_data();
    void signalRunsTheCloseSequence();
    void secondSignalEndsAtOnce();
    void settingsFileKeptByteForByte_data();
    void settingsFileKeptByteForByte();
};

void TestRadioProgram::startsAndASecondCopyHandsOver()
{
    TestSandbox box;
    AdapterSimulator adapter;
    QVERIFY2(adapter.isOpen(), qPrintable(adapter.errorString()));
    box.setComPort(2, adapter.slavePath());
    prepareDrive(box, "Init=450\r\n");

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(radioProgram(), {});
    QVERIFY(first.waitForStarted());
    const QByteArray expected = kPowerOn + tuneOf(450);
    QVERIFY2(WaitFor([&] { return adapter.received() == expected; }, 15000), adapter.received().toHex().constData());
    // The program has read its settings and written back the ones it normalises.
    QVERIFY(WaitFor([&] { return ReadFileBytes(box.inWindowsDir(QStringLiteral("radio.ini"))).contains("SampleRate=11025"); },
                    1000));

    QProcess second;
    second.start(radioProgram(), {});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(adapter.received(), expected); // the second copy never touched the port

    EndProcess(first);
}

void TestRadioProgram::signalRunsTheCloseSequence_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestRadioProgram::signalRunsTheCloseSequence()
{
    QFETCH(int, signal);
    TestSandbox box;
    AdapterSimulator adapter;
    QVERIFY2(adapter.isOpen(), qPrintable(adapter.errorString()));
    box.setComPort(2, adapter.slavePath());
    prepareDrive(box, "Init=450\r\nPageNO=4\r\nTurnOffRadioOnExit=1\r\n[Preset Channel]\r\nChannel31=100.60\r\n"
                      "Alias31=MORNING\r\n");
    const QString ini = box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WriteFileBytes(box.driveC() + QStringLiteral("/tolmar.~av"), "old take"));

    QProcess radio;
    radio.setProcessChannelMode(QProcess::ForwardedChannels);
    radio.start(radioProgram(), {});
    QVERIFY(radio.waitForStarted());
    QVERIFY(WaitFor([&] { return adapter.received() == kPowerOn + tuneOf(450); }, 15000));
    // Init is written at the close only: take it out to see that the close ran.
    QVERIFY(WaitFor([&] { return ReadFileBytes(ini).contains("SampleRate=11025"); }, 1000));
    QByteArray before = ReadFileBytes(ini);
    before.replace("Init=450\r\n", "");
    QVERIFY(WriteFileBytes(ini, before));

    ::kill(pid_t(radio.processId()), signal);
    // Not a blocking wait: the simulator answers from this process's event loop.
    QVERIFY2(WaitFor([&] { return radio.state() == QProcess::NotRunning; }, 10000), adapter.received().toHex().constData());
    QCOMPARE(radio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(radio.exitCode(), 0);
    const QByteArray after = ReadFileBytes(ini);
    for (const char* key : {"Init=450", "PageNO=4", "Channel31=100.60", "Alias31=MORNING", "Port=2"})
        QVERIFY2(after.contains(key), key);
    QVERIFY(WaitFor([&] { return adapter.received().endsWith(kPowerOff + kPowerOff); }, 1000));
    QVERIFY(!QFile::exists(box.driveC() + QStringLiteral("/tolmar.~av")));
}

void TestRadioProgram::secondSignalEndsAtOnce()
{
    TestSandbox box;
    AdapterSimulator adapter;
    box.setComPort(2, adapter.slavePath());
    prepareDrive(box, "Init=450\r\n");
    QProcess radio;
    radio.setProcessChannelMode(QProcess::ForwardedChannels);
    radio.start(radioProgram(), {});
    QVERIFY(radio.waitForStarted());
    QVERIFY(WaitFor([&] { return adapter.received() == kPowerOn + tuneOf(450); }, 15000));
    // Another program holds the settings folder's lock: every write of the close sequence
    // waits for it in vain, two seconds each.
    QProcess holder;
    holder.start(QStringLiteral("flock"), {box.windowsDir(), QStringLiteral("-c"), QStringLiteral("echo locked; sleep 8")});
    QVERIFY(holder.waitForReadyRead(5000));

    ::kill(pid_t(radio.processId()), SIGTERM);
    QTest::qWait(300);
    QCOMPARE(radio.state(), QProcess::Running);
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(radio.processId()), SIGTERM);
    QVERIFY(WaitFor([&] { return radio.state() == QProcess::NotRunning; }, 1000));
    QVERIFY(ending.elapsed() < 1000);
    QCOMPARE(radio.exitCode(), 128 + SIGTERM);
    QVERIFY(holder.waitForFinished(15000));
}

void TestRadioProgram::settingsFileKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << false;
    QTest::newRow("byte-order mark, CR LF") << QByteArray("\r\n") << true;
}

// The settings file of a user, with its own line ends, through a run of the program that
// ends as its user ends it: every setting read, nothing changed.
void TestRadioProgram::settingsFileKeptByteForByte()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, byteOrderMark);
    TestSandbox box;
    AdapterSimulator adapter;
    QVERIFY2(adapter.isOpen(), qPrintable(adapter.errorString()));
    box.setComPort(2, adapter.slavePath());
    QByteArray ini = ReadFileBytes(QStringLiteral(TUNORA_FIXTURES "/radio/settings.ini"));
    QVERIFY(ini.startsWith("[Basic]\n"));
    prepareDrive(box, {});
    ini.insert(8, "Logo=c:\\LOGO.BMP\n");
    // Without a wave input here the level meter's start would wait on a message box.
    ini.replace("VolumeIndicatorEnabled=1", "VolumeIndicatorEnabled=0");
    ini.replace("\n", lineEnd);
    if (byteOrderMark)
        ini.prepend("\xEF\xBB\xBF");
    const QString path = box.inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WriteFileBytes(path, ini));

    QProcess radio;
    radio.setProcessChannelMode(QProcess::ForwardedChannels);
    radio.start(radioProgram(), {});
    QVERIFY(radio.waitForStarted());
    QVERIFY2(WaitFor([&] { return adapter.received() == kPowerOn + tuneOf(492); }, 15000),
             adapter.received().toHex().constData());
    ::kill(pid_t(radio.processId()), SIGTERM);
    QVERIFY(WaitFor([&] { return radio.state() == QProcess::NotRunning; }, 10000));
    QCOMPARE(radio.exitCode(), 0);
    QCOMPARE(ReadFileBytes(path), ini);
}

QTEST_MAIN(TestRadioProgram)
#include "tst_radio_program.moc"
