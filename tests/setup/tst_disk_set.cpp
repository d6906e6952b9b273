// The disk-set builder: the set's setup program is the one built, the radio program goes
// on it stripped and compressed so that msexpand gives it back with its mode, small files
// stay plain, and the install list names what the set holds, with the radio in the program
// group and in the start-up group.
#include "platform/profile/inidocument.h"

#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The build supplies the folder as a string literal, which the compiler joins with the slash; the
// program name must therefore come without one.
QString bin(const QString& program)
{
    return QStringLiteral(TUNORA_BIN_DIR "/") + program;
}

// Runs program; its exit code, or -1 when it did not run to its end.
int runTool(const QString& program, const QStringList& arguments, const QString& input = QString(),
            const QString& output = QString())
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    // Without an output file both of the tool's channels go to the test's own output. With one,
    // only the errors are forwarded, as standard output belongs to the file.
    process.setProcessChannelMode(output.isEmpty() ? QProcess::ForwardedChannels : QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // A tool that cannot be started also makes waitForFinished() return false. After a crash the
    // exit code means nothing, so that case is turned into -1 as well.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace

class TestDiskSet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void setupIsTheBuiltOne();
    void compressedFilesExpandToTheirOriginals();
    void installListNamesTheSet();
    void smallFilesStayPlain();
    void wrongUsage();

private:
    // The folder and all sets built in it are removed when the test object is destroyed.
    QTemporaryDir mWork;
    QString mSet;
};

// Builds the set once for the tests that read mSet. If this fails, Qt Test runs none of them, so
// they need not check that the set exists.
void TestDiskSet::initTestCase()
{
    QVERIFY(mWork.isValid());
    mSet = mWork.path() + QStringLiteral("/set");
    QCOMPARE(runTool(bin(QStringLiteral("make-disk-set")), {mSet}), 0);
}

void TestDiskSet::setupIsTheBuiltOne()
{
    // Compared with the built program byte for byte, so setup goes on the set neither stripped nor
    // compressed.
    QCOMPARE(ReadFileBytes(mSet + QStringLiteral("/setup")), ReadFileBytes(bin(QStringLiteral("setup"))));
    QVERIFY(QFileInfo(mSet + QStringLiteral("/setup")).isExecutable());
}

void TestDiskSet::compressedFilesExpandToTheirOriginals()
{
    const QString stripped = mWork.path() + QStringLiteral("/radio.stripped");
    // With -o, strip writes a new file and leaves the built program as it is. This stripped file,
    // and not the built one, is what RADIO_ has to expand to.
    QCOMPARE(runTool(QStringLiteral("strip"), {QStringLiteral("-o"), stripped, bin(QStringLiteral("radio"))}), 0);
    const QStringList compressed = QDir(mSet).entryList({QStringLiteral("*_")}, QDir::Files);
    // Comparing the whole list also fails when any other file of the set was compressed.
    QCOMPARE(compressed, QStringList{QStringLiteral("RADIO_")});
    const QString packed = mSet + QStringLiteral("/RADIO_");
    QVERIFY(ReadFileBytes(packed).startsWith("SZDD"));
    const QString expanded = mWork.path() + QStringLiteral("/radio.expanded");
    // msexpand runs here as a filter, from the packed file on standard input to the expanded one
    // on standard output.
    QCOMPARE(runTool(QStringLiteral("msexpand"), {}, packed, expanded), 0);
    QCOMPARE(ReadFileBytes(expanded), ReadFileBytes(stripped));
    QCOMPARE(QFile::permissions(packed), QFile::permissions(bin(QStringLiteral("radio"))));
}

