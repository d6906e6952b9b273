/*
 * Feeds good and broken WAV data to the reader and saves samples with the writer, then checks the
 * error text, the sample bytes and what is left on disk. Broken files are built in memory, while
 * links, odd files, permissions and failed saves use a temporary folder. Samples to be saved go
 * into a spool file first, since the writer takes them from a descriptor, an offset and a byte
 * count. The programs sox and soxi read the results back, so a mistake shared by our reader and
 * writer would still show.
 */
#include "platform/audio/wavfile.h"

#include "testfiles.h"
#include "wavbytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace wavbytes;

namespace {
// Lets ReadWav run on a byte array, so a malformed file needs no disk. It holds its own
// QByteArray, so the caller's may go away.
class MemorySource : public plat::WavSource
{
public:
    explicit MemorySource(QByteArray bytes) : mBytes(std::move(bytes)) {}
    int64_t Size() const override { return mBytes.size(); }
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override
    {
        // Reading at or behind the end gives 0 bytes, not an error. A read that crosses the end is
        // shortened: with 10 bytes, 4 wanted at offset 8 give 2.
        if (offset >= mBytes.size())
            return 0;
        const int64_t n = std::min<int64_t>(count, mBytes.size() - offset);
        std::memcpy(buffer, mBytes.constData() + offset, size_t(n));
        return n;
    }

private:
    QByteArray mBytes;
};

// Returns the error text, empty on success. Samples are appended piece by piece, so data has to be
// empty at the start.
QString readBytes(const QByteArray& bytes, plat::PcmWaveFormat& format, QByteArray& data)
{
    MemorySource source(bytes);
    return plat::ReadWav(source, format, [&](const uint8_t* d, size_t n) {
        data.append(reinterpret_cast<const char*>(d), qsizetype(n));
        return true;
    }).Text();
}

// Asks soxi for one header field. A non-zero exit gives "failed", which equals no expected value,
// and trimming drops the newline that would spoil the comparison.
QString soxi(const QString& option, const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("soxi"), {option, path});
    p.waitForFinished();
    return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed() : QStringLiteral("failed");
}

// The i / 256 term shifts each block of 256 bytes by one: byte 0 is 0, byte 256 is 1. Swapped or
// repeated blocks are therefore noticed, up to 64 KiB, where the pattern starts over.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7 + i / 256);
    return b;
}

// The sample bytes a third-party reader finds in the file.
QByteArray soxRaw(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("sox"), {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-")});
    p.waitForFinished();
    return p.readAllStandardOutput();
}
} // namespace

class TestWavFile : public QObject
{
    Q_OBJECT
private slots:
    void refusesBadFiles_data();
    void refusesBadFiles();
    void readsStoredBytes_data();
    void readsStoredBytes();
    void readAndSavedThroughALink();
    void oddFileRefusedAtOnce_data();
    void oddFileRefusedAtOnce();
    void savedFileFollowsTheUmask_data();
    void savedFileFollowsTheUmask();
    void savedFileIsReadByOthers();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
};

void TestWavFile::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray data = chunk("data", QByteArray(8, '\x80'));
    // Most rows below change one thing in this valid file, so that only the check named in the row
    // can refuse it.
    const QByteArray good = riff(pcm(2, 11025, 8) + data);
    QTest::newRow("empty") << QByteArray() << "too short";
    // 20 bytes are the 12-byte RIFF header and the format chunk's own 8-byte header, with nothing
    // of its body.
    QTest::newRow("header cut off") << good.left(20) << "cut off";
    QTest::newRow("not RIFF") << QByteArray("RIFX" + good.mid(4)) << "not a RIFF wave";
    QTest::newRow("RIFF but not WAVE") << QByteArray(good.left(8) + "AVI " + good.mid(12)) << "not a RIFF wave";
    // A format body needs 16 bytes for its fields; this one has 14.
    QTest::newRow("short fmt") << riff(chunk("fmt ", QByteArray(14, '\1')) + data) << "too short";
    // Rate, alignment and byte rate agree with each other here, which leaves the format tag as the
    // one reason to refuse.
    QTest::newRow("float samples") << riff(fmt(3, 1, 11025, 44100, 4, 32) + data) << "PCM";
    QTest::newRow("extensible format") << riff(fmt(0xFFFE, 2, 11025, 44100, 4, 16) + data) << "PCM";
    QTest::newRow("rate 0") << riff(fmt(1, 2, 0, 0, 2, 8) + data) << "sample rate";
    QTest::newRow("rate above 192000") << riff(pcm(1, 200000, 8) + data) << "sample rate";
    // The byte rate is 11025 * 3 and so fits the wrong alignment of 3. Only the alignment
    // disagrees with two channels of one byte.
    QTest::newRow("block alignment wrong") << riff(fmt(1, 2, 11025, 33075, 3, 8) + data) << "block alignment";
    // Two channels of one byte at 11025 Hz make 22050 bytes a second, twice what is stated.
    QTest::newRow("byte rate wrong") << riff(fmt(1, 2, 11025, 11025, 2, 8) + data) << "byte rate";
    QTest::newRow("three channels") << riff(pcm(3, 11025, 8) + data) << "channels";
    QTest::newRow("24-bit samples") << riff(pcm(1, 11025, 24) + data) << "24-bit";
    // The chunk claims 1000 bytes and has 8, while the RIFF size counts the bytes really there.
    QTest::newRow("data past the end") << riff(pcm(2, 11025, 8) + chunk("data", QByteArray(8, '\x80'), 1000)) << "past the end";
    // The same overrun in a chunk other than the data gets a different reason.
    QTest::newRow("chunk past the end") << riff(pcm(2, 11025, 8) + chunk("LIST", QByteArray(6, 'a'), 5000)) << "cut off";
    QTest::newRow("no data chunk") << riff(pcm(2, 11025, 8)) << "no data";
    QTest::newRow("data before format") << riff(data + pcm(2, 11025, 8)) << "before its format";
    QTest::newRow("two format chunks") << riff(pcm(2, 11025, 8) + pcm(1, 11025, 8) + data) << "two format";
    // The data body starts at 44, and 44 + 0xFFFFFFFF is 43 in 32 bits. A reader adding in 32 bits
    // would take the chunk to fit.
    QTest::newRow("size field near 4 GiB") << riff(pcm(2, 11025, 8) + chunk("data", QByteArray(8, '\x80'), 0xFFFFFFFF)) << "past the end";
}

