/*
 * Checks how DOS folder paths are tested for existence and created, against real host folders that
 * serve as drive C:. initTestCase builds the tree once, and the rows of both tests depend on its
 * folders and its one plain file. The tests share that tree, so folders made by forceDirectories
 * stay for the rows after it. Failures are expected as an EInOutError carrying the system's own
 * error text.
 */
#include "platform/core/exceptions.h"
#include "platform/dos/directories.h"

#include "sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace plat;

namespace {

// The expected text comes from strerror, not from a literal, so it follows the language the system
// reports errors in.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestDirectories : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void directoryExists_data();
    // Has to stay ahead of forceDirectories, as Qt Test runs slots in the order declared: that
    // test makes Radio/NEW, which would then answer to the "missing" row's C:\Radio\New.
    void directoryExists();
    void forceDirectories_data();
    void forceDirectories();

private:
    TestSandbox mSandbox;
};

void TestDirectories::initTestCase()
{
    QVERIFY(mSandbox.isValid());
    QDir c(mSandbox.driveC());
    QVERIFY(c.mkpath(QStringLiteral("Radio/Old")));
    // A host folder whose name DOS could not write.
    QVERIFY(c.mkpath(QStringLiteral("D:X")));
    QFile file(mSandbox.driveC() + QStringLiteral("/FILE"));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestDirectories::directoryExists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QTest::newRow("folder, any case") << "c:\\RADIO\\old" << true;
    QTest::newRow("trailing backslash") << "C:\\Radio\\" << true;
    QTest::newRow("drive root") << "C:\\" << true;
    QTest::newRow("missing") << "C:\\Radio\\New" << false;
    QTest::newRow("a file") << "C:\\FILE" << false;
    // The host folder D:X does exist, yet a colon inside a name rules the path out.
    QTest::newRow("a name DOS could not make") << "C:\\D:X" << false;
    QTest::newRow("unmapped drive") << "Q:\\" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDirectories::directoryExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QCOMPARE(DirectoryExists(path), exists);
}

void TestDirectories::forceDirectories_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("made"); // below drive C:, empty for nothing
    QTest::addColumn<QString>("error");
    QTest::newRow("missing parents") << "C:\\Top\\Middle\\Leaf" << "Top/Middle/Leaf" << "";
    QTest::newRow("trailing backslash ignored") << "C:\\Trail\\" << "Trail" << "";
    // The existing part is matched without case and keeps its host spelling, while the new part is
    // made as typed: radio\NEW gives Radio/NEW.
    QTest::newRow("inside an existing folder, any case") << "C:\\radio\\NEW" << "Radio/NEW" << "";
    QTest::newRow("existing folder") << "C:\\Radio" << "Radio" << "";
    QTest::newRow("short path left alone") << "C:" << "" << "";
    QTest::newRow("drive root") << "C:\\" << "" << "";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("a file in the way") << "C:\\FILE\\SUB" << "" << systemText(EEXIST);
    QTest::newRow("unmapped drive") << "Q:\\X" << "" << systemText(ENOENT);
    for (const char c : {':', '*', '?', '"', '<', '>', '|'})
        QTest::newRow(qPrintable(QStringLiteral("refused %1").arg(QLatin1Char(c))))
            << QStringLiteral("C:\\Bad%1Name\\Sub").arg(QLatin1Char(c)) << "" << systemText(EINVAL);
}

void TestDirectories::forceDirectories()
{
    QFETCH(QString, path);
    QFETCH(QString, made);
    QFETCH(QString, error);
    // Taken before the call, so that rows which should make nothing can show the top level of the
    // drive unchanged.
    const QStringList before = QDir(mSandbox.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString raised;
    try {
        ForceDirectories(path);
    } catch (const EInOutError& e) {
        raised = e.Message();
    }
    // Without an exception raised stays null, which QString compares equal to the "" of the rows
    // that expect no error.
    QCOMPARE(raised, error);
    if (made.isEmpty())
        QCOMPARE(QDir(mSandbox.driveC()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    else
        QVERIFY(QFileInfo(mSandbox.driveC() + QLatin1Char('/') + made).isDir());
}

QTEST_GUILESS_MAIN(TestDirectories)
#include "tst_directories.moc"
