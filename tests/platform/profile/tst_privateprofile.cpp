/*
 * Checks the INI profile functions by placing raw bytes in the sandbox's Windows directory,
 * calling the functions with bare or DOS file names, and comparing both the returned values and
 * the bytes left on disk. The reading and rewriting tables fix the syntax: names, line ends,
 * encodings and where new lines go. Further tests cover how file names are matched, when a write
 * must be refused, and what is kept of the old file. Separate processes play the other programs
 * that write, lock or edit the same file. A refused write is expected to leave the old content as
 * it was.
 */
#include "platform/profile/inidocument.h"
#include "platform/profile/privateprofile.h"

#include "renamewatch.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>

using namespace plat;

namespace {

// The writer has to be a separate process, because one test kills it with SIGKILL and another lets
// two of them compete for the same file.
const QString kWriter = QStringLiteral(TUNORA_BIN_DIR "/profile_writer");

// A file that cannot be opened gives a text no test expects, so a missing file is never mistaken
// for an empty one in a comparison.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The file is flushed and closed when it goes out of scope, so the bytes are in place for the
// profile functions once this returns.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Files of a folder, hidden ones included.
QStringList filesIn(const QString& folder)
{
    // Hidden names are listed so that a leftover temporary file makes the comparisons fail. System
    // adds special files such as FIFOs; folders are left out.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestPrivateProfile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void read_data();
    void read();
    void rewrite_data();
    void rewrite();
    void unwritableNames_data();
    void unwritableNames();
    void sectionInFileOrder();
    void profileInt_data();
    void profileInt();
    void fileNames();
    void everySpellingFindsOneOfSeveralVariants_data();
    void everySpellingFindsOneOfSeveralVariants();
    void brokenFileKeepsItsLines();
    void keepsModeAndWritesThroughLink();
    void readOnlyPlaceRefusesWrite_data();
    void readOnlyPlaceRefusesWrite();
    void killedWriterLeavesWholeFile();
    void twoWritersLoseNoUpdate();
    void oddFileInItsPlace_data();
    void oddFileInItsPlace();
    void oversizedFileIsNeitherReadNorWritten();
    void lockHeldElsewhereFailsTheWriteOnly();
    void changeByAnotherProcessIsSeen();
    void severalKeysInOneRewrite();

private:
    std::unique_ptr<TestSandbox> mSandbox;
};

void TestPrivateProfile::init()
{
    mSandbox = std::make_unique<TestSandbox>();
    QVERIFY(mSandbox->isValid());
}

void TestPrivateProfile::cleanup()
{
    mSandbox.reset();
}

// The value column tells a null string from an empty one: null means the caller's default must
// come back, while "" means the key is there with nothing after the equals sign.
void TestPrivateProfile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // null: missing
    QTest::newRow("plain") << QByteArray("[Basic]\nPort=2\n") << "Basic" << "Port" << "2";
    QTest::newRow("names without case, CRLF") << QByteArray("[BASIC]\r\nport=2\r\n") << "basic" << "PORT" << "2";
    // Blanks are ignored around section and key names, in the file as well as in the call, but
    // everything after the equals sign belongs to the value. "Port  = 2 " therefore gives " 2 "
    // with both blanks.
    QTest::newRow("blanks around names, value kept as stored")
        << QByteArray("  [ Basic ]  \n\t Port  = 2 \n") << " Basic" << "Port " << " 2 ";
    QTest::newRow("quotes kept") << QByteArray("[a]\nk=\"x\"\n") << "a" << "k" << "\"x\"";
    QTest::newRow("second = belongs to the value") << QByteArray("[a]\nk=b=c\n") << "a" << "k" << "b=c";
    QTest::newRow("empty value is present") << QByteArray("[a]\nk=\n") << "a" << "k" << "";
    QTest::newRow("last line without line end") << QByteArray("[a]\nk=v") << "a" << "k" << "v";
    QTest::newRow("comment") << QByteArray("[a]\n;k=1\n") << "a" << "k" << QString();
    QTest::newRow("key before any section") << QByteArray("k=1\n[a]\n") << "a" << "k" << QString();
    QTest::newRow("key of another section") << QByteArray("[a]\n[b]\nk=1\n") << "a" << "k" << QString();
    // Without a closing bracket the line is just a bad line and does not end section a, so k is
    // still found there.
    QTest::newRow("unterminated header is no section")
        << QByteArray("[a]\n[broken\nk=1\n") << "a" << "k" << "1";
    QTest::newRow("repeated section is one") << QByteArray("[a]\nx=1\n[b]\n[A]\nz=3\n") << "a" << "z" << "3";
    QTest::newRow("first of a repeated key wins") << QByteArray("[a]\nk=1\nK=2\n") << "a" << "k" << "1";
    // The encoding is settled line by line. E9 at the end of a line is not valid UTF-8, so that
    // line is read as Latin-1; C3 A9 in the next row is valid UTF-8 and gives the same letter.
    QTest::newRow("Latin-1 line") << QByteArray("[a]\nk=Caf\xe9\n") << "a" << "k" << QStringLiteral("Caf\u00e9");
    QTest::newRow("UTF-8 line") << QByteArray("[a]\nk=Caf\xc3\xa9\n") << "a" << "k" << QStringLiteral("Caf\u00e9");
    // The blank name is empty once its blanks are ignored. It must not match the header [], so the
    // default comes back.
    QTest::newRow("blank name finds no empty section") << QByteArray("[]\nk=1\n") << " " << "k" << QString();
    QTest::newRow("missing section") << QByteArray("[a]\nk=1\n") << "b" << "k" << QString();
    // The length is passed because the bytes contain NUL; without it the array would end at the
    // first one, which here is the very first byte.
    QTest::newRow("binary garbage") << QByteArray("\0\xff[a\0]\n\0=\xfe\n", 12) << "a" << "k" << QString();
    // CR CR LF is one line end. If just CR LF were taken off, the value would come back as 12
    // followed by a CR.
    QTest::newRow("CR CR LF line ends") << QByteArray("[a]\r\r\nx=1\r\r\nk=12\r\r\n") << "a" << "k" << "12";
    QTest::newRow("CR line ends") << QByteArray("[a]\rx=1\rk=12\r[b]\rk=2\r") << "a" << "k" << "12";
    QTest::newRow("CR line ends, last line without one") << QByteArray("[a]\rk=12") << "a" << "k" << "12";
    QTest::newRow("mixed line ends") << QByteArray("[a]\nx=1\r\ny=2\rk=12\r\r\n") << "a" << "k" << "12";
    // The last three characters form one CR CR LF, and the CR before them is a line end of its
    // own. The empty line between them does not end the section.
    QTest::newRow("CR CR CR LF leaves an empty line") << QByteArray("[a]\r\r\r\nk=12\r\n") << "a" << "k" << "12";
    QTest::newRow("byte-order mark before the first section")
        << QByteArray("\xEF\xBB\xBF[a]\r\nk=12\r\n") << "a" << "k" << "12";
    // The mark is skipped at the very start of the file and nowhere else. Here it stands before
    // the bracket, so the line is no header, k stays in section a, and section b does not exist.
    QTest::newRow("byte-order mark later is part of the line")
        << QByteArray("[a]\n\xEF\xBB\xBF[b]\nk=1\n") << "b" << "k" << QString();
    QTest::newRow("two byte-order marks: the second hides the section")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[a]\nk=1\n") << "a" << "k" << QString();
}

