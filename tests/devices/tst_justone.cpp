/*
 * Starts real copies of a helper program as child processes and judges them by their exit codes
 * and printed lines. Copy owns one process and gathers its output, and expectSecondCopyEnds runs a
 * further copy to its end. The tests then count the activation lines that the first copy printed.
 * A new sandbox is made before each test and dropped after it, when the copies, being locals of
 * the test, are already killed. The last test starts no process and activates windows of this
 * program itself.
 */
#include "devices/justone.h"
#include "platform/vcl/instance.h"

#include "sandbox.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <memory>

#include <signal.h>

namespace {

const QString kHelper = QStringLiteral(TUNORA_BIN_DIR "/justone_helper");
constexpr int kSecondCopyLimitMs = 2000;

// A copy of the helper program that runs until the test ends.
class Copy
{
public:
    explicit Copy(const QString& mode, const QString& program = kHelper)
    {
        // Errors of the child go straight to the test log, while its standard output stays
        // captured for lines().
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(program, {mode});
    }
    ~Copy()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            // Waits for the process to be gone, so that the system has released its locks before
            // the next copy starts.
            mProcess.waitForFinished();
        }
    }

    QProcess& process() { return mProcess; }
    // Output so far, one entry per line.
    QStringList lines()
    {
        // Reading drains the process's buffer, so the text is kept in mOutput; otherwise a later
        // call would miss the earlier lines.
        mOutput += mProcess.readAllStandardOutput();
        return QString::fromUtf8(mOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool waitReady()
    {
        QElapsedTimer timer;
        timer.start();
        while (!lines().contains(QStringLiteral("ready")) && timer.elapsed() < 10000)
            mProcess.waitForReadyRead(100);
        // Looks once more after the loop, to count output that came in during the last wait.
        return lines().contains(QStringLiteral("ready"));
    }
    // Counts from the start of the process. New output arrives while events run, so callers poll
    // this with QTRY.
    int activations() { return int(lines().filter(QStringLiteral("activated")).size()); }

private:
    QProcess mProcess;
    QByteArray mOutput;
};

// Starts a second copy and checks that it ends at once with code 0, before any output.
void expectSecondCopyEnds(const QString& program = kHelper)
{
    Copy second(QStringLiteral("run"), program);
    QElapsedTimer timer;
    timer.start();
    // Waits a second longer than the limit, so that a copy which is slightly late fails below with
    // its time shown. A failed check leaves this function but not the calling test.
    QVERIFY(second.process().waitForFinished(kSecondCopyLimitMs + 1000));
    QVERIFY2(timer.elapsed() < kSecondCopyLimitMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process().exitCode(), 0);
    QCOMPARE(second.lines(), QStringList());
}

} // namespace

class TestJustOne : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondCopyActivatesFirst_data();
    void secondCopyActivatesFirst();
    void silentFirstCopyStillEndsSecond_data();
    void silentFirstCopyStillEndsSecond();
    void killedCopyDoesNotBlock();
    void otherProgramsDoNotMeet();
    void garbageOnSocketActivatesNothing_data();
    void garbageOnSocketActivatesNothing();
    void activationPrefersModalWindow();

private:
    std::unique_ptr<TestSandbox> mSandbox;
};

// QtTest calls this before each data row too, so no row sees the files of another.
void TestJustOne::init()
{
    mSandbox = std::make_unique<TestSandbox>();
    QVERIFY(mSandbox->isValid());
}

void TestJustOne::cleanup()
{
    mSandbox.reset();
}

void TestJustOne::secondCopyActivatesFirst_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("visible") << "run";
    QTest::newRow("minimised is restored") << "minimised";
}

void TestJustOne::secondCopyActivatesFirst()
{
    QFETCH(QString, mode);
    Copy first(mode);
    QVERIFY(first.waitReady());
    expectSecondCopyEnds();
    QTRY_COMPARE_WITH_TIMEOUT(first.activations(), 1, 2000);
    QCOMPARE(first.lines().filter(QStringLiteral("activated")), QStringList{"activated minimised=0"});
    // Leaves time for a wrong second activation to show; the count must still be 1.
    QTest::qWait(200);
    QCOMPARE(first.activations(), 1);
    QCOMPARE(first.process().state(), QProcess::Running);
}

