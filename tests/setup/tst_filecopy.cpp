// The setup's file copy: expansion judged by msexpand, compressed input that is cut or
// lies about its length, targets that cannot be written, links, modes and a full disk;
// a failed copy leaves no part of the new file and the older file whole.
#include "setup/filecopy.h"

#include "lzfiles.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kHelper = QStringLiteral(TUNORA_BIN_DIR "/filecopy_helper");

// An SZDD header is 14 bytes long and holds the expanded length in bytes 10 to 13, lowest byte
// first: 12001 is 0x2EE1 and is stored as E1 2E 00 00. The array must already hold the whole
// header.
void setDeclaredLength(QByteArray& compressed, quint32 length)
{
    for (int i = 0; i < 4; ++i)
        compressed[10 + i] = char((length >> (8 * i)) & 0xFF);
}

// The message CopyFileLZ raised, or "copied".
QString copyOutcome(const QString& source, const QString& dest)
{
    // An exception of another type is not turned into text; it leaves the helper and fails the
    // test.
    try {
        setup::CopyFileLZ(source, dest);
        return QStringLiteral("copied");
    } catch (const plat::EInOutError& e) {
        return e.Message();
    }
}

// lstat does not follow a link, so a link left at path shows as a link and not as the file behind
// it. A path that cannot be read gives 0, which is no file type at all.
mode_t modeOf(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

// The copy is called with DOS paths under C:\SRC and C:\DST, and its results are checked through
// the host paths that src() and dst() give for the same folders. A row usually compares three
// things: the message, the target's bytes and the list of names in DST, where a left-over
// temporary file would show.
class TestFileCopy : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addBackslash_data();
    void addBackslash();
    void pCharOf_data();
    void pCharOf();
    void roundTrip_data();
    void roundTrip();
    void badCompressedInput_data();
    void badCompressedInput();
    void refusedPaths_data();
    void refusedPaths();
    void linkAtTargetIsReplaced();
    void modeFollowsTheSource_data();
    void modeFollowsTheSource();
    void fullDisk_data();
    void fullDisk();

private:
    // Without a name this is the folder itself, with a slash at its end.
    QString src(const QString& name = {}) const { return mBox->driveC() + QStringLiteral("/SRC/") + name; }
    QString dst(const QString& name = {}) const { return mBox->driveC() + QStringLiteral("/DST/") + name; }
    // The names in DST, hidden ones (a left-over temporary file) included.
    QStringList targetFolder() const
    {
        return QDir(dst()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<TestSandbox> mBox;
};

void TestFileCopy::init()
{
    // QtTest calls init() before each data row, so each row starts with two empty folders and no
    // file of an earlier row can hide a failure.
    mBox = std::make_unique<TestSandbox>();
    QVERIFY(QDir().mkpath(src()) && QDir().mkpath(dst()));
}

void TestFileCopy::cleanup()
{
    // A folder without write permission keeps its entries from being deleted, so this comes before
    // the sandbox goes. It also needs mBox, which dst() reads.
    setMode(dst(), 0755);
    mBox.reset();
}

void TestFileCopy::addBackslash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("folder") << "C:\\Radio" << "C:\\Radio\\";
    QTest::newRow("ends with one") << "C:\\Radio\\" << "C:\\Radio\\";
    QTest::newRow("empty") << "" << "\\";
    // The result is at most 255 characters long. 254 and the backslash just fit; at 255 there is
    // no room, so the next row comes back unchanged, without a backslash at its end.
    QTest::newRow("254 characters") << QString(254, QLatin1Char('x')) << QString(254, QLatin1Char('x')) + "\\";
    QTest::newRow("255 characters stay") << QString(255, QLatin1Char('x')) << QString(255, QLatin1Char('x'));
}

void TestFileCopy::addBackslash()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(setup::AddBackslash(text), result);
}

void TestFileCopy::pCharOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("short") << "C:\\A.TXT" << "C:\\A.TXT";
    QTest::newRow("254 characters fit") << QString(254, QLatin1Char('x')) << QString(254, QLatin1Char('x'));
    // The size of 255 counts the closing NUL, which leaves 254 characters of text. A longer path
    // is cut without an error, which is why the refusal of 255-character paths is tested further
    // down.
    QTest::newRow("255 characters lose the last") << QString(255, QLatin1Char('x')) << QString(254, QLatin1Char('x'));
    QTest::newRow("a NUL ends it") << QStringLiteral("C:\\A") + QChar(0) + "B" << "C:\\A";
}