void TestPrivateProfile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QVERIFY(writeBytes(mSandbox->inWindowsDir(QStringLiteral("test.ini")), content));
    // A default that no row stores as a value shows whether the key was missing or was found
    // empty.
    const QString missing = QStringLiteral("<default>");
    QCOMPARE(GetPrivateProfileString(section, key, missing, QStringLiteral("test.ini")),
             value.isNull() ? missing : value);
}

void TestPrivateProfile::rewrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // The old line is kept up to and including its equals sign, with its own case and blanks, and
    // just the rest is replaced. "port = 1" becomes "port =2" although the call says Port.
    QTest::newRow("in place, other lines kept")
        << QByteArray("; top\n[Basic]\nport = 1\nbad line\nOther=x\n") << "BASIC" << "Port" << "2"
        << QByteArray("; top\n[Basic]\nport =2\nbad line\nOther=x\n");
    // The new line goes directly after x=1, not at the end of the section's lines. The empty line
    // and the comment that follow would otherwise be cut off from the header of b they stand
    // above.
    QTest::newRow("new key after the section's last key")
        << QByteArray("[a]\nx=1\n\n; b\n[b]\ny=2\n") << "a" << "z" << "3"
        << QByteArray("[a]\nx=1\nz=3\n\n; b\n[b]\ny=2\n");
    QTest::newRow("new key in an empty section") << QByteArray("[a]\n[b]\n") << "a" << "k" << "v"
        << QByteArray("[a]\nk=v\n[b]\n");
    // A new section is set off by an empty line, and both that line and the new ones use the CR LF
    // found in the file. In the empty file below no empty line is put in front.
    QTest::newRow("new section in the file's line ends")
        << QByteArray("[a]\r\nx=1\r\n") << "b" << "y" << "2" << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    // The unfinished last line must get a line end first, or the new key would run into it as
    // "x=1y=2".
    QTest::newRow("last line without line end") << QByteArray("[a]\nx=1") << "a" << "y" << "2"
        << QByteArray("[a]\nx=1\ny=2\n");
    QTest::newRow("empty file") << QByteArray() << "a" << "k" << "v" << QByteArray("[a]\nk=v\n");
    QTest::newRow("first of a repeated key") << QByteArray("[a]\nk=1\n[A]\nk=2\n") << "a" << "K" << "3"
        << QByteArray("[a]\nk=3\n[A]\nk=2\n");
    QTest::newRow("blanks kept") << QByteArray("[a]\nk=1\n") << "a" << "k" << "  x  " << QByteArray("[a]\nk=  x  \n");
    QTest::newRow("CR CR LF kept, and new lines end so")
        << QByteArray("[a]\r\r\nx=1\r\r\n[c]\r\r\n") << "a" << "y" << "2"
        << QByteArray("[a]\r\r\nx=1\r\r\ny=2\r\r\n[c]\r\r\n");
    QTest::newRow("CR line ends kept, value in place")
        << QByteArray("[a]\rx=1\rk=5\r") << "a" << "k" << "6" << QByteArray("[a]\rx=1\rk=6\r");
    // Three things are added in order: the missing CR after x=1, an empty line that is a single
    // CR, and then the new section with CR ends.
    QTest::newRow("new section in CR line ends")
        << QByteArray("[a]\rx=1") << "b" << "y" << "2" << QByteArray("[a]\rx=1\r\r[b]\ry=2\r");
    QTest::newRow("each line keeps its own end")
        << QByteArray("[a]\nx=1\r\nk=5\r\r\n; end\r") << "a" << "k" << "6"
        << QByteArray("[a]\nx=1\r\nk=6\r\r\n; end\r");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF[a]\r\nk=5\r\n") << "a" << "k" << "6" << QByteArray("\xEF\xBB\xBF[a]\r\nk=6\r\n");
    // A file that holds just the mark counts as empty, so no empty line is added, and the mark
    // stays in front of the new header.
    QTest::newRow("byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF") << "a" << "k" << "v" << QByteArray("\xEF\xBB\xBF[a]\nk=v\n");
    // Each such character becomes one blank, so CR LF gives two. Written as they are, they would
    // start new lines, and the value could add a section [Evil] to the file.
    QTest::newRow("CR, LF and NUL become blanks")
        << QByteArray("[a]\n") << "a" << "k" << QStringLiteral("a\r\n[Evil]\r\nx=1") + QChar(0) + QStringLiteral("z")
        << QByteArray("[a]\nk=a  [Evil]  x=1 z\n");
}

