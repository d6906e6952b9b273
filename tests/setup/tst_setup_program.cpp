// The setup program itself, run from a disk set made by the builder: in removal mode it
// deletes the old log and writes the crash marker while it waits at its dialog, a second
// copy hands over to it and ends, and without its list it writes nothing.
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test starts the built setup executable as a separate process and judges it from outside, by
// its state, its exit code and the files it leaves in a sandbox. The disk set is made once, before
// the tests, and both of them take the executable from it. Each test has a sandbox of its own, so
// neither sees the other's log or marker.
class TestSetupProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void removalStartsAndASecondCopyHandsOver();
    void withoutItsListWritesNothing();

private:
    QTemporaryDir mWork;
    QString mSet;
};

// Qt Test runs this first and skips the tests if a check here fails, so they can rely on the set
// being there.
void TestSetupProgram::initTestCase()
{
    QVERIFY(mWork.isValid());
    mSet = mWork.path() + QStringLiteral("/set");
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QStringLiteral(TUNORA_BIN_DIR "/make-disk-set"), {mSet});
    QVERIFY(make.waitForFinished(120000));
    QCOMPARE(make.exitCode(), 0);
}

void TestSetupProgram::removalStartsAndASecondCopyHandsOver()
{
    TestSandbox box;
    const QString log = box.driveC() + QStringLiteral("/radio.log");
    // The log has to exist beforehand, or its absence later would prove nothing.
    QVERIFY(WriteFileBytes(log, "Opening COM1\r\n"));
    const QString ini = box.inWindowsDir(QStringLiteral("Radio.INI"));

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(mSet + QStringLiteral("/setup"), {QStringLiteral("/u")});
    QVERIFY(first.waitForStarted());
    // Both effects are polled together, since the process may produce them at different moments.
    QVERIFY(WaitFor([&] { return !QFileInfo::exists(log) && ReadFileBytes(ini) == "[Install]\nSuccess=0\n"; }, 3000));
    QCOMPARE(first.state(), QProcess::Running);
    // The second copy would write the same bytes, so only the file time can show a rewrite.
    const QDateTime written = QFileInfo(ini).lastModified();

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(mSet + QStringLiteral("/setup"), {QStringLiteral("/u")});
    QVERIFY(second.waitForFinished(3000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(ReadFileBytes(ini), QByteArray("[Install]\nSuccess=0\n"));
    QCOMPARE(QFileInfo(ini).lastModified(), written);
    QVERIFY(!QFileInfo::exists(log));
    EndProcess(first);
}

void TestSetupProgram::withoutItsListWritesNothing()
{
    TestSandbox box;
    const QString alone = mWork.path() + QStringLiteral("/alone");
    QVERIFY(QDir().mkpath(alone));
    // QFile::copy does not overwrite an existing file.
    QFile::remove(alone + QStringLiteral("/setup"));
    QVERIFY(QFile::copy(mSet + QStringLiteral("/setup"), alone + QStringLiteral("/setup")));

    QProcess setup;
    setup.setProcessChannelMode(QProcess::ForwardedChannels);
    setup.start(alone + QStringLiteral("/setup"), {});
    QVERIFY(setup.waitForStarted());
    // It waits at its error box.
    QVERIFY(!setup.waitForFinished(3000));
    // Checked while the process is still running, before EndProcess.
    QCOMPARE(QDir(box.windowsDir()).entryList(QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(box.driveC() + QStringLiteral("/radio.log")));
    EndProcess(setup);
}

QTEST_GUILESS_MAIN(TestSetupProgram)
#include "tst_setup_program.moc"