void TestFileCopy::pCharOf()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(setup::PCharOf(text, 255), result);
}

void TestFileCopy::roundTrip_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::newRow("16 random bytes") << RandomBytes(16, 11);
    // One byte more than the 4096-byte window that SZDD compression looks back into, so the window
    // wraps round.
    QTest::newRow("4 KiB + 1 random bytes") << RandomBytes(4097, 12);
    QTest::newRow("1 MiB random bytes") << RandomBytes(1 << 20, 13);
    QTest::newRow("text") << SampleText();
}

void TestFileCopy::roundTrip()
{
    QFETCH(QByteArray, original);
    const QByteArray compressed = MsCompress(original);
    QVERIFY(compressed.startsWith("SZDD"));
    QVERIFY(WriteFileBytes(src(QStringLiteral("FILE.BI_")), compressed));
    QCOMPARE(copyOutcome(QStringLiteral("C:\\SRC\\FILE.BI_"), QStringLiteral("C:\\DST\\FILE.BIN")), QStringLiteral("copied"));
    const QByteArray ours = ReadFileBytes(dst(QStringLiteral("FILE.BIN")));
    QCOMPARE(ours, original);
    // msexpand gives a second opinion on the same compressed file, beside the comparison with the
    // original.
    QCOMPARE(ours, MsExpand(src(QStringLiteral("FILE.BI_"))));
    QCOMPARE(targetFolder(), QStringList{QStringLiteral("FILE.BIN")});
}

void TestFileCopy::badCompressedInput_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QByteArray>("target"); // afterwards; an older "old contents" was there

    const QByteArray text = SampleText().left(12000);
    const QByteArray compressed = MsCompress(text);
    // Makes sure that the cuts below fall where their names say, well inside a file with data
    // after its header.
    QVERIFY(compressed.size() > 100);
    QByteArray longer = compressed;
    // One more byte than the data can give: the input runs out before the declared length is
    // reached, and the copy must fail.
    setDeclaredLength(longer, quint32(text.size() + 1));
    QByteArray shorter = compressed;
    // One byte fewer than the data gives: the copy stops at the declared length and succeeds.
    setDeclaredLength(shorter, quint32(text.size() - 1));
    const QString failed = QStringLiteral("Error copying file \"C:\\SRC\\BAD.TX_\"");
    const QByteArray old = "old contents";
    QTest::newRow("cut in the header") << compressed.left(11) << failed << old;
    // 11 bytes end inside the length field, with one of its four bytes present.
    QTest::newRow("cut in the middle") << compressed.left(compressed.size() / 2) << failed << old;
    QTest::newRow("cut by one byte") << compressed.chopped(1) << failed << old;
    QTest::newRow("declared length larger than the data") << longer << failed << old;
    // The expected target lacks the last byte of the text, because the declared length decides
    // where the output ends. The row after it holds for the same reason: input beyond that point
    // is not looked at.
    QTest::newRow("declared length smaller than the data: the rest is ignored")
        << shorter << "copied" << text.chopped(1);
    QTest::newRow("5 bytes after the data") << compressed + "\x01\x02\x03\x04\x05" << "copied" << text;
    // Too short to hold the full signature, so it counts as a plain file and not as a damaged
    // compressed one.
    QTest::newRow("the 4-byte file SZDD is copied as it is") << QByteArray("SZDD") << "copied" << QByteArray("SZDD");
}

void TestFileCopy::badCompressedInput()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, target);
    QVERIFY(WriteFileBytes(src(QStringLiteral("BAD.TX_")), source));
    // The older file gives both outcomes something to prove: a failure must leave these bytes
    // alone, and a success must replace them all.
    QVERIFY(WriteFileBytes(dst(QStringLiteral("BAD.TXT")), "old contents"));
    QCOMPARE(copyOutcome(QStringLiteral("C:\\SRC\\BAD.TX_"), QStringLiteral("C:\\DST\\BAD.TXT")), outcome);
    QCOMPARE(ReadFileBytes(dst(QStringLiteral("BAD.TXT"))), target);
    QCOMPARE(targetFolder(), QStringList{QStringLiteral("BAD.TXT")});
}

