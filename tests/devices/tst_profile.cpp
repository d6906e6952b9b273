/*
 * Checks TProfile, which reads and writes one INI value chosen by file name, section and entry,
 * against real files in a sandboxed Windows folder. Tests place raw bytes with writeBytes() or
 * write through the object, then compare its answers and often the file's exact bytes, so layout
 * and untouched lines count too. The three names have to be set before a read or write has an
 * effect, which aim() does for most tests. Some tests also use the plat profile functions, to
 * change the file behind the object's back or to look at it independently.
 */
#include "devices/profile.h"

#include "platform/profile/privateprofile.h"

#include "sandbox.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a missing file apart from an empty one and shows up in the failure message.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void valueAndState_data();
    void valueAndState();
    void writesNumbersAndBooleans();
    void everyReadGoesToTheFile();
    void namesMustAllBeSet_data();
    void namesMustAllBeSet();
    void longValueIsCut();
    void oneKeyWhateverTheCase();
    void rewriteKeepsBrokenFile();
    void failedWriteKeepsFile_data();
    void failedWriteKeepsFile();
    void valueCannotAddSection();

private:
    // Needs the sandbox made by init(), so it can be called only from within a test.
    QString radioIni() const { return mSandbox->inWindowsDir(QStringLiteral("radio.ini")); }
    // A profile on [Basic] Port of radio.ini.
    static void aim(TProfile& profile, const QString& entry = QStringLiteral("Port"));

    std::unique_ptr<TestSandbox> mSandbox;
};

void TestProfile::init()
{
    mSandbox = std::make_unique<TestSandbox>();
    QVERIFY(mSandbox->isValid());
}

void TestProfile::cleanup()
{
    mSandbox.reset();
}

void TestProfile::aim(TProfile& profile, const QString& entry)
{
    profile.SetFileName(QStringLiteral("radio.ini"));
    profile.SetSection(QStringLiteral("Basic"));
    profile.SetEntry(entry);
}

void TestProfile::valueAndState_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("state");
    QTest::newRow("digits") << QByteArray("12") << 12 << false;
    QTest::newRow("leading blanks") << QByteArray("  12") << 12 << false;
    // Blanks are accepted before a number but not after it: "  12" gives 12, while "12 " gives 0
    // rather than the digits read so far.
    QTest::newRow("trailing blank") << QByteArray("12 ") << 0 << false;
    QTest::newRow("hexadecimal") << QByteArray("$1F") << 31 << false;
    QTest::newRow("empty") << QByteArray("") << 0 << false;
    QTest::newRow("true") << QByteArray("true") << 1 << true;
    QTest::newRow("Yes") << QByteArray("Yes") << 1 << true;
    QTest::newRow("TRUE") << QByteArray("TRUE") << 1 << true;
    QTest::newRow("1") << QByteArray("1") << 1 << true;
    // The state is not "value other than zero": 2 and -1 keep their value but count as false.
    QTest::newRow("2") << QByteArray("2") << 2 << false;
    QTest::newRow("-1") << QByteArray("-1") << -1 << false;
    QTest::newRow("on") << QByteArray("on") << 0 << false;
    // This is 2^32, one more than 32 bits can hold; the expected result is 0, not the largest int.
    QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << 0 << false;
    QTest::newRow("true with a blank") << QByteArray(" true") << 0 << false;
}

void TestProfile::valueAndState()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, value);
    QFETCH(bool, state);
    QVERIFY(writeBytes(radioIni(), "[Basic]\nPort=" + stored + "\n"));
    TProfile profile;
    aim(profile);
    // The text comes back unchanged, so the blanks that GetValue() skips in "  12" are still
    // there.
    QCOMPARE(profile.GetText(), QString::fromUtf8(stored));
    QCOMPARE(profile.GetValue(), value);
    QCOMPARE(profile.GetState(), state);
}

