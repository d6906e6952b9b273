/*
 * Tests the translation between DOS paths and host paths, the mapping of drive letters to folders,
 * the setup of drive C: and the count of free disk space. The tests share one sandbox, whose drive
 * C: is filled once in initTestCase() and then looked up by the table rows. Drive letters are
 * mapped through TUNORA_DRIVE_ environment variables, which belong to the whole process. A test
 * that maps C: elsewhere therefore puts the sandbox's value back for the tests after it.
 */
#include "platform/dos/drives.h"
#include "platform/dos/scripteddiskfree.h"

#include "sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cstdlib>

#include <sys/statvfs.h>

using namespace plat;

class TestDrives : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void toHostPath_data();
    void toHostPath();
    void nameMatch_data();
    void nameMatch();
    void driveMapping();
    void defaultDriveCIsPrivate();
    void windowsDirectoryInAnyDriveC_data();
    void windowsDirectoryInAnyDriveC();
    void toDosPath_data();
    void toDosPath();
    void diskFree();

private:
    // Lives as long as the test object, so folders made by one test are still there for the next.
    TestSandbox mSandbox;
};

void TestDrives::initTestCase()
{
    QVERIFY(mSandbox.isValid());
    QDir c(mSandbox.driveC());
    QVERIFY(c.mkpath(QStringLiteral("Data/Sub")));
    // The mixed spelling is deliberate: rows ask for this file in other cases and expect the name
    // as it is on disk.
    QFile file(mSandbox.inWindowsDir(QStringLiteral("Radio.INI")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two folders that differ only in case, which needs a host file system that tells them apart.
    QVERIFY(c.mkpath(QStringLiteral("exact")));
    QVERIFY(c.mkpath(QStringLiteral("EXACT")));
}

void TestDrives::toHostPath_data()
{
    QTest::addColumn<QString>("dos");
    QTest::addColumn<QString>("host"); // below drive C:, or empty for no path
    QTest::newRow("existing parts found without case") << "c:\\windows\\radio.ini" << "/WINDOWS/Radio.INI";
    QTest::newRow("slash separates too") << "C:/Windows/System" << "/WINDOWS/SYSTEM";
    QTest::newRow("no drive means C:") << "\\windows\\RADIO.ini" << "/WINDOWS/Radio.INI";
    // Data is corrected to its spelling on disk. New does not exist, so it and everything after it
    // stay as written.
    QTest::newRow("missing part and the rest kept") << "C:\\data\\New\\sub" << "/Data/New/sub";
    QTest::newRow("exact match wins") << "C:\\EXACT" << "/EXACT";
    QTest::newRow("dot and doubled separators") << "C:\\.\\Data\\\\sub\\" << "/Data/Sub";
    // The two steps up lead from Data/Sub to Data and then to the root, where Windows is looked up
    // without regard to case.
    QTest::newRow(".. inside the drive") << "C:\\Data\\Sub\\..\\..\\Windows" << "/WINDOWS";
    // Steps above the root are dropped, so the result is etc/passwd below drive C: and not the
    // host's own file.
    QTest::newRow(".. stops at the root") << "C:\\..\\..\\..\\etc\\passwd" << "/etc/passwd";
    QTest::newRow(".. after a detour stops at the root") << "C:\\Data\\..\\..\\..\\x" << "/x";
    QTest::newRow("drive root") << "C:\\" << "";
    QTest::newRow("unmapped drive") << "D:\\x" << QString();
    QTest::newRow("no letter") << "1:\\x" << QString();
    QTest::newRow("empty") << "" << QString();
    // Joined from pieces because a plain C string would end at the NUL. A name with a NUL in it
    // gets no path.
    QTest::newRow("NUL inside") << QStringLiteral("C:\\a") + QChar(0) + QStringLiteral("b") << QString();
}

void TestDrives::toHostPath()
{
    QFETCH(QString, dos);
    QFETCH(QString, host);
    // A null host stands for no path at all; any other value is appended to the sandbox's drive
    // C:.
    QCOMPARE(ToHostPath(dos), host.isNull() ? QString() : mSandbox.driveC() + host);
}

void TestDrives::nameMatch_data()
{
    QTest::addColumn<QString>("dos");
    QTest::addColumn<QString>("anyCase"); // below drive C:
    QTest::addColumn<QString>("exact");
    QTest::newRow("spelled as on disk") << "C:\\exact" << "/exact" << "/exact";
    // Of "exact" and "EXACT", every other spelling finds the same one.
    QTest::newRow("two variants, neither spelled so") << "C:\\Exact" << "/EXACT" << "/Exact";
    // Exact concerns the last part only: the folder eXACT is still found as EXACT, while x stays
    // as written.
    QTest::newRow("two variants, another spelling") << "C:\\eXACT\\x" << "/EXACT/x" << "/EXACT/x";
    QTest::newRow("one variant") << "C:\\windows\\radio.ini" << "/WINDOWS/Radio.INI" << "/WINDOWS/radio.ini";
    // With Exact the result names a folder that does not exist yet, even though WINDOWS stands
    // right there.
    QTest::newRow("chosen folder beside a variant") << "C:\\windows" << "/WINDOWS" << "/windows";
    QTest::newRow("dots resolved alike") << "C:\\Data\\..\\.\\Data" << "/Data" << "/Data";
}

void TestDrives::nameMatch()
{
    QFETCH(QString, dos);
    QFETCH(QString, anyCase);
    QFETCH(QString, exact);
    // Leaving the argument out has to mean the same as AnyCase.
    QCOMPARE(ToHostPath(dos), mSandbox.driveC() + anyCase);
    QCOMPARE(ToHostPath(dos, NameMatch::AnyCase), mSandbox.driveC() + anyCase);
    QCOMPARE(ToHostPath(dos, NameMatch::Exact), mSandbox.driveC() + exact);
}

void TestDrives::driveMapping()
{
    const QString folder = mSandbox.root() + QStringLiteral("/floppy");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Disk1")));
    // The mapping is read anew at each call: the changes to this variable below take effect at
    // once.
    qputenv("TUNORA_DRIVE_D", folder.toLocal8Bit());
    // The letter's case does not matter: d finds the variable that ends in D.
    QCOMPARE(DriveRoot(QLatin1Char('d')), folder);
    // Disk1 exists and gets its spelling on disk; setup.lst does not exist and keeps the one
    // given.
    QCOMPARE(ToHostPath(QStringLiteral("d:\\DISK1\\setup.lst")), folder + QStringLiteral("/Disk1/setup.lst"));
    // A relative folder would depend on the current directory, so it counts as no mapping.
    qputenv("TUNORA_DRIVE_D", "relative/folder");
    QCOMPARE(DriveRoot(QLatin1Char('D')), QString());
    qunsetenv("TUNORA_DRIVE_D");
    QCOMPARE(DriveRoot(QLatin1Char('D')), QString());
    // Z: is the root of the host's file system without any variable being set here.
    QCOMPARE(DriveRoot(QLatin1Char('Z')), QStringLiteral("/"));
    QCOMPARE(WindowsDirectory(), QStringLiteral("C:\\WINDOWS"));
    QCOMPARE(SystemDirectory(), QStringLiteral("C:\\WINDOWS\\SYSTEM"));
}

void TestDrives::defaultDriveCIsPrivate()
{
    // Saved because this test takes away the mapping that leads to the sandbox.
    const QByteArray savedC = qgetenv("TUNORA_DRIVE_C");
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = mSandbox.root() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(home));
    qputenv("HOME", home.toLocal8Bit());
    qunsetenv("TUNORA_DRIVE_C");

    // A relative XDG_DATA_HOME is ignored: the default below HOME applies.
    qputenv("XDG_DATA_HOME", "relative/data");
    const QString root = home + QStringLiteral("/.local/share/tunora/drive_c");
    // This call comes before the checks on disk because asking for the root is what creates the
    // default drive, with WINDOWS/SYSTEM in it.
    QCOMPARE(DriveRoot(QLatin1Char('C')), root);
    QVERIFY(QFileInfo(root + QStringLiteral("/WINDOWS/SYSTEM")).isDir());
    // None of these bits may be set: the group cannot list the folder, and others can neither list
    // nor enter it.
    QCOMPARE(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
             QFile::Permissions());

    const QString data = mSandbox.root() + QStringLiteral("/data");
    // An absolute XDG_DATA_HOME takes precedence over the folder below HOME.
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    QCOMPARE(DriveRoot(QLatin1Char('C')), data + QStringLiteral("/tunora/drive_c"));

    qputenv("TUNORA_DRIVE_C", savedC);
    qputenv("HOME", savedHome);
}

void TestDrives::windowsDirectoryInAnyDriveC_data()
{
    QTest::addColumn<QString>("existing"); // folders in the mapped drive before the start
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("windows");  // the Windows directory afterwards, or the problem
    QTest::newRow("empty folder") << "" << false << "/WINDOWS/SYSTEM";
    QTest::newRow("only WINDOWS") << "WINDOWS" << false << "/WINDOWS/SYSTEM";
    // The existing folders are used as they are spelled; no second WINDOWS may appear beside them.
    QTest::newRow("in another case") << "windows/system" << false << "/windows/system";
    // <C> stands for the row's folder, whose path is known only when the test runs.
    QTest::newRow("read-only folder") << "" << true << "The folder <C>/WINDOWS cannot be created: Permission denied";
}

void TestDrives::windowsDirectoryInAnyDriveC()
{
    QFETCH(QString, existing);
    QFETCH(bool, readOnly);
    QFETCH(QString, windows);
    const QByteArray savedC = qgetenv("TUNORA_DRIVE_C");
    // The hash of the row's name gives each row a folder of its own, so none sees what another row
    // created.
    const QString root = mSandbox.root() + QStringLiteral("/mapped-") + QString::number(qHash(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(root + QLatin1Char('/') + existing));
    if (readOnly)
        QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner));
    qputenv("TUNORA_DRIVE_C", root.toLocal8Bit());
    // The answers are collected first and compared only after the permissions and the variable are
    // restored, because a failing comparison leaves the function at once.
    const QString host = ToHostPath(QStringLiteral("C:\\WINDOWS\\SYSTEM"));
    const QString problem = DriveSetupProblem();
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TUNORA_DRIVE_C", savedC);
    if (readOnly) {
        QCOMPARE(problem, QString(windows).replace(QStringLiteral("<C>"), root));
        QVERIFY(entries.isEmpty());
    } else {
        QCOMPARE(problem, QString());
        QCOMPARE(host, root + windows);
        QVERIFY(QFileInfo(host).isDir());
        // A single folder shows that an existing Windows directory was completed or reused, not
        // doubled.
        QCOMPARE(entries.size(), 1);
    }
}

