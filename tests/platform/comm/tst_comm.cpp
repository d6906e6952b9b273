/*
 * Runs TermiosComm against real terminal devices and checks its return codes, the line settings
 * and the bytes that pass. The sandbox maps a COM number to a host path, so OpenComm("COM1:") ends
 * at the simulator's pseudo-terminal, and COM2 is pointed elsewhere where a test needs another
 * device. What the port does is then judged from the far end, through the simulator's
 * lineSettings() and received(). init() builds a new sandbox, simulator and port object for each
 * test function and data row, so a test may leave a port open.
 */
#include "platform/comm/comm.h"
#include "tools/adaptersim.h"

#include "sandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

using namespace plat;

// The serial layer against pseudo-terminals whose far end is the adapter simulator.
class TestComm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void portNames_data();
    void portNames();
    void openErrorCodes_data();
    void openErrorCodes();
    void openFailuresOfHostPaths_data();
    void openFailuresOfHostPaths();
    void defaultHostPaths();
    void openSetsRawLineAndCloseRestoresIt();
    void secondOpenerIsRefused();
    void lineSettingsReachTheFarEnd();
    void readsWhatArrivesAndNothingIsNoError();
    void hangUpMakesWritesFailLoudly();
    void flushDropsOnlyWhatWaits();
    void fullOutputQueueIsReported();

private:
    // Set by init() before a test function or data row and deleted by cleanup() after it.
    TestSandbox* mSandbox = nullptr;
    AdapterSimulator* mSim = nullptr;
    TermiosComm* mComm = nullptr;
};

void TestComm::init()
{
    // The order matters: the simulator must have its terminal before that path can be entered as
    // COM1. It is silenced because the tests compare exact byte counts, which an answer of its own
    // would upset.
    mSandbox = new TestSandbox;
    mSim = new AdapterSimulator;
    QVERIFY2(mSim->isOpen(), qPrintable(mSim->errorString()));
    mSim->setSilent(true);
    mSandbox->setComPort(1, mSim->slavePath());
    mComm = new TermiosComm;
}

void TestComm::cleanup()
{
    // Reverse order of creation, so the port object goes while its terminal and the port mapping
    // still exist.
    delete mComm;
    delete mSim;
    delete mSandbox;
}

void TestComm::portNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    // The only row that may open. The others show that the match is exact: case, colon and the end
    // of the text all count, and a host path is not taken in place of a name.
    QTest::newRow("COM1:") << "COM1:" << true;
    QTest::newRow("lower case") << "com1:" << false;
    QTest::newRow("without colon") << "COM1" << false;
    QTest::newRow("COM0:") << "COM0:" << false;
    QTest::newRow("COM5:") << "COM5:" << false;
    QTest::newRow("COM10:") << "COM10:" << false;
    QTest::newRow("LPT1:") << "LPT1:" << false;
    QTest::newRow("trailing text") << "COM1:x" << false;
    QTest::newRow("host path") << "/dev/ttyS0" << false;
    QTest::newRow("empty") << "" << false;
}

void TestComm::portNames()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    // A handle is zero or positive and an error negative, so the sign alone tells them apart.
    const int16_t id = mComm->OpenComm(name, 512, 512);
    if (opens)
        QVERIFY(id >= 0);
    else
        QCOMPARE(id, IE_BADID);
}

