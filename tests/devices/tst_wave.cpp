/*
 * Exercises a TWave in three ways: the WAV file it creates, the enumerations it derives from raw
 * format values, and live capture through OnWaveIN. The capture tests choose an input through
 * mAlsa, set the callback, switch recording on and let Qt's event loop run until blocks have
 * arrived. What happens before the loop runs is checked separately from what happens after it,
 * because a TWave reaches its recording state only through a notice handled there.
 */
#include "devices/wave.h"

#include "platform/dos/drives.h"
#include "alsatestconfig.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

// Capture blocks as the owner of a TWave sees them. The input is unpaced, so only the
// first bytes are kept, however long a test waits: sizes are enough for the rest.
struct Delivered
{
    static constexpr qsizetype kKeptBytes = 1 << 20;
    QList<int32_t> sizes;
    QByteArray kept;
    int duringSwitchOff = 0;
    bool switchingOff = false;

    // The callback keeps a pointer to this object, so it must not move while the wave can still
    // deliver. In these tests it is declared after the wave and dies first, which relies on
    // destruction calling nothing, as destructionHandsOutNothing checks.
    void attach(TWave& wave)
    {
        wave.OnWaveIN = [this](const uint8_t* data, int32_t len) {
            sizes.append(len);
            // Blocks are kept whole or not at all, so kept stays an unbroken prefix of the input.
            // With blocks of 1024 bytes it stops growing after 1024 of them.
            if (kept.size() < kKeptBytes)
                kept.append(reinterpret_cast<const char*>(data), len);
            if (switchingOff)
                ++duringSwitchOff;
        };
    }
};

class TestWave : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void createWaveFile_data();
    void createWaveFile();
    void createWaveFileFails_data();
    void createWaveFileFails();
    void derivedFormat_data();
    void derivedFormat();
    void captureDeliversInputInBlocks();
    void noDeviceLeavesRecordOff();
    void switchOffBeforeOpenNoticeCloses();
    void destructionHandsOutNothing();
    void pacedCaptureRate();

private:
    TestSandbox mSandbox;
    AlsaTestConfig mAlsa;
};

// Qt Test runs this before each test function and each data row, so a test that selects another
// device starts from the capture input.
void TestWave::init()
{
    mAlsa.useCapture();
}

// Spaces only group the digits by header field. Numbers are written in file order, low byte first:
// 112B0000 is 0x2B11, or 11025.
static QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

void TestWave::createWaveFile_data()
{
    QTest::addColumn<int>("channels"); // 0: as created
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("expected");
    // The RIFF size 0x28 is 40: 4 bytes for "WAVE", 24 for the format chunk with its header, and
    // 12 for the data chunk with its header and 4 bytes of sound.
    const QByteArray riff = QByteArray("RIFF") + hex("28000000") + "WAVEfmt " + hex("10000000 0100");
    const QByteArray data = QByteArray("data") + hex("04000000");
    // The 4 data bytes are silence, which is 0x80 in unsigned 8-bit samples and 0 in signed 16-bit
    // ones.
    QTest::newRow("as created: stereo 11025 8-bit")
        << 0 << 0 << 0 << riff + hex("0200 112B0000 22560000 0200 0800") + data + hex("80808080");
    QTest::newRow("mono 8-bit 22050")
        << 1 << 22050 << 8 << riff + hex("0100 22560000 22560000 0100 0800") + data + hex("80808080");
    // Bytes per second are rate times frame size: 44100 * 4 = 176400 = 0x2B110, stored as
    // 10B10200.
    QTest::newRow("stereo 16-bit 44100")
        << 2 << 44100 << 16 << riff + hex("0200 44AC0000 10B10200 0400 1000") + data + hex("00000000");
    QTest::newRow("mono 16-bit 11025")
        << 1 << 11025 << 16 << riff + hex("0100 112B0000 22560000 0200 1000") + data + hex("00000000");
}

void TestWave::createWaveFile()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(QByteArray, expected);
    TWave wave;
    if (channels != 0) {
        wave.SetVchannel(int16_t(channels));
        wave.SetVSampleRate(rate);
        wave.SetVSampleBits(int16_t(bits));
    }
    // A longer file in the way is emptied first.
    const QString host = mSandbox.driveC() + QStringLiteral("/TOLMAR.~AV");
    QFile old(host);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();

    // The lower-case DOS name has to reach the existing upper-case host file. If a second file
    // were made instead, the 5000 old bytes would still be there and the comparison below would
    // fail.
    QVERIFY(wave.CreateWaveFile(QStringLiteral("c:\\tolmar.~av")));
    QFile file(host);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toHex(' '), expected.toHex(' '));

    // A reader independent of this code has to accept the header too. Without soxi installed,
    // waitForFinished returns false and the test fails.
    QProcess soxi;
    soxi.start(QStringLiteral("soxi"), {QStringLiteral("-r"), host});
    QVERIFY(soxi.waitForFinished());
    QCOMPARE(soxi.exitCode(), 0);
    QCOMPARE(soxi.readAllStandardOutput().trimmed().toInt(), channels ? rate : 11025);
}