void TestJustOne::silentFirstCopyStillEndsSecond_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("listening, loop not running yet") << "stall";
    QTest::newRow("lock held, not listening") << "lockonly";
}

// Neither mode can answer: both sleep for 60 seconds, so the second copy must give up by itself
// within 2000 ms.
void TestJustOne::silentFirstCopyStillEndsSecond()
{
    QFETCH(QString, mode);
    Copy first(mode);
    QVERIFY(first.waitReady());
    expectSecondCopyEnds();
}

void TestJustOne::killedCopyDoesNotBlock()
{
    {
        Copy killed(QStringLiteral("run"));
        QVERIFY(killed.waitReady());
        ::kill(pid_t(killed.process().processId()), SIGKILL);
        // The killed copy ran no destructors. It must be dead before the next one starts, or that
        // one would rightly end as a second copy.
        QVERIFY(killed.process().waitForFinished());
    }
    Copy next(QStringLiteral("run"));
    QVERIFY(next.waitReady());
    expectSecondCopyEnds();
    QTRY_COMPARE_WITH_TIMEOUT(next.activations(), 1, 2000);
}

void TestJustOne::otherProgramsDoNotMeet()
{
    // The same binary under another file name must count as another program, with its own running
    // copy.
    const QString other = mSandbox->root() + QStringLiteral("/other_program");
    QVERIFY(QFile::copy(kHelper, other));
    QVERIFY(QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Copy first(QStringLiteral("run"));
    QVERIFY(first.waitReady());
    Copy otherFirst(QStringLiteral("run"), other);
    QVERIFY(otherFirst.waitReady());
    expectSecondCopyEnds(other);
    QTRY_COMPARE_WITH_TIMEOUT(otherFirst.activations(), 1, 2000);
    QCOMPARE(first.activations(), 0);
}

void TestJustOne::garbageOnSocketActivatesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("other text") << QByteArray("hello\n");
    QTest::newRow("the message and more") << QByteArray("tunora activate\nactivate\n");
    QTest::newRow("the message cut short") << QByteArray("tunora activ");
    // The length is given because the first byte is zero, which would end the text at once: 3
    // bytes plus 16 of message make 19.
    QTest::newRow("binary") << QByteArray("\0\xff\x01tunora activate\n", 19);
    QTest::newRow("a flood") << QByteArray(200000, 'x');
}

void TestJustOne::garbageOnSocketActivatesNothing()
{
    QFETCH(QByteArray, bytes);
    Copy first(QStringLiteral("run"));
    QVERIFY(first.waitReady());
    QLocalSocket socket;
    // The name must equal the file name of the helper, from which the socket path is made.
    socket.connectToServer(plat::SingleInstance::SocketPath(QStringLiteral("justone_helper")));
    QVERIFY(socket.waitForConnected(2000));
    socket.write(bytes);
    socket.waitForBytesWritten(2000);
    socket.waitForDisconnected(1000);
    socket.abort();
    QTest::qWait(300);
    QCOMPARE(first.process().state(), QProcess::Running);
    QCOMPARE(first.activations(), 0);
    // Still listening: a real second copy gets through.
    expectSecondCopyEnds();
    QTRY_COMPARE_WITH_TIMEOUT(first.activations(), 1, 2000);
}

void TestJustOne::activationPrefersModalWindow()
{
    QWidget main;
    plat::SetMainWindow(&main);
    main.showMinimized();
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QApplication::activeModalWidget() == &dialog);
    plat::ActivateApplicationWindow();
    QVERIFY(!main.isMinimized());
    // The window system reports activation later, so this is polled.
    QTRY_VERIFY(QApplication::activeWindow() == &dialog);

    dialog.hide();
    plat::ActivateApplicationWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &main);
    // The window is a local, so the pointer to it is cleared before it goes.
    plat::SetMainWindow(nullptr);
}

QTEST_MAIN(TestJustOne)
#include "tst_justone.moc"