void TestComm::openErrorCodes_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::newRow("ENOENT") << ENOENT << int(IE_BADID);
    QTest::newRow("ENODEV") << ENODEV << int(IE_BADID);
    QTest::newRow("ENXIO") << ENXIO << int(IE_BADID);
    QTest::newRow("ENOTTY") << ENOTTY << int(IE_BADID);
    QTest::newRow("EWOULDBLOCK") << EWOULDBLOCK << int(IE_OPEN);
    QTest::newRow("EBUSY") << EBUSY << int(IE_OPEN);
    QTest::newRow("ENOMEM") << ENOMEM << int(IE_MEMORY);
    QTest::newRow("EIO") << EIO << int(IE_HARDWARE);
    // EACCES is 13 on Linux, so this is plain negation. EPERM is 1 and would become -1, which
    // means IE_BADID, so it shares the -13. ESRCH (3) and ECHILD (10) would also hit codes with
    // another meaning and are moved there too.
    QTest::newRow("EACCES") << EACCES << -13;
    QTest::newRow("EPERM") << EPERM << -13;
    QTest::newRow("ESRCH would read as not open") << ESRCH << -13;
    QTest::newRow("ECHILD would read as hardware") << ECHILD << -13;
    // Errors without a code of their own, whose negated number clashes with none, are passed on as
    // -errno.
    QTest::newRow("EISDIR") << EISDIR << -EISDIR;
    QTest::newRow("ELOOP") << ELOOP << -ELOOP;
}

void TestComm::openErrorCodes()
{
    QFETCH(int, error);
    QFETCH(int, code);
    // The mapping is called directly, without a device, so errors that are hard to provoke by
    // opening a port are covered as well.
    QCOMPARE(int(TermiosComm::OpenErrorCode(error)), code);
}

void TestComm::openFailuresOfHostPaths_data()
{
    // The rows name a kind, not a path: Qt Test runs the _data function before init(), when there
    // is no sandbox to hold the path yet.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("missing") << "missing" << int(IE_BADID);
    QTest::newRow("regular file") << "file" << int(IE_BADID);
    QTest::newRow("folder") << "folder" << -EISDIR;
}

void TestComm::openFailuresOfHostPaths()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    const QString path = mSandbox->root() + QStringLiteral("/port");
    // For "missing" nothing is created. A regular file can be opened but is no terminal, and must
    // give the same code as a missing one. A folder cannot be opened for writing, and its EISDIR
    // comes back negated.
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a terminal");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    mSandbox->setComPort(2, path);
    QCOMPARE(int(mComm->OpenComm(QStringLiteral("COM2:"), 512, 512)), code);
}

void TestComm::defaultHostPaths()
{
    // A value set by the caller's environment would otherwise replace the default. COM ports count
    // from 1 and ttyS devices from 0, so COM3 is ttyS2.
    qunsetenv("TUNORA_COM3");
    QCOMPARE(TermiosComm::PortPath(3), QStringLiteral("/dev/ttyS2"));
    QCOMPARE(TermiosComm::PortPath(1), mSim->slavePath());
}

