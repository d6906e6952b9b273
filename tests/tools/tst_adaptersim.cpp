#include "devices/radiocom.h"

#include "sandbox.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The simulator program as scripts/run starts it, driven by the real component.
class TestAdapterSim : public QObject
{
    Q_OBJECT
private slots:
    void answersAsConfigured();
    void faults_data();
    void faults();
    void refusesBadOptions_data();
    void refusesBadOptions();
};

namespace {

QString program()
{
    return QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim");
}

// The slave path the program prints first, empty when it printed none.
QString startedPath(QProcess& sim)
{
    if (!sim.waitForStarted() || !sim.waitForReadyRead(5000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

} // namespace

void TestAdapterSim::answersAsConfigured()
{
    TestSandbox sandbox;
    const QString link = sandbox.root() + QStringLiteral("/adapter");
    QProcess sim;
    sim.start(program(), {"--stereo", "100.6,104.4", "--mono", "93.2", "--link", link, "--quiet"});
    const QString path = startedPath(sim);
    QVERIFY(path.startsWith(QLatin1String("/dev/pts/")));
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);

    sandbox.setComPort(1, link);
    TVarnelRadio radio;
    radio.SetPort(1);
    QVERIFY2(radio.OpenPort(), qPrintable(radio.TakeLastError()));
    radio.SetPower(true);
    radio.SetFreq(104.4f);
    QCOMPARE(radio.Lock(), LOCK_MODE);
    QCOMPARE(radio.LastStereo(), STEREO_MODE);
    radio.SetFreq(93.2f);
    QCOMPARE(radio.Lock(), LOCK_MODE);
    QCOMPARE(radio.LastStereo(), MONO_MODE);
    radio.SetFreq(95.0f);
    QCOMPARE(radio.Lock(), UNLOCK_MODE);
    QCOMPARE(radio.GetStereo(), MONO_MODE);
    // A listed station is heard over a few channels; the scan ends on its own.
    radio.SetFreq(99.9f);
    radio.Scan(true);
    QCOMPARE(radio.Freq(), 100.6f);
    radio.ClosePort();

    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

Q_DECLARE_METATYPE(TRadioMode)

void TestAdapterSim::faults_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TRadioMode>("lock");   // after tuning a stereo station
    QTest::addColumn<TRadioMode>("stereo"); // of that tune
    QTest::addColumn<TRadioMode>("query");  // a status query right after
    QTest::addColumn<bool>("failing");      // later sends fail
    QTest::newRow("none") << QStringList{} << LOCK_MODE << STEREO_MODE << STEREO_MODE << false;
    QTest::newRow("silent") << QStringList{"--silent"} << NONE << NONE << NONE << false;
    // Three bytes: no group is whole, so the tune goes out twice, six bytes wait.
    QTest::newRow("partial") << QStringList{"--partial", "3"} << NONE << NONE << NONE << false;
    // The second group lacks its last byte (sum 44); the query finds its own three bytes
    // (1D 23 04) long before the late ones come.
    QTest::newRow("late") << QStringList{"--late", "1,2000"} << LOCK_MODE << NONE << NONE << false;
    // 00 1D 23 06 | 23 1D 23 04: the lock group is shifted away, the stereo one is not.
    // The 23 left over is dropped before each exchange, so the second send reads the same
    // and the query 00 1D 23 04: no group.
    QTest::newRow("garbage") << QStringList{"--garbage", "00"} << NONE << STEREO_MODE << NONE << false;
    // Power on and the tune are answered; the query finds the line dead.
    QTest::newRow("hang-up") << QStringList{"--hang-up-after", "2"} << LOCK_MODE << STEREO_MODE
                             << NONE << true;
}

void TestAdapterSim::faults()
{
    QFETCH(QStringList, arguments);
    QFETCH(TRadioMode, lock);
    QFETCH(TRadioMode, stereo);
    QFETCH(TRadioMode, query);
    QFETCH(bool, failing);
    TestSandbox sandbox;
    QProcess sim;
    sim.start(program(), QStringList{"--stereo", "100.6"} + arguments);
    const QString path = startedPath(sim);
    QVERIFY(!path.isEmpty());
    sandbox.setComPort(1, path);
    TVarnelRadio radio;
    radio.SetPort(1);
    int errors = 0;
    radio.OnError = [&](QObject*, uint16_t code, const QString&) { errors += code != 0; };
    QVERIFY2(radio.OpenPort(), qPrintable(radio.TakeLastError()));
    radio.SetPower(true);
    radio.SetFreq(100.6f);
    QCOMPARE(radio.Lock(), lock);
    QCOMPARE(radio.LastStereo(), stereo);
    QCOMPARE(errors, 0);
    QCOMPARE(radio.GetStereo(), query);
    // The program hangs up once it has read the query, however long that takes it.
    if (failing)
        QTRY_VERIFY_WITH_TIMEOUT((radio.SetPower(false), errors > 0), 5000);
    else
        radio.SetPower(false);
    QCOMPARE(errors > 0, failing);
    radio.ClosePort();

    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
    // Every byte received is shown with its time: here the tune of channel 492.
    QVERIFY(QString::fromLocal8Bit(sim.readAllStandardError())
                .contains(QRegularExpression(QStringLiteral("\\d+ ms  < 1D 23 05 23 34 39 32\\n"))));
}

void TestAdapterSim::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("not a number") << QStringList{"--stereo", "abc"};
    QTest::newRow("outside the band") << QStringList{"--mono", "120.5"};
    QTest::newRow("negative delay") << QStringList{"--delay", "-3"};
    QTest::newRow("reply cut to more than it has") << QStringList{"--partial", "9"};
    QTest::newRow("late bytes without their time") << QStringList{"--late", "1"};
    QTest::newRow("garbage that is no hexadecimal") << QStringList{"--garbage", "5G"};
    QTest::newRow("hang-up after no command") << QStringList{"--hang-up-after", "0"};
}

void TestAdapterSim::refusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QProcess sim;
    sim.start(program(), arguments);
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 2);
    QVERIFY(sim.readAllStandardOutput().isEmpty());
}

QTEST_GUILESS_MAIN(TestAdapterSim)
#include "tst_adaptersim.moc"
