#include "devices/radiocom.h"

#include "sandbox.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The simulator program as scripts/run starts it, driven by the real component.
class TestAdapterSim : public QObject
{
    Q_OBJECT
private slots:
    void answersAsConfigured();
    void refusesBadOptions_data();
    void refusesBadOptions();
};

namespace {

QString program()
{
    return QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim");
}

} // namespace

void TestAdapterSim::answersAsConfigured()
{
    TestSandbox sandbox;
    const QString link = sandbox.root() + QStringLiteral("/adapter");
    QProcess sim;
    sim.start(program(), {"--stereo", "100.6,104.4", "--mono", "93.2", "--link", link, "--quiet"});
    QVERIFY(sim.waitForStarted());
    QVERIFY(sim.waitForReadyRead(5000));
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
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

void TestAdapterSim::refusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("not a number") << QStringList{"--stereo", "abc"};
    QTest::newRow("outside the band") << QStringList{"--mono", "120.5"};
    QTest::newRow("negative delay") << QStringList{"--delay", "-3"};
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