void TestDrives::toDosPath_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("dos");
    // The file on disk is Radio.INI, but the name is passed on as given: this direction does not
    // look up the spelling.
    QTest::newRow("on drive C:") << "<C>/WINDOWS/radio.ini" << "C:\\WINDOWS\\radio.ini";
    QTest::newRow("drive C: itself") << "<C>" << "C:\\";
    QTest::newRow("the program's folder is A:") << "<bin>/SETUP.LST" << "A:\\SETUP.LST";
    // Z: covers the whole host, so it takes the absolute paths that lie on neither C: nor A:.
    QTest::newRow("elsewhere on Z:") << "/usr/share/sounds" << "Z:\\usr\\share\\sounds";
    QTest::newRow("relative") << "music/x.wav" << QString();
}

void TestDrives::toDosPath()
{
    QFETCH(QString, host);
    QFETCH(QString, dos);
    host.replace(QStringLiteral("<C>"), mSandbox.driveC());
    // The program's folder is known only while an application object exists, which
    // QTEST_GUILESS_MAIN provides.
    host.replace(QStringLiteral("<bin>"), QCoreApplication::applicationDirPath());
    QCOMPARE(ToDosPath(host), dos);
    QCOMPARE(ProgramFileName(), QStringLiteral("A:\\tst_drives"));
}