void TestPrivateProfile::rewrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString path = mSandbox->inWindowsDir(QStringLiteral("test.ini"));
    QVERIFY(writeBytes(path, before));
    // The file on disk is test.ini but the call says TEST.INI. The listing at the end shows that
    // the write found the existing file and made neither a second one nor a leftover.
    QVERIFY(WritePrivateProfileString(section, key, value, QStringLiteral("TEST.INI")));
    QCOMPARE(readBytes(path), after);
    // Builds the value a read must return. It equals the written value except in the row with CR,
    // LF and NUL.
    QString blanked = value;
    for (QChar& c : blanked) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    }
    QCOMPARE(GetPrivateProfileString(section, key, {}, QStringLiteral("test.ini")), blanked);
    QCOMPARE(filesIn(mSandbox->windowsDir()), QStringList{QStringLiteral("test.ini")});
}

// These names could not be read back as written. Key "k=v" with value x would become the line
// k=v=x, which reads as key k with value v=x, and ";k" would turn into a comment.
void TestPrivateProfile::unwritableNames_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("empty section") << "" << "k";
    QTest::newRow("blank key") << "a" << "  ";
    QTest::newRow("] in section") << "a]b" << "k";
    QTest::newRow("= in key") << "a" << "k=v";
    QTest::newRow("key as a comment") << "a" << ";k";
    QTest::newRow("key as a section") << "a" << "[k";
}

void TestPrivateProfile::unwritableNames()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QString path = mSandbox->inWindowsDir(QStringLiteral("test.ini"));
    const QByteArray before("[a]\nk=1\n");
    QVERIFY(writeBytes(path, before));
    QVERIFY(!WritePrivateProfileString(section, key, QStringLiteral("x"), QStringLiteral("test.ini")));
    QCOMPARE(readBytes(path), before);
}

