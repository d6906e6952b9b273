/*
 * Records from a fake input into a wave device and checks how the take ends when the sound can't
 * grow, and where its working files lie. A virtual clock drives the fake input, so two seconds of
 * sound need no real waiting, while the end notice is awaited in the real event loop. Each test
 * writes a tiny WAV file, opens it in the device and checks the outcome through the device's
 * state, the saved file or the number of open files in a folder.
 */
#include "platform/audio/fakewavebackend.h"
#include "platform/audio/wavedevice.h"

#include "platform/core/virtualclock.h"
#include "filesizecap.h"
#include "openfiles.h"
#include "wavbytes.h"
#include "wavdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wavbytes;

namespace {
// The 48-byte template of the programs, 11025 Hz, 8 bits, in dir.
QString writeTemplate(const QTemporaryDir& dir, uint16_t channels)
{
    const QString path = dir.filePath(QStringLiteral("t.wav"));
    QFile f(path);
    // The size adds up as 12 bytes of RIFF header, 24 of format chunk, 8 of data header and 4 of
    // silence. 0x80 is the zero level of unsigned 8-bit samples.
    if (f.open(QIODevice::WriteOnly))
        f.write(riff(pcm(channels, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    return path;
}
} // namespace

// How a recording on the wave-audio device ends when its sound cannot grow any more.
class TestWaveDevice : public QObject
{
    Q_OBJECT
private slots:
    void recordingStopsWhenItCannotGrow_data();
    void recordingStopsWhenItCannotGrow();
    void spoolLiesInTheFolderGiven();
};


void TestWaveDevice::recordingStopsWhenItCannotGrow_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("fileSizeCap");
    QTest::addColumn<QString>("errorSays");
    // 22050 bytes a second; the fake input hands them over in 100 ms pieces.
    QTest::newRow("limit inside a piece") << qint64(10001) << qint64(0) << QStringLiteral("largest size");
    // The 4 bytes of the template plus 200 ms of input, so the limit is reached exactly as a piece
    // ends.
    QTest::newRow("limit on a piece boundary") << qint64(4 + 4410) << qint64(0) << QStringLiteral("largest size");
    // Nothing may be added, and the 4 bytes already there may not be cut either.
    QTest::newRow("limit below what the file holds") << qint64(2) << qint64(0) << QStringLiteral("largest size");
    // Two seconds bring 44100 bytes, far more than the cap of 8000. The expected text is the
    // system's message for EFBIG.
    QTest::newRow("disk full") << qint64(0) << qint64(8000) << QStringLiteral("File too large");
}

void TestWaveDevice::recordingStopsWhenItCannotGrow()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, fileSizeCap);
    QFETCH(QString, errorSays);

    QTemporaryDir dir;
    const QString path = writeTemplate(dir, 2);
    plat::VirtualClock clock;
    // The clock and its override are declared before the device, so they are destroyed after it.
    const plat::Service<plat::TickSource>::Override useClock(clock);
    auto backend = std::make_unique<plat::FakeWaveBackend>(clock);
    // Taken before the move: the device owns the backend from then on, and this pointer is good
    // only as long as the device lives.
    plat::FakeWaveBackend* fake = backend.get();
    plat::WaveAudioDevice device(std::move(backend));
    QList<plat::WaveEnd> ends;
    device.OnNotify = [&](plat::WaveEnd end) { ends << end; };
    QCOMPARE(device.Open(path), 0u);
    device.SetRecordLimit(limit);
    // Recording starts behind the template's 4 bytes, which the check of the saved data relies on.
    QCOMPARE(device.Seek(device.Length()), 0u);
    QCOMPARE(device.Record(true), 0u);
    {
        // The cap lasts only for this block. It has to be gone before Save, which writes a file
        // too.
        std::unique_ptr<FileSizeCap> cap;
        if (fileSizeCap > 0)
            cap = std::make_unique<FileSizeCap>(rlim_t(fileSizeCap));
        clock.Advance(2000);
    }
    QTRY_COMPARE(ends, QList<plat::WaveEnd>{plat::WaveEnd::Failure});
    QCOMPARE(device.GetMode(), plat::WaveAudioDevice::Mode::Stopped);
    QVERIFY(!fake->isRecording());
    QCOMPARE(device.Error(), uint32_t(plat::kWaveInputFailed));
    QVERIFY2(device.ErrorText().contains(errorSays), qPrintable(device.ErrorText()));
    // More input time and a turn of the event loop give a second notice the chance to show up;
    // there must be just one.
    clock.Advance(1000);
    QTest::qWait(20);
    QCOMPARE(ends.size(), 1);

    // What came in before the stop is kept, in whole frames, up to the limit exactly.
    QCOMPARE(device.Save(path), 0u);
    QString error;
    const QByteArray data = ReadWavData(path, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A stereo 8-bit frame has 2 bytes, so 10001 is rounded down to 10000, 4414 stays, and 2 gives
    // way to the 4 bytes present.
    if (limit > 0)
        QCOMPARE(data.size(), std::max<qint64>(4, limit / 2 * 2));
    else
        QVERIFY(data.size() > 4 && data.size() < fileSizeCap && data.size() % 2 == 0);
    QCOMPARE(data.left(4), QByteArray(4, '\x80'));
    // The input counts up from 0 and wraps after 255, so bytes 4 and 260 are both 0. A lost or
    // doubled piece would break the count.
    for (qsizetype i = 4; i < data.size(); ++i)
        QCOMPARE(uint8_t(data[i]), uint8_t(i - 4));
}


void TestWaveDevice::spoolLiesInTheFolderGiven()
{
    QTemporaryDir dir;
    const QString path = writeTemplate(dir, 1);
    const QString spool = dir.filePath(QStringLiteral("spool"));
    QVERIFY(QDir().mkpath(spool));
    plat::VirtualClock clock;
    plat::WaveAudioDevice device(std::make_unique<plat::FakeWaveBackend>(clock));
    device.SetSpoolFolder(spool);
    QCOMPARE(device.Open(path), 0u);
    // An open sound keeps one file in the spool folder; recording adds another.
    QCOMPARE(OpenFilesIn(spool), 1);
    QCOMPARE(device.Record(false), 0u);
    QCOMPARE(OpenFilesIn(spool), 2); // the sound and the take
    device.Stop();
    device.Close();
    QCOMPARE(OpenFilesIn(spool), 0);
    // Closed is not enough: no file may be left behind in the folder.
    QVERIFY(QDir(spool).isEmpty());

    // A folder that cannot take a file: the open fails with a reason, nothing is loaded.
    device.SetSpoolFolder(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(device.Open(path), uint32_t(plat::kWaveNoSpool));
    QVERIFY(!device.IsOpen());
}

QTEST_GUILESS_MAIN(TestWaveDevice)
#include "tst_wavedevice.moc"
