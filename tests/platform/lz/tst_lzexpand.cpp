/*
 * Runs LZOpenFile, LZOpenDescriptor, LZCopy and LZClose over compressed, damaged and plain files
 * and compares the result code and the output bytes. Compressed input comes from MsCompress, and
 * MsExpand gives a second opinion on the expected output. The tests place files through host paths
 * under folder() and open them again through DOS paths under C:\LZ, so both names must lead to the
 * same folder of the sandbox. Functions ending in _data fill the rows that QFETCH reads in the
 * test of the same name. The full disk is played by a helper process.
 */
#include "platform/lz/lzexpand.h"

#include "lzfiles.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

using namespace plat;

namespace {

// A file size limit set with setrlimit holds for the whole process, so the limited copy runs in a
// process of its own and leaves this one free to write.
const QString kCopyHelper = QStringLiteral(TUNORA_BIN_DIR "/lz_copy_helper");

// The length is stored in bytes 10 to 13 with the lowest byte first: 10001 is 0x2711 and becomes
// 11 27 00 00. The array must already hold at least 14 bytes.
void setDeclaredLength(QByteArray& compressed, quint32 length)
{
    for (int i = 0; i < 4; ++i)
        compressed[10 + i] = char((length >> (8 * i)) & 0xFF);
}

// The cast to uchar keeps a byte of 0x80 or more from being widened as a negative number, which
// would set the higher bits of the sum. Needs at least 14 bytes, like setDeclaredLength.
quint32 declaredLength(const QByteArray& compressed)
{
    quint32 length = 0;
    for (int i = 0; i < 4; ++i)
        length |= quint32(uchar(compressed[10 + i])) << (8 * i);
    return length;
}

} // namespace

class TestLzExpand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void sourceContents_data();
    void sourceContents();
    void trailingBytes_data();
    void trailingBytes();
    void openFailures_data();
    void openFailures();
    void fullDisk_data();
    void fullDisk();

private:
    // Copies C:\LZ\<sourceName> to C:\LZ\OUT with LZOpenFile; the result and the output.
    std::pair<int64_t, QByteArray> copyByName(const QString& sourceName);
    QString folder() const { return mSandbox->driveC() + QStringLiteral("/LZ"); }

    std::unique_ptr<TestSandbox> mSandbox;
};

// Qt Test calls this before each data row and skips the row when a check here fails, so the tests
// can rely on mSandbox and on the LZ folder.
void TestLzExpand::init()
{
    mSandbox = std::make_unique<TestSandbox>();
    QVERIFY(mSandbox->isValid());
    QVERIFY(QDir().mkpath(folder()));
}

void TestLzExpand::cleanup()
{
    mSandbox.reset();
}

// The handles are not checked here. A source that fails to open gives a negative handle, which
// LZCopy hands back as its result, as openFailures expects, so the caller sees it in the first
// member. Both handles are closed before OUT is read back.
std::pair<int64_t, QByteArray> TestLzExpand::copyByName(const QString& sourceName)
{
    const int16_t source = LZOpenFile(QStringLiteral("C:\\LZ\\") + sourceName, OF_READ | OF_SHARE_DENY_WRITE);
    const int16_t destination = LZOpenFile(QStringLiteral("C:\\LZ\\OUT"), OF_CREATE | OF_WRITE | OF_SHARE_EXCLUSIVE);
    const int64_t result = LZCopy(source, destination);
    LZClose(destination);
    LZClose(source);
    return {result, ReadFileBytes(folder() + QStringLiteral("/OUT"))};
}

void TestLzExpand::roundTrip_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::newRow("16 random bytes") << RandomBytes(16, 1);
    QTest::newRow("4 KiB + 1 random bytes, one past the window") << RandomBytes(4097, 2);
    QTest::newRow("1 MiB random bytes") << RandomBytes(1 << 20, 3);
    QTest::newRow("text") << SampleText();
}