void TestFileCopy::refusedPaths_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QString>("outcome");
    // Paths of 255 characters: "C:\\SRC\\" or "C:\\DST\\", a folder, "\\" and a name of 12.
    const QString deep = QString(235, QLatin1Char('D'));
    const auto destError = [](const QString& dest) {
        return QStringLiteral("Error opening destination file \"%1\"").arg(dest);
    };
    QTest::newRow("missing source") << "C:\\SRC\\NONE.TXT" << "C:\\DST\\A.TXT"
                                    << "Error opening source file \"C:\\SRC\\NONE.TXT\"";
    // A folder can often be opened like a file, so it needs a refusal of its own; the message is
    // that of a missing source.
    QTest::newRow("source is a folder") << "C:\\SRC" << "C:\\DST\\A.TXT" << "Error opening source file \"C:\\SRC\"";
    QTest::newRow("a folder at the target's name") << "C:\\SRC\\A.TXT" << "C:\\DST\\FOLDER" << destError("C:\\DST\\FOLDER");
    QTest::newRow("target read-only") << "C:\\SRC\\A.TXT" << "C:\\DST\\LOCKED.TXT" << destError("C:\\DST\\LOCKED.TXT");
    QTest::newRow("a read-only folder") << "C:\\SRC\\A.TXT" << "C:\\RO\\A.TXT" << destError("C:\\RO\\A.TXT");
    QTest::newRow("missing folder") << "C:\\SRC\\A.TXT" << "C:\\NONE\\A.TXT" << destError("C:\\NONE\\A.TXT");
    QTest::newRow("unmapped drive") << "C:\\SRC\\A.TXT" << "Q:\\A.TXT" << destError("Q:\\A.TXT");
    // Cut to 254 characters, each would name another file: ...\\ABCDEFGH.TX.
    const QString dest255 = QStringLiteral("C:\\DST\\%1\\ABCDEFGH.TXT").arg(deep);
    QTest::newRow("a target of 255 characters") << "C:\\SRC\\A.TXT" << dest255 << destError(dest255);
    const QString source255 = QStringLiteral("C:\\SRC\\%1\\ABCDEFGH.TXT").arg(deep);
    QTest::newRow("a source of 255 characters") << source255 << "C:\\DST\\A.TXT"
                                                << QStringLiteral("Error opening source file \"%1\"").arg(source255);
}

