#include "platform/audio/wavedevice.h"

#include "alsatestconfig.h"
#include "wavbytes.h"
#include "wavdata.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wavbytes;

// The wave-audio device on real ALSA PCMs: the test sound server for paced playback and
// recording, the capture file PCM for exact bytes. The capture file PCM hands over sound
// as fast as it is read, so every recording here has a small limit: however long a
// loaded machine makes a test wait, it cannot fill the disk.
namespace {
constexpr qint64 kTestRecordLimitBytes = 1 << 20;
}

class TestAlsaWave : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { mAlsa.useCapture(); }
    void playbackTakesItsTimeAndNotifiesOnce();
    void positionMovesSmoothlyAndStopIsAtOnce();
    void recordingGrowsWithTime();
    void recordingKeepsCapturedBytes();
    void unpacedRecordingStopsAtItsLimit();
    void missingDeviceFailsAndNotifies();

private:
    QString writeWav(const QString& name, const QByteArray& bytes);

    AlsaTestConfig mAlsa;
    QTemporaryDir mDir;
};

void TestAlsaWave::initTestCase()
{
    QVERIFY(mDir.isValid());
}

QString TestAlsaWave::writeWav(const QString& name, const QByteArray& bytes)
{
    const QString path = mDir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

void TestAlsaWave::playbackTakesItsTimeAndNotifiesOnce()
{
    if (!mAlsa.usePulse())
        QSKIP("no test sound server (run through scripts/test)");
    QByteArray tone(22050, '\0');
    for (int i = 0; i < tone.size(); ++i)
        tone[i] = char(0x80 + ((i / 20) % 2 ? 40 : -40));
    plat::WaveAudioDevice device(plat::CreateAlsaWaveBackend());
    QCOMPARE(device.Open(writeWav(QStringLiteral("one.wav"), riff(pcm(2, 11025, 8) + chunk("data", tone)))), 0u);
    QCOMPARE(device.Length(), 1000u);
    QList<plat::WaveEnd> ends;
    device.OnNotify = [&](plat::WaveEnd end) { ends << end; };

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(device.Play(true), 0u);
    QTRY_VERIFY(device.Position() > 300 && device.Position() < 900);
    QTRY_VERIFY_WITH_TIMEOUT(!ends.isEmpty(), 5000);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed > 800 && elapsed < 1800, qPrintable(QString::number(elapsed)));
    QCOMPARE(ends, QList<plat::WaveEnd>{plat::WaveEnd::Successful});
    QCOMPARE(device.Position(), 1000u);
    QTest::qWait(200);
    QCOMPARE(ends.size(), 1);
}

// The player's worker wakes only a few times a second; between its wake-ups the position
// follows the clock, never going back, and a stop does not wait for the worker's sleep.
void TestAlsaWave::positionMovesSmoothlyAndStopIsAtOnce()
{
    if (!mAlsa.usePulse())
        QSKIP("no test sound server (run through scripts/test)");
    plat::WaveAudioDevice device(plat::CreateAlsaWaveBackend());
    QCOMPARE(device.Open(writeWav(QStringLiteral("three.wav"),
                                  riff(pcm(2, 44100, 16) + chunk("data", QByteArray(3 * 176400, '\0'))))),
             0u);
    QCOMPARE(device.Play(false), 0u);
    QTRY_VERIFY(device.Position() > 100);
    uint32_t last = device.Position();
    uint32_t largestStep = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1000) {
        QTest::qWait(20);
        const uint32_t now = device.Position();
        QVERIFY2(now >= last, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(last)));
        largestStep = std::max(largestStep, now - last);
        last = now;
    }
    QVERIFY2(largestStep < 120, qPrintable(QString::number(largestStep)));
    timer.restart();
    QCOMPARE(device.Stop(), 0u);
    QVERIFY2(timer.elapsed() < 50, qPrintable(QString::number(timer.elapsed())));
    // Stopped, the position stays where the sound was.
    const uint32_t stopped = device.Position();
    QVERIFY(stopped >= last && stopped < last + 200);
    QTest::qWait(100);
    QCOMPARE(device.Position(), stopped);
}