// Written the way the setup program copies: into a descriptor of a file it opened itself.
void TestLzExpand::roundTrip()
{
    QFETCH(QByteArray, original);
    const QByteArray compressed = MsCompress(original);
    QVERIFY2(compressed.startsWith("SZDD"), "mscompress made no SZDD file");
    QVERIFY(WriteFileBytes(folder() + QStringLiteral("/FILE_"), compressed));
    const QByteArray expanded = MsExpand(folder() + QStringLiteral("/FILE_"));
    QCOMPARE(expanded, original);

    // mkstemp writes the final name over the XXXXXX, so the array must be writable, and outName
    // holds the real name when the file is read back below.
    QByteArray outName = QFile::encodeName(folder() + QStringLiteral("/.out.XXXXXX"));
    const int fd = ::mkstemp(outName.data());
    QVERIFY(fd >= 0);
    const int16_t source = LZOpenFile(QStringLiteral("c:\\lz\\file_"), OF_READ | OF_SHARE_DENY_WRITE);
    QVERIFY(source >= 0);
    const int16_t destination = LZOpenDescriptor(fd, OF_WRITE);
    QVERIFY(destination >= 0);
    // The handle wraps the very descriptor passed in, not a duplicate. LZClose must therefore
    // leave it open, or the close() further down would fail with EBADF.
    QCOMPARE(LZDescriptor(destination), fd);
    QCOMPARE(LZCopy(source, destination), int64_t(original.size()));
    LZClose(destination);
    LZClose(source);
    // The descriptor stays the caller's.
    QCOMPARE(::close(fd), 0);
    const QByteArray ours = ReadFileBytes(QFile::decodeName(outName));
    QCOMPARE(ours, original);
    QCOMPARE(ours, expanded);
}

void TestLzExpand::sourceContents_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<qint64>("result");
    QTest::addColumn<QByteArray>("output"); // checked only on success

    const QByteArray text = SampleText().left(10000);
    const QByteArray compressed = MsCompress(text);
    // The rows below cut and patch this file at fixed offsets, so they mean something only if it
    // is long enough and really keeps its length at byte 10.
    QVERIFY(compressed.size() > 20 && declaredLength(compressed) == quint32(text.size()));
    QByteArray longer = compressed;
    // With 10001 declared and data for 10000 the input runs out first and the copy fails. With
    // 9999 declared the copy stops early and succeeds.
    setDeclaredLength(longer, quint32(text.size() + 1));
    QByteArray shorter = compressed;
    setDeclaredLength(shorter, quint32(text.size() - 1));
    QByteArray zeroWithData = compressed;
    setDeclaredLength(zeroWithData, 0);
    QByteArray badMode = compressed;
    badMode[8] = 'B';
    const QByteArray header = compressed.left(14);

    const qint64 failed = LZERROR_READ;
    QTest::newRow("whole file") << compressed << qint64(text.size()) << text;
    // Eleven bytes hold the full signature but not the 14-byte header. A file counts as compressed
    // from 8 signature bytes on, so it fails here, while the 7-byte and 4-byte rows below are
    // copied as plain files.
    QTest::newRow("cut in the header") << compressed.left(11) << failed << QByteArray();
    QTest::newRow("signature only") << compressed.left(8) << failed << QByteArray();
    QTest::newRow("cut in the middle") << compressed.left(compressed.size() / 2) << failed << QByteArray();
    QTest::newRow("cut by one byte") << compressed.chopped(1) << failed << QByteArray();
    QTest::newRow("declared length larger than the data") << longer << failed << QByteArray();
    QTest::newRow("declared length smaller than the data: the rest is ignored")
        << shorter << qint64(text.size() - 1) << text.chopped(1);
    QTest::newRow("declared length 0 before data") << zeroWithData << qint64(0) << QByteArray();
    QTest::newRow("5 bytes after the data") << compressed + "\x01\x02\x03\x04\x05" << qint64(text.size()) << text;
    QTest::newRow("unknown mode byte") << badMode << failed << QByteArray();
    QTest::newRow("header of an empty file") << header.left(10) + QByteArray(4, '\0') << qint64(0) << QByteArray();
    QTest::newRow("the 4-byte file SZDD is copied as is") << QByteArray("SZDD") << qint64(4) << QByteArray("SZDD");
    QTest::newRow("7 bytes of the signature are copied as is") << header.left(7) << qint64(7) << header.left(7);
    QTest::newRow("empty file") << QByteArray() << qint64(0) << QByteArray();
    const QByteArray plain = RandomBytes(70000, 4);
    QTest::newRow("plain file past the copy buffer") << plain << qint64(plain.size()) << plain;
}

void TestLzExpand::sourceContents()
{
    QFETCH(QByteArray, source);
    QFETCH(qint64, result);
    QFETCH(QByteArray, output);
    QVERIFY(WriteFileBytes(folder() + QStringLiteral("/SOURCE.BI_"), source));
    const auto [copied, written] = copyByName(QStringLiteral("SOURCE.BI_"));
    QCOMPARE(copied, result);
    // A failed copy may leave part of the output behind, so its content is not compared, just its
    // size. Sources under 14 bytes have no length field to compare with.
    if (result >= 0)
        QCOMPARE(written, output);
    else if (source.size() >= 14)
        QVERIFY2(quint32(written.size()) <= declaredLength(source), "wrote past the declared length");
}

