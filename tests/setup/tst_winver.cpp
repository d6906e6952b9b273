// Whether the system counts as Windows 3.x for the install list's lines marked for it.
#include "setup/winver.h"

#include <QTest>

// Each row hands its version text to a new TWinVersion through the TUNORA_WINVER environment
// variable and compares Win31() with the expected flag.
class TestWinVersion : public QObject
{
    Q_OBJECT
private slots:
    void win31_data();
    void win31();
};

void TestWinVersion::win31_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("win31");
    QTest::newRow("3.0") << "3.0" << true;
    QTest::newRow("3.10") << "3.10" << true;
    QTest::newRow("3.14") << "3.14" << true;
    // 3.14 and 3.15 pin the upper limit from both sides, while the 2.11 row shows that there is no
    // lower one.
    QTest::newRow("3.15") << "3.15" << false;
    QTest::newRow("3.95") << "3.95" << false;
    QTest::newRow("4.0") << "4.0" << false;
    QTest::newRow("2.11") << "2.11" << true;
}

void TestWinVersion::win31()
{
    QFETCH(QString, version);
    QFETCH(bool, win31);
    qputenv("TUNORA_WINVER", version.toLatin1());
    const TWinVersion winVersion;
    // Removed before the comparison, because a failing QCOMPARE returns at once and would leave
    // the variable set for whatever runs next.
    qunsetenv("TUNORA_WINVER");
    QCOMPARE(winVersion.Win31(), win31);
}

QTEST_GUILESS_MAIN(TestWinVersion)
#include "tst_winver.moc"