void TestPrivateProfile::sectionInFileOrder()
{
    QVERIFY(writeBytes(mSandbox->inWindowsDir(QStringLiteral("list.ini")),
                       "[Disk1]\nB.EX_=i,B.EXE\n; note\nA.DL_=s,A.DLL\n[Other]\nX=1\n"
                       "[disk1]\nb.ex_=w,later\nC.TXT=\n"));
    // The two headers differ in case but are one section, so their entries come as one list in
    // file order. The later b.ex_ is dropped because B.EX_ was seen first, the comment is skipped,
    // and C.TXT stays with an empty value.
    const QList<ProfileEntry> entries = GetPrivateProfileSection(QStringLiteral("DISK1"), QStringLiteral("list.ini"));
    QStringList lines;
    for (const ProfileEntry& entry : entries)
        lines << entry.key + QLatin1Char('=') + entry.value;
    QCOMPARE(lines, (QStringList{"B.EX_=i,B.EXE", "A.DL_=s,A.DLL", "C.TXT="}));
    QVERIFY(GetPrivateProfileSection(QStringLiteral("none"), QStringLiteral("list.ini")).isEmpty());
    QVERIFY(GetPrivateProfileSection(QStringLiteral("Disk1"), QStringLiteral("missing.ini")).isEmpty());
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "
// 12abc" gives 12. A key that is present without digits gives 0; the default 77 is for a missing
// key.
void TestPrivateProfile::profileInt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "k=12" << 12;
    QTest::newRow("blanks and a tail") << "k=  12abc" << 12;
    QTest::newRow("negative") << "k=-5" << -5;
    QTest::newRow("no digits") << "k=abc" << 0;
    QTest::newRow("empty") << "k=" << 0;
    QTest::newRow("missing") << "other=1" << 77;
}

void TestPrivateProfile::profileInt()
{
    QFETCH(QString, line);
    QFETCH(int, value);
    QVERIFY(writeBytes(mSandbox->inWindowsDir(QStringLiteral("int.ini")), "[a]\n" + line.toUtf8() + "\n"));
    QCOMPARE(GetPrivateProfileInt(QStringLiteral("a"), QStringLiteral("k"), 77, QStringLiteral("int.ini")), value);
}

void TestPrivateProfile::fileNames()
{
    // A bare name lies in the Windows directory, and all spellings of a name are one file.
    QVERIFY(WritePrivateProfileString(QStringLiteral("basic"), QStringLiteral("port"), QStringLiteral("1"),
                                      QStringLiteral("Radio.INI")));
    // The full path in lower case must lead to the Radio.INI made by the first call. The file name
    // and the names inside keep the spelling of that first call; just the value changes, which
    // gives "[basic]\nport=2\n".
    QVERIFY(WritePrivateProfileString(QStringLiteral("BASIC"), QStringLiteral("Port"), QStringLiteral("2"),
                                      QStringLiteral("c:\\windows\\radio.ini")));
    QCOMPARE(filesIn(mSandbox->windowsDir()), QStringList{QStringLiteral("Radio.INI")});
    QCOMPARE(readBytes(mSandbox->inWindowsDir(QStringLiteral("Radio.INI"))), QByteArray("[basic]\nport=2\n"));

    // WriteProfileString works on win.ini, so the value must be visible both through the general
    // function with that name and through GetProfileString.
    QVERIFY(WriteProfileString(QStringLiteral("intl"), QStringLiteral("sDecimal"), QStringLiteral(",")));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Intl"), QStringLiteral("sdecimal"), {},
                                     QStringLiteral("win.ini")),
             QStringLiteral(","));
    QCOMPARE(GetProfileString(QStringLiteral("intl"), QStringLiteral("sDecimal"), {}), QStringLiteral(","));

    // A folder that does not exist, or a drive that is not mapped, cannot be written.
    QVERIFY(!WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v"),
                                       QStringLiteral("C:\\NOWHERE\\x.ini")));
    // The refused write must not have created the missing folder on the way.
    QVERIFY(!QFileInfo::exists(mSandbox->driveC() + QStringLiteral("/NOWHERE")));
    QVERIFY(!WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v"),
                                       QStringLiteral("Q:\\x.ini")));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("d"),
                                     QStringLiteral("Q:\\x.ini")),
             QStringLiteral("d"));
}

// When several files differ just in case, the all-lower-case name is preferred. Without one, these
// rows expect RADIO.INI over Radio.ini, and a single file is taken whatever its case. The rows
// need a host file system that tells upper from lower case.
void TestPrivateProfile::everySpellingFindsOneOfSeveralVariants_data()
{
    QTest::addColumn<QStringList>("variants"); // in the Windows directory
    QTest::addColumn<QString>("found");
    QTest::newRow("the lower-case one among them") << QStringList{"Radio.ini", "radio.ini", "Radio.INI"} << "radio.ini";
    QTest::newRow("no lower-case one") << QStringList{"Radio.ini", "RADIO.INI"} << "RADIO.INI";
    QTest::newRow("one of another case") << QStringList{"Radio.INI"} << "Radio.INI";
}

