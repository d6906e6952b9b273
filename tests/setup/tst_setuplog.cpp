// The setup program's text files: log lines appended and on the disk, never through a link
// or into anything but a plain file, and the texts of the reports read as lines, whatever
// their line ends, encoding or size.
#include "platform/core/exceptions.h"
#include "sandbox.h"
#include "setup/setuplog.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/stat.h>

namespace {

// The tests pass DOS paths to the setup functions and use host paths to prepare and inspect the
// same files in a sandbox. Appending is checked through the bytes on disk, and refusal through the
// exception and an untouched file outside the drive. Reading is checked through the text that ends
// up in a memo widget.
QString hostPath(const TestSandbox& box, const char* name)
{
    return box.driveC() + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

class TestSetupLog : public QObject
{
    Q_OBJECT
private slots:
    void appendsLines();
    void refusesWhatIsNoPlainFile_data();
    void refusesWhatIsNoPlainFile();
    void memoLines_data();
    void memoLines();
};

void TestSetupLog::appendsLines()
{
    TestSandbox box;
    setup::AppendLogLine(QStringLiteral("c:\\radio.log"), QStringLiteral("Opening COM1"));
    // The other spelling must reach the same file, so all three lines end up in one log.
    setup::AppendLogLine(QStringLiteral("C:\\RADIO.LOG"), QStringLiteral(" "));
    setup::AppendLogLine(QStringLiteral("c:\\radio.log"), QStringLiteral("Fail;caf\u00e9"));
    QCOMPARE(ReadFileBytes(hostPath(box, "radio.log")), QByteArray("Opening COM1\r\n \r\nFail;caf\xc3\xa9\r\n"));
}

void TestSetupLog::refusesWhatIsNoPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to a file elsewhere") << "link";
    // A plain blocking open for writing would hang on a FIFO that has no reader, so a refusal has
    // to come without waiting.
    QTest::newRow("FIFO without a reader") << "fifo";
}

void TestSetupLog::refusesWhatIsNoPlainFile()
{
    QFETCH(QString, kind);
    TestSandbox box;
    const QString log = hostPath(box, "radio.log");
    const QString outside = box.root() + QStringLiteral("/outside.txt");
    QVERIFY(WriteFileBytes(outside, "KEEP"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(log));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(outside, log));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    // Stays false if nothing is thrown or the message is empty, so both cases fail the check
    // below.
    bool raised = false;
    try {
        setup::AppendLogLine(QStringLiteral("c:\\radio.log"), QStringLiteral("line"));
    } catch (const plat::EInOutError& e) {
        raised = !e.Message().isEmpty();
    }
    QVERIFY(raised);
    QCOMPARE(ReadFileBytes(outside), QByteArray("KEEP"));

    // Nor is it read as a report's text; the memo keeps what it had.
    QPlainTextEdit memo;
    // Text put in beforehand tells a memo left alone from one that was cleared.
    memo.setPlainText(QStringLiteral("as designed"));
    QVERIFY(!setup::LoadMemoLines(memo, QStringLiteral("c:\\radio.log"), plat::LinkRule::Refuse));
    QCOMPARE(memo.toPlainText(), QStringLiteral("as designed"));
}

void TestSetupLog::memoLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The final line end closes L2 and adds no empty third line.
    QTest::newRow("CR LF") << QByteArray("L1\r\nL2\r\n") << "L1\nL2";
    QTest::newRow("LF, CR and no end on the last") << QByteArray("a\nb\rc") << "a\nb\nc";
    // Each CR LF counts as one end, giving three lines; counted separately, they would give more
    // blanks.
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\nb\r\n") << "a\n\nb";
    // An empty file still counts as loaded, unlike a refused one.
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n") << QStringLiteral("caf\u00e9");
    // A lone E9 before CR is invalid UTF-8, so the bytes are read as Latin-1, where E9 is the same
    // letter as in the row above.
    QTest::newRow("not UTF-8: Latin-1") << QByteArray("caf\xe9\r\n") << QStringLiteral("caf\u00e9");
    QTest::newRow("markup stays text") << QByteArray("<b>x</b>&amp;") << "<b>x</b>&amp;";
}

void TestSetupLog::memoLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TestSandbox box;
    QVERIFY(WriteFileBytes(hostPath(box, "TEXT.TXT"), bytes));
    QPlainTextEdit memo;
    QVERIFY(setup::LoadMemoLines(memo, QStringLiteral("c:\\text.txt"), plat::LinkRule::Follow));
    QCOMPARE(memo.toPlainText(), text);
}

// QPlainTextEdit is a widget and needs a QApplication, which this main creates.
QTEST_MAIN(TestSetupLog)
#include "tst_setuplog.moc"