void TestProfile::writesNumbersAndBooleans()
{
    TProfile profile;
    aim(profile, QStringLiteral("Flag"));
    profile.SetState(true);
    QCOMPARE(readBytes(radioIni()), QByteArray("[Basic]\nFlag=True\n"));
    QCOMPARE(profile.GetValue(), 1);
    QVERIFY(profile.GetState());
    profile.SetState(false);
    QCOMPARE(readBytes(radioIni()), QByteArray("[Basic]\nFlag=False\n"));
    QCOMPARE(profile.GetValue(), 0);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    profile.SetValue(-2147483647 - 1);
    QCOMPARE(readBytes(radioIni()), QByteArray("[Basic]\nFlag=-2147483648\n"));
    QCOMPARE(profile.GetValue(), int32_t(INT32_MIN));
}

void TestProfile::everyReadGoesToTheFile()
{
    TProfile profile;
    aim(profile);
    profile.SetDefaultText(QStringLiteral("none"));
    QCOMPARE(profile.GetText(), QStringLiteral("none"));
    // The object has already read the file once, so an answer kept from then would still be
    // "none". The different case of the names must lead to the same key.
    QVERIFY(plat::WritePrivateProfileString(QStringLiteral("basic"), QStringLiteral("port"), QStringLiteral("3"),
                                            QStringLiteral("RADIO.INI")));
    QCOMPARE(profile.GetValue(), 3);
    profile.SetValue(4);
    QVERIFY(plat::WritePrivateProfileString(QStringLiteral("basic"), QStringLiteral("port"), QStringLiteral("5"),
                                            QStringLiteral("RADIO.INI")));
    // The object's own last write was 4; getting 5 shows that it does not answer from what it
    // wrote.
    QCOMPARE(profile.GetText(), QStringLiteral("5"));
}

void TestProfile::namesMustAllBeSet_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("entry");
    QTest::newRow("no section") << "radio.ini" << "" << "Port";
    QTest::newRow("no entry") << "radio.ini" << "Basic" << "";
    QTest::newRow("no file name") << "" << "Basic" << "Port";
    // A fresh component names WIN.INI but neither section nor key.
    QTest::newRow("fresh component") << "WIN.INI" << "" << "";
}

void TestProfile::namesMustAllBeSet()
{
    QFETCH(QString, fileName);
    QFETCH(QString, section);
    QFETCH(QString, entry);
    // The section and key without a name give a lookup with an empty name something to find, so
    // passing it on would show up as a value or a changed file.
    const QByteArray before("[Basic]\nPort=2\n[]\n=1\n");
    QVERIFY(writeBytes(radioIni(), before));
    QVERIFY(writeBytes(mSandbox->inWindowsDir(QStringLiteral("WIN.INI")), before));

    TProfile profile;
    QCOMPARE(profile.FileName(), QStringLiteral("WIN.INI"));
    profile.SetFileName(fileName);
    profile.SetSection(section);
    profile.SetEntry(entry);
    profile.SetDefaultText(QStringLiteral("default"));
    // With a name unset even the default text is not used: the result is empty, not "default".
    QCOMPARE(profile.GetText(), QString());
    QCOMPARE(profile.GetValue(), 0);
    QVERIFY(!profile.GetState());
    profile.SetText(QStringLiteral("x"));
    profile.SetValue(7);
    profile.SetState(true);
    QCOMPARE(readBytes(radioIni()), before);
    QCOMPARE(readBytes(mSandbox->inWindowsDir(QStringLiteral("WIN.INI"))), before);
}

void TestProfile::longValueIsCut()
{
    // The cut falls after 255 characters, that is 250 times "a" plus "bcdef". Differing letters
    // around that point make a cut one place off visible.
    const QByteArray value = QByteArray(250, 'a') + "bcdefGHIJK" + QByteArray(40, 'z');
    QVERIFY(writeBytes(radioIni(), "[Basic]\nPort=" + value + "\n"));
    TProfile profile;
    aim(profile);
    QCOMPARE(profile.GetText(), QString::fromLatin1(value.left(255)));
}