// The programs spell their one settings file in several ways; each spelling must reach the
// same file, or one program's settings would be lost to the other.
void TestPrivateProfile::everySpellingFindsOneOfSeveralVariants()
{
    QFETCH(QStringList, variants);
    QFETCH(QString, found);
    // Each variant stores its own name under From, so the value read later tells which of the
    // files was opened.
    for (const QString& name : variants)
        QVERIFY(writeBytes(mSandbox->inWindowsDir(name), "[Basic]\nFrom=" + name.toLatin1() + "\n"));
    for (const QString& spelling : {QStringLiteral("radio.ini"), QStringLiteral("Radio.ini"), QStringLiteral("Radio.INI"),
                                    QStringLiteral("RADIO.INI"), QStringLiteral("C:\\Windows\\rAdIo.InI")}) {
        QCOMPARE(ProfileHostPath(spelling), mSandbox->inWindowsDir(found));
        QCOMPARE(GetPrivateProfileString(QStringLiteral("basic"), QStringLiteral("from"), {}, spelling), found);
        // The write goes through the spelling under test and the read back through the name of the
        // expected file, so a write that landed in another variant would show.
        QVERIFY(WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("By"), spelling, spelling));
        QCOMPARE(GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("By"), {},
                                         QStringLiteral("C:\\WINDOWS\\") + found),
                 spelling);
    }
    // The variants that were not chosen must still hold exactly what was put there, and the count
    // after this shows that no further spelling was created.
    for (const QString& name : variants)
        if (name != found)
            QCOMPARE(readBytes(mSandbox->inWindowsDir(name)), "[Basic]\nFrom=" + name.toLatin1() + "\n");
    QCOMPARE(filesIn(mSandbox->windowsDir()).size(), variants.size());
}

void TestPrivateProfile::brokenFileKeepsItsLines()
{
    const QByteArray broken = readBytes(QStringLiteral(TUNORA_FIXTURES "/profile/broken.ini"));
    // Guards the test itself: the fixture has to contain a NUL byte, or the comparisons below
    // would not show that such bytes survive a rewrite.
    QVERIFY(broken.contains('\0'));
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(writeBytes(path, broken));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("1"));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("other"), QStringLiteral("key"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("value with \u00e9 in Latin-1"));

    QVERIFY(WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), QStringLiteral("3"),
                                      QStringLiteral("radio.ini")));
    // replace() changes each occurrence, while the write changes one line. The comparison
    // therefore holds as long as the fixture contains Port=1 once.
    QByteArray expected = broken;
    expected.replace("Port=1", "Port=3");
    QCOMPARE(readBytes(path), expected);

    QVERIFY(WritePrivateProfileString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"),
                                      QStringLiteral("radio.ini")));
    // The new section must come after the old content, with the NUL byte and the bad lines
    // unchanged in front of it.
    QVERIFY(readBytes(path).startsWith(expected));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("new"), QStringLiteral("K"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("v"));
}

void TestPrivateProfile::keepsModeAndWritesThroughLink()
{
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(writeBytes(path, "[a]\nk=1\n"));
    // A write replaces the file by renaming a new one over it, as severalKeysInOneRewrite counts.
    // The new file would have its own mode, so the old 0640 has to be carried over.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    QVERIFY(WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"),
                                      QStringLiteral("radio.ini")));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    // A new file gets 0666 less the mask: with 022 that is 0644. The mask belongs to the whole
    // process, so it is fixed for this one call and put back at once.
    const mode_t oldMask = ::umask(022);
    QVERIFY(WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1"),
                                      QStringLiteral("new.ini")));
    ::umask(oldMask);
    QCOMPARE(::stat(QFile::encodeName(mSandbox->inWindowsDir(QStringLiteral("new.ini"))).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));

    // A link to a file elsewhere stays a link; the file it points to gets the change.
    const QString real = mSandbox->root() + QStringLiteral("/elsewhere/Shared.ini");
    QVERIFY(QDir().mkpath(QFileInfo(real).path()));
    QVERIFY(writeBytes(real, "[a]\nk=1\n"));
    const QString link = mSandbox->inWindowsDir(QStringLiteral("linked.ini"));
    // The target is relative to the folder of the link, so it is right as long as the Windows
    // directory lies two levels below the sandbox root. A rename over the link's own name would
    // turn the link into an ordinary file.
    QVERIFY(QFile::link(QStringLiteral("../../elsewhere/Shared.ini"), link));
    QVERIFY(WritePrivateProfileString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"),
                                      QStringLiteral("LINKED.INI")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(real), QByteArray("[a]\nk=2\n"));
    QCOMPARE(filesIn(QFileInfo(real).path()), QStringList{QStringLiteral("Shared.ini")});
}