void TestWave::createWaveFileFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setup");
    QTest::newRow("folder missing") << "c:\\nofolder\\x.wav" << "";
    QTest::newRow("name is a folder") << "c:\\folder" << "folder";
    QTest::newRow("fixed name is a symbolic link") << "c:\\temp.~av" << "link";
    QTest::newRow("no such drive") << "q:\\x.wav" << "";
    QTest::newRow("fixed name is a FIFO") << "c:\\tolmar.~av" << "fifo";
}

void TestWave::createWaveFileFails()
{
    QFETCH(QString, name);
    QFETCH(QString, setup);
    const QString target = mSandbox.root() + QStringLiteral("/elsewhere.txt");
    QFile::remove(target);
    QFile other(target);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("keep me");
    other.close();
    if (setup == QLatin1String("folder"))
        QDir(mSandbox.driveC()).mkpath(QStringLiteral("folder"));
    if (setup == QLatin1String("link"))
        QVERIFY(QFile::link(target, mSandbox.driveC() + QStringLiteral("/temp.~av")));
    // Nobody reads it: opening it for writing would wait for ever.
    if (setup == QLatin1String("fifo"))
        QVERIFY(MakeOddFile(mSandbox.driveC() + QStringLiteral("/tolmar.~av"), setup));

    // Both counts are taken the same way, so a descriptor used by the listing itself cancels out.
    // The wave is still alive at the second count, so the failed call has to release what it
    // opened, without help from the destructor.
    const int descriptorsBefore = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    TWave wave;
    QVERIFY(!wave.CreateWaveFile(name));
    const int descriptorsAfter = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    QCOMPARE(descriptorsAfter, descriptorsBefore);
    // For the link row this shows that nothing was written through the link to its target.
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("keep me"));
}

void TestWave::derivedFormat_data()
{
    QTest::addColumn<int>("vchannel");
    QTest::addColumn<int>("vrate");
    QTest::addColumn<int>("vbits");
    QTest::addColumn<TChannel>("channel");
    QTest::addColumn<TSampleRate>("rate");
    QTest::addColumn<TSampleBits>("bits");
    QTest::newRow("8000 reads as 11025") << 2 << 8000 << 8 << TChannel::Wave_Stereo << TSampleRate::Wave_11025 << TSampleBits::Wave_8bit;
    QTest::newRow("22050") << 1 << 22050 << 16 << TChannel::Wave_Mono << TSampleRate::Wave_22050 << TSampleBits::Wave_16bit;
    QTest::newRow("44100") << 2 << 44100 << 16 << TChannel::Wave_Stereo << TSampleRate::Wave_44100 << TSampleBits::Wave_16bit;
    // Values without an enumerator are not refused: 3 channels read as mono, 48000 as 11025 and 12
    // bits as 8.
    QTest::newRow("odd values: 3 channels, 12 bits") << 3 << 48000 << 12 << TChannel::Wave_Mono << TSampleRate::Wave_11025 << TSampleBits::Wave_8bit;
}

void TestWave::derivedFormat()
{
    QFETCH(int, vchannel);
    QFETCH(int, vrate);
    QFETCH(int, vbits);
    QFETCH(TChannel, channel);
    QFETCH(TSampleRate, rate);
    QFETCH(TSampleBits, bits);
    TWave wave;
    wave.SetVchannel(int16_t(vchannel));
    wave.SetVSampleRate(vrate);
    wave.SetVSampleBits(int16_t(vbits));
    QCOMPARE(wave.Channel(), channel);
    QCOMPARE(wave.SampleRate(), rate);
    QCOMPARE(wave.SampleBits(), bits);
}