void TestFileCopy::refusedPaths()
{
    QFETCH(QString, source);
    QFETCH(QString, dest);
    QFETCH(QString, outcome);
    QVERIFY(WriteFileBytes(src(QStringLiteral("A.TXT")), "new"));
    // Must be the same 235 as in the data function: 7 for the drive and folder, 235, a backslash
    // and 12 for the name make 255. A single name of 235 still fits the 255-byte limit of Linux.
    const QString deep = QString(235, QLatin1Char('D'));
    // The long source and the long target's folder both exist, so only the length of the path can
    // be the reason for the refusal.
    QVERIFY(WriteFileBytes(src(deep + QStringLiteral("/ABCDEFGH.TXT")), "deep"));
    QVERIFY(QDir().mkpath(dst(deep)));
    QVERIFY(QDir().mkpath(dst(QStringLiteral("FOLDER"))));
    QVERIFY(WriteFileBytes(dst(QStringLiteral("LOCKED.TXT")), "locked"));
    // DST itself stays writable, so the refusal has to come from the mode of the file and not from
    // its folder.
    QVERIFY(setMode(dst(QStringLiteral("LOCKED.TXT")), 0444));
    const QString readOnly = mBox->driveC() + QStringLiteral("/RO");
    // Permission bits do not hold root back, so the row for this folder needs an ordinary user.
    QVERIFY(QDir().mkpath(readOnly) && setMode(readOnly, 0555));
    // Taken after the preparations and before the copy, so that any name the refused copy adds or
    // removes shows as a difference.
    const QStringList before = targetFolder();
    QCOMPARE(copyOutcome(source, dest), outcome);
    QCOMPARE(targetFolder(), before);
    QVERIFY(QDir(dst(deep)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QCOMPARE(ReadFileBytes(dst(QStringLiteral("LOCKED.TXT"))), QByteArray("locked"));
    QVERIFY(QDir(readOnly).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestFileCopy::linkAtTargetIsReplaced()
{
    // Lies outside both drive folders. A copy that wrote through the link would change this file
    // and leave the link in place; the checks at the end rule out both.
    const QString outside = mBox->root() + QStringLiteral("/outside.txt");
    QVERIFY(WriteFileBytes(outside, "outside"));
    QVERIFY(QFile::link(outside, dst(QStringLiteral("A.TXT"))));
    QVERIFY(WriteFileBytes(src(QStringLiteral("A.TXT")), "new"));
    QCOMPARE(copyOutcome(QStringLiteral("C:\\SRC\\A.TXT"), QStringLiteral("C:\\DST\\A.TXT")), QStringLiteral("copied"));
    // Relies on modeOf not following links: a link that was still there would not count as a
    // regular file.
    QVERIFY(S_ISREG(modeOf(dst(QStringLiteral("A.TXT")))));
    QCOMPARE(ReadFileBytes(dst(QStringLiteral("A.TXT"))), QByteArray("new"));
    QCOMPARE(ReadFileBytes(outside), QByteArray("outside"));
}

void TestFileCopy::modeFollowsTheSource_data()
{
    QTest::addColumn<uint>("sourceMode");
    QTest::addColumn<uint>("targetMode");
    // The rows fit one rule: add write for the owner, then take write from group and others. 0444
    // becomes 0644 and 0666 becomes 0644, while 0755 and 0700 stay. Without the added bit, a file
    // installed from a read-only disk would be refused as a target the next time, like LOCKED.TXT
    // above.
    QTest::newRow("an executable stays executable") << 0755u << 0755u;
    QTest::newRow("group and others lose write") << 0666u << 0644u;
    QTest::newRow("a read-only disk file stays replaceable") << 0444u << 0644u;
    QTest::newRow("private stays private") << 0700u << 0700u;
}

void TestFileCopy::modeFollowsTheSource()
{
    QFETCH(uint, sourceMode);
    QFETCH(uint, targetMode);
    QVERIFY(WriteFileBytes(src(QStringLiteral("PROG")), "#!/bin/sh\n"));
    QVERIFY(setMode(src(QStringLiteral("PROG")), mode_t(sourceMode)));
    QCOMPARE(copyOutcome(QStringLiteral("C:\\SRC\\PROG"), QStringLiteral("C:\\DST\\PROG")), QStringLiteral("copied"));
    // The mask drops the file type, which st_mode carries in the same number, and keeps the
    // permission and special bits.
    QCOMPARE(uint(modeOf(dst(QStringLiteral("PROG"))) & 07777), targetMode);
}

void TestFileCopy::fullDisk_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("compressed source") << true;
    QTest::newRow("plain source") << false;
}

void TestFileCopy::fullDisk()
{
    QFETCH(bool, compressed);
    // Random bytes do not shrink, so the compressed source is large as well, and in both rows the
    // output is far beyond the 65536 handed to the helper.
    const QByteArray original = RandomBytes(200000, 14);
    QVERIFY(WriteFileBytes(src(QStringLiteral("BIG")), compressed ? MsCompress(original) : original));
    QVERIFY(WriteFileBytes(dst(QStringLiteral("BIG")), "old contents"));
    QProcess helper;
    // The copy runs in a process of its own, so the conditions set up for it cannot disturb the
    // test program.
    helper.start(kHelper, {QStringLiteral("C:\\SRC\\BIG"), QStringLiteral("C:\\DST\\BIG"), QStringLiteral("65536")});
    QVERIFY(helper.waitForFinished(30000));
    // The helper ends with 0 although the copy fails: it prints the outcome, and the text is what
    // is judged. Another exit code means that the helper itself went wrong.
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed(),
             QStringLiteral("Error copying file \"C:\\SRC\\BIG\""));
    QCOMPARE(ReadFileBytes(dst(QStringLiteral("BIG"))), QByteArray("old contents"));
    // The partly written output must be gone too, and not merely kept away from the old file.
    QCOMPARE(targetFolder(), QStringList{QStringLiteral("BIG")});
}

// Runs with a core application alone, so these tests need no display.
QTEST_GUILESS_MAIN(TestFileCopy)
#include "tst_filecopy.moc"