void TestWavFile::refusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    plat::PcmWaveFormat format;
    QByteArray data;
    const QString error = readBytes(bytes, format, data);
    QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    // No samples may be handed out before a file is refused, or the caller would hold part of a
    // bad sound.
    QVERIFY(data.isEmpty());
}

void TestWavFile::readsStoredBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("expected");
    // 40 bytes are whole frames in all the formats below, for instance 10 frames of 16-bit stereo.
    const QByteArray samples = pattern(40);
    QTest::newRow("16-bit stereo") << riff(pcm(2, 44100, 16) + chunk("data", samples)) << 2 << samples;
    // The 5-byte body is followed by a pad byte that its size field does not count. A reader that
    // skips only 5 would look for the next chunk one byte early.
    QTest::newRow("odd-sized chunk before the data")
        << riff(pcm(1, 22050, 8) + chunk("LIST", QByteArray(5, 'z')) + chunk("data", samples)) << 1 << samples;
    // Dropping the 8-byte chunk header leaves the 16 bytes of fields, and the extension size of 0
    // makes it 18.
    QTest::newRow("format chunk with an extension size")
        << riff(chunk("fmt ", pcm(1, 8000, 16).mid(8) + le16(0)) + chunk("data", samples)) << 1 << samples;
    QTest::newRow("chunks after the data are ignored")
        << riff(pcm(2, 11025, 8) + chunk("data", samples) + chunk("junk", QByteArray(3, 'j'))) << 2 << samples;
    // Bytes after the file's end as its header gives it, that once kept libsndfile
    // reading for ever.
    QTest::newRow("a broken list chunk after the data")
        << riff(pcm(2, 11025, 8) + chunk("data", samples)) + "LIST" + QByteArray(39, '\xff') + "\x2a\xf7"
               + QByteArray(3, '\xff')
        << 2 << samples;
    // A sound without samples is valid, unlike a file without a data chunk.
    QTest::newRow("no samples") << riff(pcm(2, 11025, 8) + chunk("data", QByteArray())) << 2 << QByteArray();
}

void TestWavFile::readsStoredBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, channels);
    QFETCH(QByteArray, expected);
    plat::PcmWaveFormat format;
    QByteArray data;
    const QString error = readBytes(bytes, format, data);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(int(format.nChannels), channels);
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(data.toHex(), expected.toHex());
}

void TestWavFile::readAndSavedThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sounds"))));
    const QString real = dir.filePath(QStringLiteral("sounds/real.wav"));
    QFile file(real);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80'))));
    file.close();
    const QString link = dir.filePath(QStringLiteral("link.wav"));
    // The target is relative and is resolved from the folder of the link, not from the working
    // directory.
    QVERIFY(QFile::link(QStringLiteral("sounds/real.wav"), link));
    plat::PcmWaveFormat format;
    QByteArray data;
    const QString error = plat::ReadWavFile(link, format, [&](const uint8_t* d, size_t n) {
        data.append(reinterpret_cast<const char*>(d), qsizetype(n));
        return true;
    }).Text();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(data, QByteArray(4, '\x80'));

    QTemporaryFile spool;
    QVERIFY(spool.open());
    const QByteArray samples = pattern(400);
    spool.write(samples);
    // The writer reads through the descriptor and can't see what still sits in the
    // QTemporaryFile's buffer, so the flush has to come first.
    spool.flush();
    QCOMPARE(plat::WriteWavFile(link, plat::MakePcmFormat(1, 11025, 8), int(spool.handle()), 0, samples.size()).Text(), QString());
    // Saving must change the file behind the link. Replacing the link itself would leave real.wav
    // with the old sound.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(soxRaw(real).toHex(), samples.toHex());
    // Hidden files are listed too, so a temporary file left next to the target is noticed.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("sounds"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("real.wav")});
}