void TestComm::openSetsRawLineAndCloseRestoresIt()
{
    // A line as a login terminal would leave it: cooked, echoing, 1200 7E2 with flow control.
    termios cooked = *mSim->lineSettings();
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= IXON | IXOFF;
    cooked.c_cflag = (cooked.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    cfsetispeed(&cooked, B1200);
    cfsetospeed(&cooked, B1200);
    int slave = ::open(qPrintable(mSim->slavePath()), O_RDWR | O_NOCTTY);
    QVERIFY(slave >= 0);
    QCOMPARE(::tcsetattr(slave, TCSANOW, &cooked), 0);
    // Reads the settings back because the pseudo-terminal does not keep all that was asked, such
    // as 7 bits with parity. The comparison after closing must use what the line really held.
    QCOMPARE(::tcgetattr(slave, &cooked), 0);
    ::close(slave);

    const int16_t id = mComm->OpenComm(QStringLiteral("COM1:"), 512, 512);
    QVERIFY(id >= 0);
    // A copy, so that it stays as it was while the line is open.
    const termios line = *mSim->lineSettings();
    QCOMPARE(cfgetispeed(&line), speed_t(B9600));
    QCOMPARE(cfgetospeed(&line), speed_t(B9600));
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(line.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    QCOMPARE(line.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
    QCOMPARE(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    QCOMPARE(line.c_oflag & OPOST, tcflag_t(0));
    // With VMIN and VTIME both 0 a read returns at once with what is there, or with 0 bytes,
    // instead of blocking the caller.
    QCOMPARE(int(line.c_cc[VMIN]), 0);
    QCOMPARE(int(line.c_cc[VTIME]), 0);

    QCOMPARE(mComm->CloseComm(id), int16_t(0));
    const termios restored = *mSim->lineSettings();
    QCOMPARE(restored.c_lflag, cooked.c_lflag);
    QCOMPARE(restored.c_iflag, cooked.c_iflag);
    QCOMPARE(restored.c_cflag, cooked.c_cflag);
    // The id is spent after the first close.
    QCOMPARE(mComm->CloseComm(id), IE_NOPEN);
}

void TestComm::secondOpenerIsRefused()
{
    const int16_t id = mComm->OpenComm(QStringLiteral("COM1:"), 512, 512);
    QVERIFY(id >= 0);
    QCOMPARE(mComm->OpenComm(QStringLiteral("COM1:"), 512, 512), IE_OPEN);
    // A second object stands in for another program: its own records know nothing of the open
    // port, so the refusal has to come from the device.
    TermiosComm otherProgram;
    QCOMPARE(otherProgram.OpenComm(QStringLiteral("COM1:"), 512, 512), IE_OPEN);
    mComm->CloseComm(id);

    // Another program that only holds the lock keeps us out too, also when we are root.
    const int holder = ::open(qPrintable(mSim->slavePath()), O_RDWR | O_NOCTTY);
    QVERIFY(holder >= 0);
    // LOCK_NB makes a lock still held by the port just closed fail here at once instead of hanging
    // the test.
    QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(mComm->OpenComm(QStringLiteral("COM1:"), 512, 512), IE_OPEN);
    ::close(holder);
    // Closing the holder dropped its lock. The refused attempts before must have left nothing
    // behind that blocks this one.
    QVERIFY(mComm->OpenComm(QStringLiteral("COM1:"), 512, 512) >= 0);
}

void TestComm::lineSettingsReachTheFarEnd()
{
    const int16_t id = mComm->OpenComm(QStringLiteral("COM1:"), 512, 512);
    TDCB dcb;
    QCOMPARE(mComm->GetCommState(id, dcb), int16_t(0));
    QCOMPARE(dcb.BaudRate, 9600u);
    dcb.BaudRate = 4800;
    dcb.ByteSize = 7;
    dcb.Parity = EVENPARITY;
    dcb.StopBits = TWOSTOPBITS;
    // SetCommState takes no id: the block filled by GetCommState carries it, so start from that
    // block and change single fields.
    QCOMPARE(mComm->SetCommState(dcb), int16_t(0));
    // A pseudo-terminal always keeps 8 bits without parity; speed and stop bits it shows.
    termios line = *mSim->lineSettings();
    QCOMPARE(cfgetospeed(&line), speed_t(B4800));
    QCOMPARE(line.c_cflag & CSTOPB, tcflag_t(CSTOPB));

    // Each bad block starts from the accepted one, so just one field can cause the refusal.
    TDCB bad = dcb;
    bad.BaudRate = 12345;
    QCOMPARE(mComm->SetCommState(bad), IE_BAUDRATE);
    bad = dcb;
    bad.ByteSize = 9;
    QCOMPARE(mComm->SetCommState(bad), IE_BYTESIZE);
    bad = dcb;
    bad.Parity = 7;
    QCOMPARE(mComm->SetCommState(bad), IE_DEFAULT);
    // A refused block must leave the line untouched, still at 4800.
    line = *mSim->lineSettings();
    QCOMPARE(cfgetospeed(&line), speed_t(B4800));
}

void TestComm::readsWhatArrivesAndNothingIsNoError()
{
    const int16_t id = mComm->OpenComm(QStringLiteral("COM1:"), 512, 512);
    uint8_t bytes[8] = {};
    QCOMPARE(mComm->ReadComm(id, bytes, 8), int16_t(0));
    QCOMPARE(mComm->GetCommError(id, nullptr), uint16_t(0));

    const uint8_t command[] = {0x1D, 0x23, 0x08, 0x23};
    QCOMPARE(mComm->WriteComm(id, command, 4), int16_t(4));
    QTRY_COMPARE(mSim->received(), QByteArray("\x1D\x23\x08\x23"));
    mSim->sendRaw(QByteArray("\x1D\x23\x04", 3));
    TComStat stat;
    // The comma expression asks again on each try of QTRY_COMPARE; with stat alone the old count
    // would be compared until the timeout.
    QTRY_COMPARE((mComm->GetCommError(id, &stat), stat.cbInQue), uint16_t(3));
    QCOMPARE(mComm->ReadComm(id, bytes, 8), int16_t(3));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(bytes), 3), QByteArray("\x1D\x23\x04", 3));
}

void TestComm::hangUpMakesWritesFailLoudly()
{
    const int16_t id = mComm->OpenComm(QStringLiteral("COM1:"), 512, 512);
    mSim->hangUp();
    uint8_t bytes[4] = {0x1D, 0x23, 0x01, 0x23};
    // The end of the line is no error of its own: the read just finds nothing.
    QCOMPARE(mComm->ReadComm(id, bytes, 4), int16_t(0));
    QVERIFY(mComm->WriteComm(id, bytes, 4) < 0);
    // A pseudo-terminal counts no line errors; the hang-up has a flag of its own.
    QCOMPARE(mComm->GetCommError(id, nullptr), kCommDeviceGone);
    // Reading the error clears it, so the flag shows up once. The id itself outlives the hang-up
    // and still closes normally.
    QCOMPARE(mComm->GetCommError(id, nullptr), uint16_t(0));
    QCOMPARE(mComm->CloseComm(id), int16_t(0));
}

void TestComm::flushDropsOnlyWhatWaits()
{
    const int16_t id = mComm->OpenComm(QStringLiteral("COM1:"), 512, 512);
    mSim->sendRaw(QByteArray("\x1D\x23\x04", 3));
    TComStat stat;
    // Wait for all three bytes before flushing; one that arrived later would survive the flush and
    // spoil the empty read below.
    QTRY_COMPARE((mComm->GetCommError(id, &stat), stat.cbInQue), uint16_t(3));
    QCOMPARE(mComm->FlushComm(id, kReceiveQueue), int16_t(0));
    uint8_t bytes[8] = {};
    QCOMPARE(mComm->ReadComm(id, bytes, 8), int16_t(0));
    mSim->sendRaw(QByteArray("\x23", 1));
    QTRY_COMPARE((mComm->GetCommError(id, &stat), stat.cbInQue), uint16_t(1));
    QCOMPARE(mComm->ReadComm(id, bytes, 8), int16_t(1));
    QCOMPARE(bytes[0], uint8_t(0x23));
    // 7 names neither queue, and 5 is an id that was not opened; the two mistakes have different
    // codes.
    QCOMPARE(mComm->FlushComm(id, 7), IE_DEFAULT);
    QCOMPARE(mComm->FlushComm(5, kReceiveQueue), IE_NOPEN);
}

void TestComm::fullOutputQueueIsReported()
{
    // A far end that reads nothing: the terminal's queue fills up.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(master >= 0);
    QCOMPARE(::grantpt(master), 0);
    QCOMPARE(::unlockpt(master), 0);
    mSandbox->setComPort(2, QString::fromLocal8Bit(::ptsname(master)));
    const int16_t id = mComm->OpenComm(QStringLiteral("COM2:"), 512, 512);
    QVERIFY(id >= 0);
    const QByteArray block(512, 'x');
    int16_t written = 0;
    // At most 4096 blocks of 512 bytes, 2 MiB in all. If a full queue were never reported, the
    // loop would still end and the check below fail.
    for (int i = 0; i < 4096 && written >= 0; ++i)
        written = mComm->WriteComm(id, reinterpret_cast<const uint8_t*>(block.constData()), 512);
    QVERIFY(written < 0);
    QCOMPARE(mComm->GetCommError(id, nullptr), CE_TXFULL);
    mComm->CloseComm(id);
    ::close(master);
}

// No window is needed, but an application object is: QTRY_COMPARE processes events while it waits.
QTEST_GUILESS_MAIN(TestComm)
#include "tst_comm.moc"