void TestLzExpand::trailingBytes_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("trailer");
    const QByteArray text = SampleText().left(9000);
    QTest::newRow("5 random bytes") << text << RandomBytes(5, 7);
    QTest::newRow("5 zero bytes") << text << QByteArray(5, '\0');
    QTest::newRow("5 bytes 0xFF") << text << QByteArray(5, '\xFF');
    QTest::newRow("one byte") << text << QByteArray("A");
    // The empty trailer is a marker: trailingBytes replaces it with the compressed data that
    // follows the 14-byte header.
    QTest::newRow("a second copy of the data") << RandomBytes(3000, 8) << QByteArray();
}

// msexpand decodes what follows the data as more data; the file itself is the declared
// length of that output.
void TestLzExpand::trailingBytes()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, trailer);
    const QByteArray compressed = MsCompress(original);
    QVERIFY2(compressed.startsWith("SZDD"), "mscompress made no SZDD file");
    if (trailer.isEmpty())
        trailer = compressed.mid(14);
    QVERIFY(WriteFileBytes(folder() + QStringLiteral("/TRAIL.BI_"), compressed + trailer));
    const QByteArray expanded = MsExpand(folder() + QStringLiteral("/TRAIL.BI_"));
    QVERIFY2(expanded.size() >= original.size(), expanded.left(40).constData());

    const auto [copied, written] = copyByName(QStringLiteral("TRAIL.BI_"));
    QCOMPARE(copied, qint64(original.size()));
    QCOMPARE(written, expanded.left(original.size()));
    QCOMPARE(written, original);
}

void TestLzExpand::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("style");
    QTest::newRow("missing source") << QStringLiteral("C:\\LZ\\MISSING.TXT") << uint(OF_READ);
    QTest::newRow("source is a folder") << QStringLiteral("C:\\LZ") << uint(OF_READ);
    QTest::newRow("source is a FIFO") << QStringLiteral("C:\\LZ\\FIFO") << uint(OF_READ);
    QTest::newRow("destination in a missing folder") << QStringLiteral("C:\\NONE\\OUT.TXT")
                                                     << uint(OF_CREATE | OF_WRITE);
    QTest::newRow("destination is a folder") << QStringLiteral("C:\\LZ") << uint(OF_CREATE | OF_WRITE);
    QTest::newRow("drive not mapped") << QStringLiteral("Q:\\X.TXT") << uint(OF_READ);
}

void TestLzExpand::openFailures()
{
    QFETCH(QString, name);
    QFETCH(uint, style);
    // The FIFO has no writer, so an ordinary blocking open for reading would hang the test instead
    // of returning an error.
    QCOMPARE(::mkfifo(QFile::encodeName(folder() + QStringLiteral("/FIFO")).constData(), 0600), 0);
    QCOMPARE(LZOpenFile(name, uint16_t(style)), LZERROR_BADINHANDLE);
    QCOMPARE(LZCopy(LZERROR_BADINHANDLE, 0), int64_t(LZERROR_BADINHANDLE));
}

void TestLzExpand::fullDisk_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("compressed source") << true;
    QTest::newRow("plain source") << false;
}

void TestLzExpand::fullDisk()
{
    QFETCH(bool, compressed);
    // The output needs 200000 bytes in both rows, well past the 65536 the helper may write, so the
    // limit is hit in the middle of the copy.
    const QByteArray original = RandomBytes(200000, 5);
    if (compressed) {
        QVERIFY(WriteFileBytes(folder() + QStringLiteral("/BIG"), MsCompress(original)));
    } else {
        QVERIFY(WriteFileBytes(folder() + QStringLiteral("/BIG"), original));
    }
    QProcess helper;
    helper.start(kCopyHelper, {QStringLiteral("C:\\LZ\\BIG"), QStringLiteral("C:\\LZ\\OUT"),
                               QStringLiteral("65536")});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(helper.readAllStandardOutput().trimmed().toLongLong(), qint64(LZERROR_WRITE));
    QVERIFY(ReadFileBytes(folder() + QStringLiteral("/OUT")).size() <= 65536);
}

QTEST_GUILESS_MAIN(TestLzExpand)
#include "tst_lzexpand.moc"