void TestPrivateProfile::readOnlyPlaceRefusesWrite_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

// Renaming over a file needs write permission on its folder and not on the file, so a read-only
// file could be replaced without any error. Both rows expect a refusal all the same.
void TestPrivateProfile::readOnlyPlaceRefusesWrite()
{
    QFETCH(bool, folderReadOnly);
    const QString folder = mSandbox->windowsDir();
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    const QByteArray before("[Basic]\nPort=1\n");
    QVERIFY(writeBytes(path, before));
    const QByteArray target = QFile::encodeName(folderReadOnly ? folder : path);
    QCOMPARE(::chmod(target.constData(), folderReadOnly ? 0555 : 0444), 0);
    const Result written = WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"),
                                                     QStringLiteral("2"), QStringLiteral("radio.ini"));
    const QString reason = written.Text();
    const bool created = bool(WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"),
                                                        QStringLiteral("2"), QStringLiteral("other.ini")));
    // The listing is taken and the permissions are restored before the first check. A failed check
    // leaves the function at once, and a folder that stayed read-only could not be emptied when
    // the sandbox is removed.
    const QStringList files = filesIn(folder);
    ::chmod(target.constData(), folderReadOnly ? 0755 : 0644);
    QVERIFY(!written);
    QCOMPARE(reason, QStringLiteral("Permission denied"));
    QCOMPARE(readBytes(path), before);
    // With a read-only file the folder is still writable, so another file can be created in it;
    // with a read-only folder that fails too.
    QCOMPARE(created, !folderReadOnly);
    QCOMPARE(files.contains(QStringLiteral("other.ini")), !folderReadOnly);
    QVERIFY(!files.join(QLatin1Char(' ')).contains(QStringLiteral(".~")));
}

void TestPrivateProfile::killedWriterLeavesWholeFile()
{
    constexpr int kKeys = 200;
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    // The file starts with its 200 keys in place, so the writer just changes values and the number
    // and order of lines must stay the same at whatever moment it is killed.
    QByteArray initial("[Keys]\n");
    for (int i = 0; i < kKeys; ++i)
        initial += QStringLiteral("k%1=start\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    QVERIFY(writeBytes(path, initial));
    // Accepts the start value or a complete pass number. A line cut off in the middle, such as
    // "k012=pa", does not match.
    const QRegularExpression keyLine(QStringLiteral("^k(\\d{3})=(start|pass\\d+)$"));

    for (int round = 0; round < 12; ++round) {
        QProcess writer;
        writer.start(kWriter, {QStringLiteral("radio.ini"), QStringLiteral("loop"), QString::number(kKeys)});
        QVERIFY(writer.waitForStarted());
        // The writer reports after its first full pass, so odd rounds kill it during later passes.
        // Even rounds do not wait and can hit it while it starts or is still in the first pass.
        if (round % 2 == 1)
            QVERIFY(writer.waitForReadyRead(20000));
        // Waits 2 to 39 milliseconds, as the upper bound is excluded, so the kill falls at a
        // different point of the rewrite from round to round.
        QTest::qSleep(QRandomGenerator::global()->bounded(2, 40));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());

        const QList<QByteArray> lines = readBytes(path).split('\n');
        QCOMPARE(lines.size(), kKeys + 2); // header, keys, and the empty text after the last line end
        QCOMPARE(lines.first(), QByteArray("[Keys]"));
        QCOMPARE(lines.last(), QByteArray());
        // Key number i must stand on line i + 1, below the header. The lines may carry different
        // pass numbers, because the writer changes one key per call.
        for (int i = 0; i < kKeys; ++i) {
            const auto match = keyLine.match(QString::fromUtf8(lines.at(i + 1)));
            QVERIFY2(match.hasMatch() && match.captured(1).toInt() == i, lines.at(i + 1).constData());
        }
    }
    // The next write clears what a killed writer left behind.
    QVERIFY(WritePrivateProfileString(QStringLiteral("Keys"), QStringLiteral("k000"), QStringLiteral("end"),
                                      QStringLiteral("radio.ini")));
    QCOMPARE(filesIn(mSandbox->windowsDir()), QStringList{QStringLiteral("radio.ini")});
}