void TestDiskSet::installListNamesTheSet()
{
    const plat::IniDocument list = plat::IniDocument::Parse(ReadFileBytes(mSet + QStringLiteral("/SETUP.LST")));
    const auto value = [&list](const char* section, const char* key) {
        return list.Value(QLatin1String(section), QLatin1String(key)).value_or(QStringLiteral("(missing)"));
    };
    QCOMPARE(value("General", "Program"), QStringLiteral("FM Radio"));
    QCOMPARE(value("General", "Version"), QStringLiteral("Version 2.0"));
    QCOMPARE(value("General", "DefaultDir"), QStringLiteral("C:\\RADIO\\"));
    QCOMPARE(value("General", "PMGroup"), QStringLiteral("Radio"));
    QCOMPARE(value("General", "NumDisks"), QStringLiteral("2"));
    QCOMPARE(value("Bitmap", "Logo"), QStringLiteral("LOGO.BMP"));
    QCOMPARE(value("General", "Startup"), QStringLiteral("Startup"));
    // The program group and the start-up group each start the radio program in the
    // installation folder: a title's first letter is its folder code, and "F" names no
    // other folder.
    QVERIFY(list.Section(QStringLiteral("SubDirs")).isEmpty());
    for (const char* group : {"PMGroup", "Startup"}) {
        const QList<plat::ProfileEntry> items = list.Section(QLatin1String(group));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().key, QStringLiteral("radio"));
        QCOMPARE(items.first().value, QStringLiteral("FM Radio"));
    }
    // The two disks list the radio program, its help and the logo between them, each file
    // there.
    QStringList listed;
    for (const char* disk : {"Disk1", "Disk2"})
        for (const plat::ProfileEntry& entry : list.Section(QLatin1String(disk))) {
            listed.append(entry.value.mid(2));
            QVERIFY2(QFileInfo::exists(mSet + QLatin1Char('/') + entry.key), qPrintable(entry.key));
            QCOMPARE(entry.value.left(1), QStringLiteral("i"));
        }
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("LOGO.BMP"), QStringLiteral("radio"), QStringLiteral("radio.htm")}));
    QCOMPARE(ReadFileBytes(mSet + QStringLiteral("/RADIO.HTM")), ReadFileBytes(bin(QStringLiteral("radio.htm"))));
    QCOMPARE(QImage(mSet + QStringLiteral("/LOGO.BMP")).size(), QSize(124, 32));
    for (const char* text : {"SUGGEST1.TXT", "SUGGEST2.TXT", "SUGGEST3.TXT", "COMERR1.TXT", "COMERR2.TXT", "COMERR3.TXT"})
        QVERIFY2(ReadFileBytes(mSet + QLatin1Char('/') + QLatin1String(text)).size() > 50, text);
}

void TestDiskSet::smallFilesStayPlain()
{
    // A folder of programs of its own, whose radio is too small for the compressor.
    const QString programs = mWork.path() + QStringLiteral("/programs");
    QVERIFY(QDir().mkpath(programs));
    for (const char* name : {"make-disk-set", "setup", "radio.htm"})
        QVERIFY(QFile::copy(bin(QLatin1String(name)), programs + QLatin1Char('/') + QLatin1String(name)));
    const QByteArray tiny = "#!/bin/true\n";
    QFile radio(programs + QStringLiteral("/radio"));
    QVERIFY(WriteFileBytes(radio.fileName(), tiny));
    QVERIFY(radio.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup));

    const QString set = mWork.path() + QStringLiteral("/small-set");
    QCOMPARE(runTool(programs + QStringLiteral("/make-disk-set"), {set}), 0);
    QCOMPARE(ReadFileBytes(set + QStringLiteral("/RADIO")), tiny);
    QCOMPARE(QFile::permissions(set + QStringLiteral("/RADIO")), radio.permissions());
    QVERIFY(!QFileInfo::exists(set + QStringLiteral("/RADIO_")));
    const plat::IniDocument list = plat::IniDocument::Parse(ReadFileBytes(set + QStringLiteral("/SETUP.LST")));
    QCOMPARE(list.Value(QStringLiteral("Disk1"), QStringLiteral("RADIO")), std::optional<QString>(QStringLiteral("i,radio")));
}

void TestDiskSet::wrongUsage()
{
    // The exit code 2 is the tool's own answer to a missing folder argument; a tool that failed to
    // run would give -1.
    QCOMPARE(runTool(bin(QStringLiteral("make-disk-set")), {}), 2);
}

QTEST_GUILESS_MAIN(TestDiskSet)
#include "tst_disk_set.moc"
