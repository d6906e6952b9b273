/*
 * Covers ShellExecute starting an executable file itself, handing other files and folders to
 * xdg-open, and reporting failure when neither can be done. A table of cases drives one test: it
 * creates the named file in a sandboxed drive C:, puts a fake xdg-open on a replaced PATH, makes
 * the call and reads the log that the started script leaves. SHELL_TEST_LOG carries the log folder
 * from the test to the scripts. Both it and PATH are process-wide, so they are changed and put
 * back for each row.
 */
#include "platform/shell/shellexecute.h"

#include "sandbox.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace plat;

namespace {

// Both scripts log where they ran and what they got, one line each, and the program
// also its argument count.
const QByteArray kProgram = "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" > \"$SHELL_TEST_LOG/program.log\"\n";
// printf repeats its format for each argument, so the log gets three lines: working folder,
// argument count, first argument. The count shows up a name split into several arguments even if
// its first piece looks right.
const QByteArray kOpener = "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$1\" > \"$SHELL_TEST_LOG/opener.log\"\n";

bool writeFile(const QString& path, const QByteArray& bytes, bool executable)
{
    if (!WriteFileBytes(path, bytes))
        return false;
    // The owner's execute bit is what separates the program rows from the document rows, so it is
    // set or cleared outright.
    const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(path, executable ? readWrite | QFileDevice::ExeOwner : readWrite);
}

// Gives an empty list until the log exists and ends in a newline, so a caller can poll it. The
// last newline is cut before splitting: "/d\n0\n" becomes "/d" and "0", without an empty third
// entry.
QStringList logLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLocal8Bit(file.readAll());
    if (!text.endsWith(QLatin1Char('\n')))
        return {}; // still being written
    text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace

class TestShellExecute : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opens_data();
    void opens();

private:
    std::unique_ptr<TestSandbox> mSandbox;
    std::unique_ptr<QTemporaryDir> mTools;
    QByteArray mSavedPath;
};

void TestShellExecute::init()
{
    mSandbox = std::make_unique<TestSandbox>();
    mTools = std::make_unique<QTemporaryDir>();
    QVERIFY(mSandbox->isValid() && mTools->isValid());
    QVERIFY(QDir().mkpath(mSandbox->driveC() + QStringLiteral("/RADIO")));
    QVERIFY(QDir().mkpath(mTools->filePath(QStringLiteral("bin"))));
    QVERIFY(QDir().mkpath(mTools->filePath(QStringLiteral("log"))));
    qputenv("SHELL_TEST_LOG", QFile::encodeName(mTools->filePath(QStringLiteral("log"))));
    mSavedPath = qgetenv("PATH");
}

void TestShellExecute::cleanup()
{
    // The old PATH comes back before the folder it was replaced with is deleted.
    qputenv("PATH", mSavedPath);
    qunsetenv("SHELL_TEST_LOG");
    mTools.reset();
    mSandbox.reset();
}

void TestShellExecute::opens_data()
{
    QTest::addColumn<QString>("file");        // as the install list names it
    QTest::addColumn<QString>("created");     // below drive C:; empty: nothing is made
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("hasOpener");      // a fake xdg-open on PATH
    QTest::addColumn<QString>("expected");    // "program", "opener" or "nothing"

    QTest::newRow("program by its full path") << "C:\\RADIO\\RUN.SH" << "RADIO/RUN.SH" << true << true << "program";
    QTest::newRow("program in the install folder") << "RUN.SH" << "RADIO/RUN.SH" << true << true << "program";
    // Windows names ignore case and the host's may not, so bin\run.sh has to find BIN/RUN.SH.
    QTest::newRow("program in a sub-folder, other case") << "bin\\run.sh" << "RADIO/BIN/RUN.SH" << true << true
                                                         << "program";
    QTest::newRow("document") << "README.TXT" << "RADIO/README.TXT" << false << true << "opener";
    QTest::newRow("document from the drive root") << "\\NOTES.TXT" << "NOTES.TXT" << false << true << "opener";
    // The opener has to receive this name whole: one argument, with the quotes, backquotes and $()
    // still in it.
    QTest::newRow("document with shell characters") << "$(touch x) `y` \"q\" ;&|*.TXT"
                                                    << "RADIO/$(touch x) `y` \"q\" ;&|*.TXT" << false << true << "opener";
    // The expected argument is the full host path, which begins with a slash and so cannot be
    // taken for an option.
    QTest::newRow("document starting with a dash") << "-n.txt" << "RADIO/-n.txt" << false << true << "opener";
    QTest::newRow("a folder goes to the opener") << "C:\\RADIO" << "" << false << true << "opener";
    // An opener is present here, so the failure must come from the file lookup.
    QTest::newRow("missing file") << "NONE.EXE" << "" << false << true << "nothing";
    QTest::newRow("drive not mapped") << "Q:\\X.TXT" << "" << false << true << "nothing";
    QTest::newRow("document without xdg-open") << "README.TXT" << "RADIO/README.TXT" << false << false << "nothing";
    QTest::newRow("program without xdg-open") << "RUN.SH" << "RADIO/RUN.SH" << true << false << "program";
}

void TestShellExecute::opens()
{
    QFETCH(QString, file);
    QFETCH(QString, created);
    QFETCH(bool, executable);
    QFETCH(bool, hasOpener);
    QFETCH(QString, expected);
    const QString installFolder = mSandbox->driveC() + QStringLiteral("/RADIO");
    const QString target = created.isEmpty() ? installFolder : mSandbox->driveC() + QLatin1Char('/') + created;
    if (!created.isEmpty())
        QVERIFY(writeFile(target, executable ? kProgram : QByteArray("text\n"), executable));
    if (hasOpener)
        QVERIFY(writeFile(mTools->filePath(QStringLiteral("bin/xdg-open")), kOpener, true));
    // The system's own xdg-open must not be found.
    qputenv("PATH", QFile::encodeName(mTools->filePath(QStringLiteral("bin"))));

    const int32_t result = ShellExecute(file, QStringLiteral("C:\\RADIO"));
    const QString programLog = mTools->filePath(QStringLiteral("log/program.log"));
    const QString openerLog = mTools->filePath(QStringLiteral("log/opener.log"));
    if (expected == QLatin1String("nothing")) {
        QVERIFY(result <= 32);
    } else {
        QCOMPARE(result, kShellExecuteStarted);
        const QString log = expected == QLatin1String("program") ? programLog : openerLog;
        // A document's log should read install folder, 1, host path; a program's reads install
        // folder, 0.
        const QStringList arguments = expected == QLatin1String("program") ? QStringList() : QStringList{target};
        // The started process writes its log in its own time, so the comparison is retried until
        // it matches or times out.
        QTRY_COMPARE(logLines(log), QStringList({installFolder, QString::number(arguments.size())}) + arguments);
    }
    // Whatever ran, ran once, and nothing ran through a shell that took a name apart.
    QVERIFY(!(QFileInfo::exists(programLog) && QFileInfo::exists(openerLog)));
    QVERIFY(!QFileInfo::exists(installFolder + QStringLiteral("/x")));
}

QTEST_GUILESS_MAIN(TestShellExecute)
#include "tst_shellexecute.moc"