void TestWavFile::oddFileRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to /dev/zero") << "device";
}

// Opening a FIFO can block until someone opens its other end, and /dev/zero never ends, so both
// reading and saving must refuse such paths early. The time limit turns a long wait into a
// failure.
void TestWavFile::oddFileRefusedAtOnce()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    QVERIFY(MakeOddFile(path, kind));
    QElapsedTimer timer;
    timer.start();
    plat::PcmWaveFormat format;
    // The callback never asks to stop, so the refusal has to come from the reader.
    QVERIFY(!plat::ReadWavFile(path, format, [](const uint8_t*, size_t) { return true; }).Text().isEmpty());
    QTemporaryFile spool;
    QVERIFY(spool.open());
    QVERIFY(!plat::WriteWavFile(path, plat::MakePcmFormat(1, 11025, 8), int(spool.handle()), 0, 0).Text().isEmpty());
    QVERIFY(timer.elapsed() < 1000);
}

// A new file gets 0666 without the bits of the umask: 022 leaves 0644 and 077 leaves 0600.
void TestWavFile::savedFileFollowsTheUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("077") << 077 << 0600;
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("002") << 002 << 0664;
}

void TestWavFile::savedFileFollowsTheUmask()
{
    QFETCH(int, umask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QTemporaryFile spool;
    QVERIFY(spool.open());
    const QString path = dir.filePath(QStringLiteral("new.wav"));
    // The umask belongs to the whole process. It is put back before the first comparison, since a
    // failing one leaves the function at once.
    const mode_t saved = ::umask(mode_t(umask));
    const QString error = plat::WriteWavFile(path, plat::MakePcmFormat(1, 11025, 8), int(spool.handle()), 0, 0).Text();
    ::umask(saved);
    QCOMPARE(error, QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits, with setuid, setgid and sticky.
    QCOMPARE(int(st.st_mode & 07777), mode);
}

void TestWavFile::savedFileIsReadByOthers()
{
    QTemporaryDir dir;
    const QByteArray samples = pattern(44100 * 4 / 2); // half a second of 16-bit stereo
    QTemporaryFile spool;
    QVERIFY(spool.open());
    // The 10 bytes in front are not part of the sound. They would turn up in the file if the
    // writer ignored the offset it is given.
    spool.write(QByteArray(10, 'p') + samples);
    spool.flush();
    const QString path = dir.filePath(QStringLiteral("saved.wav"));
    const QString error = plat::WriteWavFile(path, plat::MakePcmFormat(2, 44100, 16), int(spool.handle()), 10, samples.size()).Text();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(soxi(QStringLiteral("-r"), path), QStringLiteral("44100"));
    QCOMPARE(soxi(QStringLiteral("-c"), path), QStringLiteral("2"));
    QCOMPARE(soxi(QStringLiteral("-b"), path), QStringLiteral("16"));
    // soxi counts samples per channel: 88200 bytes at 4 bytes a frame are 22050.
    QCOMPARE(soxi(QStringLiteral("-s"), path), QString::number(samples.size() / 4));
    QCOMPARE(soxRaw(path).toHex(), samples.toHex());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("saved.wav")});
}

void TestWavFile::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<bool>("limitFileSize");
    QTest::addColumn<QString>("name");
    QTest::newRow("disk full while writing") << true << "old.wav";
    QTest::newRow("folder missing") << false << "missing/old.wav";
}

// A save that fails, midway or at the start, must leave the earlier file byte for byte as it was
// and no partial file beside it.
void TestWavFile::failedSaveKeepsOldFile()
{
    QFETCH(bool, limitFileSize);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("old.wav"));
    const QByteArray oldBytes = riff(pcm(2, 11025, 8) + chunk("data", QByteArray(4, '\x80')));
    QFile old(oldPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(oldBytes);
    old.close();

    QTemporaryFile spool;
    QVERIFY(spool.open());
    // 131072 bytes are well above the limit of 16384. They are spooled before the limit is set, as
    // it would stop this write too.
    const QByteArray samples = pattern(1 << 17);
    spool.write(samples);
    spool.flush();

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    if (limitFileSize) {
        // Writing past the limit fails with EFBIG, as on a full disk; the signal is ignored.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // limit again without privileges.
        small.rlim_cur = 16384;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    const QString error = plat::WriteWavFile(dir.filePath(name), plat::MakePcmFormat(2, 11025, 8), int(spool.handle()), 0, samples.size()).Text();
    // Restored before the checks, because a failing check returns and the limit would stay for the
    // rest of the process.
    setrlimit(RLIMIT_FSIZE, &saved);

    QVERIFY(!error.isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.wav")});
}

QTEST_GUILESS_MAIN(TestWavFile)
#include "tst_wavfile.moc"