void TestPrivateProfile::twoWritersLoseNoUpdate()
{
    constexpr int kEach = 80;
    QProcess first;
    QProcess second;
    // A write reads the file, changes one key and replaces the whole. If the two writers did not
    // take turns, one could put back a file without the key the other had just added. The two
    // spellings must also share one lock and one file.
    first.start(kWriter, {QStringLiteral("shared.ini"), QStringLiteral("keys"), QStringLiteral("a"), QString::number(kEach)});
    second.start(kWriter, {QStringLiteral("SHARED.INI"), QStringLiteral("keys"), QStringLiteral("b"), QString::number(kEach)});
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(filesIn(mSandbox->windowsDir()).size(), 1);
    const QList<ProfileEntry> entries = GetPrivateProfileSection(QStringLiteral("Keys"), QStringLiteral("shared.ini"));
    // Two writers with 80 keys each must leave 160 entries. The prefixes a and b keep the keys
    // apart, so a smaller number means that an update was lost.
    QCOMPARE(entries.size(), 2 * kEach);
    for (int i = 0; i < kEach; ++i) {
        for (const QString& prefix : {QStringLiteral("a"), QStringLiteral("b")}) {
            QCOMPARE(GetPrivateProfileString(QStringLiteral("Keys"), prefix + QString::number(i), {},
                                             QStringLiteral("shared.ini")),
                     QString::number(i));
        }
    }
}

void TestPrivateProfile::oddFileInItsPlace_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("kind");
    for (const char* name : {"radio.ini", "WIN.INI"}) {
        QTest::addRow("%s as a FIFO", name) << name << "fifo";
        QTest::addRow("%s as a folder", name) << name << "folder";
        QTest::addRow("%s linked to /dev/zero", name) << name << "device";
    }
}

void TestPrivateProfile::oddFileInItsPlace()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    const QString path = mSandbox->inWindowsDir(fileName);
    QVERIFY(MakeOddFile(path, kind));
    // Nothing may wait for a writer or read endless bytes: the default comes at once.
    QElapsedTimer timer;
    // The time covers two reads and one write. Opening a FIFO for reading normally waits for a
    // writer, and /dev/zero never ends, so code that treated them as ordinary files would not come
    // back.
    timer.start();
    QCOMPARE(GetPrivateProfileString(QStringLiteral("intl"), QStringLiteral("sTime"), QStringLiteral("def"), fileName),
             QStringLiteral("def"));
    QCOMPARE(GetPrivateProfileInt(QStringLiteral("intl"), QStringLiteral("n"), 7, fileName), 7);
    const Result written = WritePrivateProfileString(QStringLiteral("intl"), QStringLiteral("sTime"), QStringLiteral(":"), fileName);
    const QString reason = written.Text();
    QVERIFY(!written);
    QVERIFY(!reason.isEmpty());
    QVERIFY(timer.elapsed() < 1000);
    QFileInfo info(path);
    // The refused write must also leave the odd file where it was and not put an ordinary file in
    // its place.
    QCOMPARE(info.isSymLink() || info.isDir() || !info.isFile(), true);
}

void TestPrivateProfile::oversizedFileIsNeitherReadNorWritten()
{
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    QByteArray bytes("[Basic]\nPort=1\n");
    // The key comes first and the filler after it, 4194319 bytes in all. Getting the default shows
    // that the file is refused as a whole and not read up to some limit, which would have found
    // Port.
    bytes += QByteArray(4 * 1024 * 1024, ';');
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), QStringLiteral("-"),
                                     QStringLiteral("radio.ini")),
             QStringLiteral("-"));
    const Result written = WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), QStringLiteral("2"),
                                       QStringLiteral("radio.ini"));
    const QString reason = written.Text();
    QVERIFY(!written);
    QCOMPARE(reason, QStringLiteral("File too large"));
    QCOMPARE(QFileInfo(path).size(), qint64(bytes.size()));
}

void TestPrivateProfile::lockHeldElsewhereFailsTheWriteOnly()
{
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    const QByteArray before("[Basic]\nPort=3\n");
    QVERIFY(writeBytes(path, before));
    QProcess holder;
    // The flock command locks the Windows directory itself, not the INI file, and holds it for
    // five seconds. It prints "locked" once it has the lock, so waiting for that output makes sure
    // the calls below meet a held lock.
    holder.start(QStringLiteral("flock"), {mSandbox->windowsDir(), QStringLiteral("-c"),
                                           QStringLiteral("echo locked; sleep 5")});
    QVERIFY(holder.waitForReadyRead(5000));

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("3"));
    // Reading must not wait for the lock: it returns the current value while the other process
    // still holds it.
    QVERIFY(timer.elapsed() < 200);
    const Result written = WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), QStringLiteral("4"),
                                       QStringLiteral("radio.ini"));
    const QString reason = written.Text();
    QVERIFY(!written);
    const qint64 waited = timer.elapsed();
    // The write keeps trying for about two seconds and then gives up. The upper bound lies below
    // the holder's five seconds, so a write that simply waited for the lock to be released would
    // fail here.
    QVERIFY2(waited >= 1900 && waited < 3500, qPrintable(QString::number(waited)));
    QCOMPARE(reason, QStringLiteral("Another program keeps it locked"));
    QCOMPARE(readBytes(path), before);
    // Free again once the other process is done.
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), QStringLiteral("4"),
                                      QStringLiteral("radio.ini")));
}

