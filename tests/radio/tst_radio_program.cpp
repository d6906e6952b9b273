// The radio program itself: it starts against the adapter simulator, switches the
// receiver on, and a second copy hands over to it and ends with exit code 0.
#include "processes.h"
#include "sandbox.h"
#include "tools/adaptersim.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

QString radioProgram()
{
    return QStringLiteral(TUNORA_BIN_DIR "/radio");
}

} // namespace

class TestRadioProgram : public QObject
{
    Q_OBJECT
private slots:
    void startsAndASecondCopyHandsOver();
};

void TestRadioProgram::startsAndASecondCopyHandsOver()
{
    TestSandbox box;
    AdapterSimulator adapter;
    QVERIFY2(adapter.isOpen(), qPrintable(adapter.errorString()));
    box.setComPort(2, adapter.slavePath());
    // A logo that loads, so that no message box waits for an answer.
    QImage logo(124, 29, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    QVERIFY(logo.save(box.driveC() + QStringLiteral("/logo.bmp"), "BMP"));
    QFile ini(box.inWindowsDir(QStringLiteral("radio.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Basic]\r\nLogo=c:\\LOGO.BMP\r\nInit=450\r\n");
    ini.close();

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(radioProgram(), {});
    QVERIFY(first.waitForStarted());
    const QByteArray expected = QByteArray::fromHex("1D230123") + QByteArray::fromHex("1D230523") + "450";
    QVERIFY2(WaitFor([&] { return adapter.received() == expected; }, 15000), adapter.received().toHex().constData());
    QVERIFY(WaitFor([&] { return QFile::exists(box.inWindowsDir(QStringLiteral("radio.ini"))); }, 1000));

    QProcess second;
    second.start(radioProgram(), {});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(adapter.received(), expected); // the second copy never touched the port

    EndProcess(first);
}

QTEST_MAIN(TestRadioProgram)
#include "tst_radio_program.moc"