void TestWave::captureDeliversInputInBlocks()
{
    TWave wave;
    Delivered got;
    got.attach(wave);
    wave.SetRecordOn(false); // off while off: nothing
    QCOMPARE(wave.State(), TState::Empty);

    wave.SetRecordOn(true);
    QCOMPARE(wave.Error(), int16_t(0));
    QVERIFY(wave.RecordOn());
    wave.SetRecordOn(true); // a second open would start the input again from its first byte
    QCOMPARE(wave.State(), TState::Empty); // the open notice has not been handled yet
    // Waiting here runs the event loop, which handles the open notice and then the blocks. Sixteen
    // blocks of 1024 bytes also give the 16 KiB needed below.
    QTRY_VERIFY(got.sizes.size() >= 16);
    QCOMPARE(wave.State(), TState::Recording);

    // The flag is up only during the call, so it counts just the blocks delivered before
    // SetRecordOn returns.
    got.switchingOff = true;
    wave.SetRecordOn(false);
    got.switchingOff = false;
    QCOMPARE(wave.State(), TState::Empty);
    QVERIFY(!wave.RecordOn());
    // The two buffers that were queued come back inside the switch-off, and none after.
    QCOMPARE(got.duringSwitchOff, 2);
    const qsizetype count = got.sizes.size();
    QTest::qWait(50);
    QCOMPARE(got.sizes.size(), count);

    // The last two blocks are the ones returned by the switch-off, and their length is left open.
    for (qsizetype i = 0; i < count - 2; ++i)
        QCOMPARE(got.sizes[i], 1024);
    // However fast the unpaced input ran, what it delivered of the generated bytes came
    // in order, without a gap or a repeat.
    const QByteArray all = got.kept.left(mAlsa.input().size());
    QVERIFY(all.size() >= 16 * 1024);
    QCOMPARE(all.toHex(), mAlsa.input().left(all.size()).toHex());
}

void TestWave::noDeviceLeavesRecordOff()
{
    mAlsa.useMissingDevice();
    TWave wave;
    wave.SetRecordOn(true);
    QVERIFY(!wave.RecordOn());
    // No event loop runs before these checks, so a failed open has to be reported by SetRecordOn
    // itself.
    QCOMPARE(wave.Error(), int16_t(2));
    QCOMPARE(wave.State(), TState::Empty);
}

void TestWave::switchOffBeforeOpenNoticeCloses()
{
    TWave wave;
    Delivered got;
    got.attach(wave);
    wave.SetRecordOn(true);
    // Nothing handles events between the two calls, so the open notice is still pending here. The
    // wait below gives it the chance to arrive, and it must neither start recording nor deliver a
    // block.
    wave.SetRecordOn(false);
    QCOMPARE(wave.State(), TState::Empty);
    QTest::qWait(50);
    QCOMPARE(wave.State(), TState::Empty);
    QCOMPARE(got.sizes.size(), 0);
    // The device is free again.
    wave.SetRecordOn(true);
    QTRY_VERIFY(!got.sizes.isEmpty());
    wave.SetRecordOn(false);
}

void TestWave::destructionHandsOutNothing()
{
    auto wave = std::make_unique<TWave>();
    int calls = 0;
    bool destroyed = false;
    wave->OnWaveIN = [&](const uint8_t*, int32_t) {
        // QVERIFY returns from the lambda only, but still marks the test as failed.
        QVERIFY(!destroyed);
        ++calls;
    };
    wave->SetRecordOn(true);
    QTRY_VERIFY(calls >= 4);
    const int before = calls;
    // Set before the reset so that a call made from inside the destructor is caught, unlike a
    // switch-off, which does hand back its queued buffers.
    destroyed = true;
    wave.reset();
    QCOMPARE(calls, before);
    QTest::qWait(50);
    QCOMPARE(calls, before);
}

void TestWave::pacedCaptureRate()
{
    if (!mAlsa.usePulse())
        QSKIP("no test sound server (run through scripts/test)");
    TWave wave;
    QElapsedTimer timer;
    int blocks = 0;
    qint64 firstAt = -1;
    qint64 lastAt = -1;
    constexpr int kSkipped = 4;  // the server may hand over a burst at the start
    constexpr int kCounted = 22; // about a second
    wave.OnWaveIN = [&](const uint8_t*, int32_t len) {
        if (len != 1024)
            return;
        ++blocks;
        // Timing runs from block 4 to block 26, which spans exactly 22 block intervals.
        if (blocks == kSkipped)
            firstAt = timer.elapsed();
        if (blocks == kSkipped + kCounted)
            lastAt = timer.elapsed();
    };
    // Started before recording because the callback reads it.
    timer.start();
    wave.SetRecordOn(true);
    QVERIFY2(wave.RecordOn(), qPrintable(QString::number(wave.Error())));
    QTRY_VERIFY_WITH_TIMEOUT(lastAt >= 0, 5000);
    wave.SetRecordOn(false);
    const double perSecond = kCounted * 1000.0 / double(lastAt - firstAt);
    // The format as created gives 11025 * 2 = 22050 bytes a second, about 21.5 blocks. The limits
    // accept roughly 846 to 1294 ms for the 22 blocks.
    QVERIFY2(perSecond > 17.0 && perSecond < 26.0, qPrintable(QString::number(perSecond)));
}

QTEST_GUILESS_MAIN(TestWave)
#include "tst_wave.moc"