void TestPrivateProfile::changeByAnotherProcessIsSeen()
{
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    QVERIFY(WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), QStringLiteral("1"),
                                      QStringLiteral("radio.ini")));
    // This read comes before the outside change, so a copy kept in memory, if there is one, now
    // holds the old value 1 and would be found out below.
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("1"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Rewritten in place by another program: same inode, same size, and the modification
    // time set back to what it was (touch -d); only the change time tells.
    QProcess editor;
    // The redirection truncates and refills the same file, so the inode stays. The nanoseconds are
    // padded to nine digits because they follow a decimal point: 5000000 must be written as
    // 005000000. The second "sh" becomes $0, which makes the path $1.
    editor.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("printf '[Basic]\\nPort=2\\n' > \"$1\" && touch -d @%1.%2 \"$1\"")
                                            .arg(st.st_mtim.tv_sec)
                                            .arg(st.st_mtim.tv_nsec, 9, 10, QLatin1Char('0')),
                                        QStringLiteral("sh"), path});
    QVERIFY(editor.waitForFinished());
    QCOMPARE(editor.exitCode(), 0);
    struct stat now {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
    // These checks make sure the edit really is hard to notice. If inode, size or time had
    // changed, the last comparison would pass without proving anything about the change time.
    QCOMPARE(now.st_ino, st.st_ino);
    QCOMPARE(now.st_size, st.st_size);
    QCOMPARE(now.st_mtim.tv_nsec, st.st_mtim.tv_nsec);
    QCOMPARE(GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Port"), {}, QStringLiteral("radio.ini")),
             QStringLiteral("2"));
}

void TestPrivateProfile::severalKeysInOneRewrite()
{
    const QString path = mSandbox->inWindowsDir(QStringLiteral("radio.ini"));
    // Channel1 is already there and the other 19 keys are not, so the one call has to replace a
    // value and add new lines as well.
    QVERIFY(writeBytes(path, "[Preset Channel]\nChannel1=87.50\n"));
    QList<ProfileKey> keys;
    for (int n = 1; n <= 10; ++n) {
        // The values run from 91.00 for n = 1 to 99.00, and n = 10 gives 910.00.
        keys.append({QStringLiteral("Preset Channel"), QStringLiteral("Channel%1").arg(n), QStringLiteral("9%1.00").arg(n)});
        keys.append({QStringLiteral("Preset Channel"), QStringLiteral("Alias%1").arg(n), QStringLiteral("S%1").arg(n)});
    }
    // The watch must exist before the write whose renames it counts.
    RenameWatch renames(mSandbox->windowsDir());
    QVERIFY(renames.isValid());
    QVERIFY(WritePrivateProfileKeys(keys, QStringLiteral("radio.ini")));
    // Twenty keys must cost one replacement of the file, so another program sees either none of
    // the new values or the full set.
    QCOMPARE(renames.take(), 1);
    for (const ProfileKey& key : keys)
        QCOMPARE(GetPrivateProfileString(key.section, key.key, {}, QStringLiteral("radio.ini")), key.value);

    // Writing what the file already says replaces nothing.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    QVERIFY(WritePrivateProfileKeys(keys, QStringLiteral("radio.ini")));
    QCOMPARE(renames.take(), 0);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // The same inode shows that the file was left in place and not replaced by an identical copy.
    QCOMPARE(after.st_ino, before.st_ino);

    // A name that cannot be written spoils the whole set.
    keys.append({QStringLiteral("Bad]"), QStringLiteral("k"), QStringLiteral("v")});
    // The first key gets a new value that could be written by itself. It must still read 91.00
    // afterwards, which shows that nothing of the set is written when one name in it is refused.
    keys[0].value = QStringLiteral("100.00");
    QVERIFY(!WritePrivateProfileKeys(keys, QStringLiteral("radio.ini")));
    QCOMPARE(GetPrivateProfileString(keys[0].section, keys[0].key, {}, QStringLiteral("radio.ini")),
             QStringLiteral("91.00"));
}

// Starts the tests with QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestPrivateProfile)
#include "tst_privateprofile.moc"