void TestAlsaWave::recordingGrowsWithTime()
{
    if (!mAlsa.usePulse())
        QSKIP("no test sound server (run through scripts/test)");
    plat::WaveAudioDevice device(plat::CreateAlsaWaveBackend());
    const QString path = writeWav(QStringLiteral("template.wav"), riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    QCOMPARE(device.Open(path), 0u);
    device.SetRecordLimit(kTestRecordLimitBytes);
    QCOMPARE(device.Record(false), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(device.Length() >= 500, 5000);
    QCOMPARE(device.Stop(), 0u);
    QVERIFY(device.Length() < 2000);
    // The file on disk is not touched until it is saved.
    QCOMPARE(QFile(path).size(), 48);
}

void TestAlsaWave::recordingKeepsCapturedBytes()
{
    plat::WaveAudioDevice device(plat::CreateAlsaWaveBackend());
    const QString path = writeWav(QStringLiteral("exact.wav"), riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    QCOMPARE(device.Open(path), 0u);
    device.SetRecordLimit(kTestRecordLimitBytes);
    QCOMPARE(device.Seek(device.Length()), 0u);
    QCOMPARE(device.Record(false), 0u);
    QTRY_VERIFY(device.Length() >= 1000);
    device.Stop();
    QCOMPARE(device.Save(path), 0u);

    QString error;
    const QByteArray data = ReadWavData(path, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(data.left(4), QByteArray(4, '\x80'));
    // The capture PCM gives silence once its input is used up.
    const QByteArray captured = data.mid(4, mAlsa.input().size());
    QVERIFY(captured.size() >= 22050);
    QCOMPARE(captured.toHex(), mAlsa.input().left(captured.size()).toHex());
}

void TestAlsaWave::unpacedRecordingStopsAtItsLimit()
{
    plat::WaveAudioDevice device(plat::CreateAlsaWaveBackend());
    const QString path = writeWav(QStringLiteral("limit.wav"), riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    QCOMPARE(device.Open(path), 0u);
    constexpr qint64 limit = 4 + 65536 + 1; // not on a frame: the take ends on the frame below
    device.SetRecordLimit(limit);
    QList<plat::WaveEnd> ends;
    device.OnNotify = [&](plat::WaveEnd end) { ends << end; };
    QCOMPARE(device.Seek(device.Length()), 0u);
    QCOMPARE(device.Record(true), 0u);
    // Nobody stops this recording: it ends by itself at the limit.
    QTRY_COMPARE(ends, QList<plat::WaveEnd>{plat::WaveEnd::Failure});
    QCOMPARE(device.GetMode(), plat::WaveAudioDevice::Mode::Stopped);
    QCOMPARE(device.Error(), uint32_t(plat::kWaveInputFailed));
    QVERIFY2(device.ErrorText().contains(QStringLiteral("largest size")), qPrintable(device.ErrorText()));
    QTest::qWait(50);
    QCOMPARE(ends.size(), 1);

    QCOMPARE(device.Save(path), 0u);
    QString error;
    const QByteArray data = ReadWavData(path, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(data.size(), limit - 1);
    QCOMPARE(data.mid(4).toHex(), mAlsa.input().left(65536).toHex());
}

void TestAlsaWave::missingDeviceFailsAndNotifies()
{
    mAlsa.useMissingDevice();
    plat::WaveAudioDevice device(plat::CreateAlsaWaveBackend());
    QCOMPARE(device.Open(writeWav(QStringLiteral("short.wav"), riff(pcm(1, 8000, 8) + chunk("data", QByteArray(800, '\x80'))))), 0u);
    QList<plat::WaveEnd> ends;
    device.OnNotify = [&](plat::WaveEnd end) { ends << end; };
    QCOMPARE(device.Play(true), uint32_t(plat::kWaveOutputFailed));
    QVERIFY(!device.ErrorText().isEmpty());
    QCOMPARE(device.Record(true), uint32_t(plat::kWaveInputFailed));
    QVERIFY(ends.isEmpty());
    QTRY_COMPARE(ends.size(), 2);
    QCOMPARE(ends, QList<plat::WaveEnd>({plat::WaveEnd::Failure, plat::WaveEnd::Failure}));
    QCOMPARE(device.GetMode(), plat::WaveAudioDevice::Mode::Stopped);
}

QTEST_GUILESS_MAIN(TestAlsaWave)
#include "tst_alsawave.moc"