void TestProfile::oneKeyWhateverTheCase()
{
    TProfile setup;
    setup.SetFileName(QStringLiteral("Radio.INI"));
    setup.SetSection(QStringLiteral("basic"));
    setup.SetEntry(QStringLiteral("port"));
    setup.SetValue(2);
    TProfile radio;
    radio.SetFileName(QStringLiteral("radio.ini"));
    radio.SetSection(QStringLiteral("BASIC"));
    radio.SetEntry(QStringLiteral("Port"));
    QCOMPARE(radio.GetValue(), 2);
    radio.SetValue(3);
    // The spelling of the first write stays in the file name, section and key, although the second
    // write used other case; only the value changes.
    QCOMPARE(readBytes(mSandbox->inWindowsDir(QStringLiteral("Radio.INI"))), QByteArray("[basic]\nport=3\n"));
    // Relies on a file system that tells case apart, where a second file named radio.ini could
    // exist beside Radio.INI.
    QVERIFY(!QFile::exists(radioIni()));
    QCOMPARE(setup.GetValue(), 3);
}

void TestProfile::rewriteKeepsBrokenFile()
{
    const QByteArray broken = readBytes(QStringLiteral(TUNORA_FIXTURES "/profile/broken.ini"));
    QVERIFY(writeBytes(radioIni(), broken));
    TProfile profile;
    aim(profile);
    QCOMPARE(profile.GetValue(), 1);
    profile.SetValue(2);
    QByteArray expected = broken;
    // This replaces each match, also the start of something like "Port=10", so the fixture may
    // contain "Port=1" only where the write is meant to change it.
    expected.replace("Port=1", "Port=2");
    QCOMPARE(readBytes(radioIni()), expected);
}

void TestProfile::failedWriteKeepsFile_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    // A read-only file in a writable folder can still be replaced by renaming another over it, and
    // a writable file in a read-only folder can still be rewritten in place. Both rows expect a
    // refusal, so neither way round is accepted.
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void TestProfile::failedWriteKeepsFile()
{
    QFETCH(bool, folderReadOnly);
    const QByteArray before("[Basic]\nPort=1\n");
    QVERIFY(writeBytes(radioIni(), before));
    const QByteArray target = QFile::encodeName(folderReadOnly ? mSandbox->windowsDir() : radioIni());
    QCOMPARE(::chmod(target.constData(), folderReadOnly ? 0555 : 0444), 0);
    TProfile profile;
    aim(profile);
    QStringList failures;
    profile.OnWriteError = [&](QObject* sender, const QString& fileName, const QString& reason) {
        // On a mismatch QCOMPARE returns from the lambda only, so nothing is appended and the list
        // compared at the end is too short.
        QCOMPARE(sender, &profile);
        failures.append(fileName + QLatin1String(": ") + reason);
    };
    profile.SetText(QStringLiteral("2"));
    profile.SetState(true);
    // The bytes are read and the permissions put back before the checks, because a failed check
    // leaves the function at once and the sandbox would be left with a folder it cannot empty.
    const QByteArray after = readBytes(radioIni());
    ::chmod(target.constData(), folderReadOnly ? 0755 : 0644);
    QCOMPARE(after, before);
    QCOMPARE(profile.GetText(), QStringLiteral("1"));
    // Two failed setters give two reports, one each, with the file name as it was set rather than
    // the full path.
    QCOMPARE(failures, QStringList(2, QStringLiteral("radio.ini: Permission denied")));
}

void TestProfile::valueCannotAddSection()
{
    TProfile profile;
    aim(profile, QStringLiteral("Name"));
    // Written as it stands, this value would end its line and open a section Evil with x=1. The
    // test leaves open what becomes of the line breaks, but Basic must end up with a single entry.
    profile.SetText(QStringLiteral("a\r\n[Evil]\r\nx=1"));
    QVERIFY(plat::GetPrivateProfileSection(QStringLiteral("Evil"), QStringLiteral("radio.ini")).isEmpty());
    profile.SetSection(QStringLiteral("Evil"));
    profile.SetEntry(QStringLiteral("x"));
    QCOMPARE(profile.GetText(), QString());
    QCOMPARE(plat::GetPrivateProfileSection(QStringLiteral("Basic"), QStringLiteral("radio.ini")).size(), 1);
}

// No widgets are used here, so an application object without a GUI is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