void TestDrives::diskFree()
{
    struct statvfs fs {};
    QCOMPARE(::statvfs(QFile::encodeName(mSandbox.driveC()).constData(), &fs), 0);
    // Drives are counted from A: as 1, so 3 is C: and 17 is Q:; 0 means the current drive.
    const int64_t free = DiskFree(3);
    // Whatever else writes meanwhile, the same file system is counted, in bytes.
    QVERIFY(free > 0);
    // f_bavail counts blocks of f_frsize bytes. Both are widened before the multiplication so that
    // large disks do not overflow. The difference may be just under 2^30 bytes, as other programs
    // can write between the two readings.
    QVERIFY(std::llabs(free - int64_t(fs.f_bavail) * int64_t(fs.f_frsize)) < int64_t(1) << 30);
    QVERIFY(std::llabs(DiskFree(0) - free) < int64_t(1) << 30); // the current drive is C:
    qunsetenv("TUNORA_DRIVE_Q");
    QCOMPARE(DiskFree(17), int64_t(-1)); // Q: is not mapped
    // Z: is 26, so 27 is no drive.
    QCOMPARE(DiskFree(27), int64_t(-1));
    // Here the drive is mapped, but its folder does not exist; the answer is the same -1 as for an
    // unmapped drive.
    qputenv("TUNORA_DRIVE_Q", QFile::encodeName(mSandbox.root() + QStringLiteral("/no-such-folder")));
    QCOMPARE(DiskFree(17), int64_t(-1));
    qunsetenv("TUNORA_DRIVE_Q");

    {
        // While this object lives, its function answers in place of the real disk: drive 3 gives 3
        // * 1000 = 3000. The braces limit its lifetime.
        const ScriptedDiskFree scripted([](int drive) { return int64_t(drive) * 1000; });
        QCOMPARE(DiskFree(3), int64_t(3000));
    }
    QVERIFY(DiskFree(3) > 0);
}

QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"
