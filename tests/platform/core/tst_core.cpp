/*
 * Checks the platform layer's number formatting and parsing, its settings from WIN.INI and the
 * environment, its rounding, waiting, event hooks and scripted message boxes. Most number tests
 * are tables, with a _data function supplying the rows for the test of the same name. Settings,
 * locale, clock and hooks are shared by the whole process, so the tests that change them put them
 * back before the next test runs. Waiting is tested both in real time and on a virtual clock that
 * moves only when the code waits.
 */
#include "platform/core/arith.h"
#include "platform/core/format.h"
#include "platform/core/hooks.h"
#include "platform/vcl/scriptedmessages.h"
#include "platform/core/virtualclock.h"
#include "platform/core/wait.h"
#include "platform/core/exceptions.h"
#include "platform/core/intl.h"
#include "platform/core/winver.h"

#include "sandbox.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <clocale>

using namespace plat;

class TestCore : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void parseInt_data();
    void parseInt();
    void parseFloat_data();
    void parseFloat();
    void formatErrors();
    void playTimes_data();
    void playTimes();
    void decimalSeparatorFromWinIni_data();
    void decimalSeparatorFromWinIni();
    void numbersIgnoreTheProcessLocale();
    void intlReadOnce();
    void windowsVersion_data();
    void windowsVersion();
    void roundHalfEven_data();
    void roundHalfEven();
    void real48TruncatesSliderTick();
    void mulDiv_data();
    void mulDiv();
    void messageWaitHandlesTimer();
    void zeroAndNegativeWaitsReturnAtOnce();
    void virtualClockRunsActionsInOrder();
    void idleHookWaitsForEmptyQueueAndNoWait();
    void messageHookDropsEvents();
    void scriptedMessagesAnswer();
};

void TestCore::format_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("real");
    QTest::addColumn<int>("integer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("%6.2f pads left") << "%6.2f" << 98.5 << 0 << " 98.50";
    // The value fills all six places, so nothing is padded.
    QTest::newRow("%6.2f full width") << "%6.2f" << 100.1 << 0 << "100.10";
    QTest::newRow("%-6.2f pads right") << "%-6.2f" << 98.5 << 0 << "98.50 ";
    QTest::newRow("%5.2f") << "%5.2f" << 87.0 << 0 << "87.00";
    // For integers the precision is the least number of digits, filled up with zeros. It never
    // cuts a longer number, as the next row shows.
    QTest::newRow("%.2d leading zero") << "%.2d" << 0.0 << 5 << "05";
    QTest::newRow("%.2d wider value") << "%.2d" << 0.0 << 123 << "123";
    QTest::newRow("%1d") << "%1d" << 0.0 << 7 << "7";
    QTest::newRow("%d negative") << "%d" << 0.0 << -42 << "-42";
}

void TestCore::format()
{
    QFETCH(QString, format);
    QFETCH(double, real);
    QFETCH(int, integer);
    QFETCH(QString, expected);
    // The conversion letter picks the argument, because Format throws when a real is given to %d.
    const bool isReal = format.endsWith(QLatin1Char('f'));
    QCOMPARE(isReal ? Format(format, {real}) : Format(format, {integer}), expected);
}

void TestCore::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("leading blanks") << "  12" << true << 12;
    // Blanks are skipped in front only; ParseFloat, tested below, takes them on both sides.
    QTest::newRow("trailing blank") << "12 " << false << 0;
    // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
    QTest::newRow("hex") << "$1F" << true << 31;
    QTest::newRow("sign") << "-1" << true << -1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("32-bit overflow") << "99999999999" << false << 0;
    // 2147483648 without its sign does not fit in 32 bits, so a parser that checks the range
    // before applying the sign would refuse this valid number.
    QTest::newRow("lowest") << "-2147483648" << true << int(INT32_MIN);
}

void TestCore::parseInt()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = ParseInt(text);
    QCOMPARE(parsed.has_value(), valid);
    // The value column means nothing in the rows that must be refused, and an empty optional may
    // not be dereferenced.
    if (valid)
        QCOMPARE(*parsed, value);
}

void TestCore::parseFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("blanks around") << " 98.5 " << true << 98.5;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("sign") << "-0.5" << true << -0.5;
    // The comma is refused only while the decimal separator is the point; with sDecimal set to a
    // comma it is the other way round.
    QTest::newRow("comma is no separator") << "98,5" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
}

void TestCore::parseFloat()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const auto parsed = ParseFloat(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void TestCore::formatErrors()
{
    // A missing argument and one of the wrong type both throw, rather than printing some default.
    QVERIFY_THROWS_EXCEPTION(EConvertError, Format(QStringLiteral("%d"), {}));
    QVERIFY_THROWS_EXCEPTION(EConvertError, Format(QStringLiteral("%d"), {1.5}));
    // Caught by hand because the text of the message matters here, not only the type.
    try {
        StrToFloat(QStringLiteral("1x"));
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message(), QStringLiteral("'1x' is not a valid floating point value"));
    }
    // Inserted text is not scanned again: the %d that comes in through %s stays as it is, and only
    // the %% of the format becomes a single sign.
    QCOMPARE(Format(QStringLiteral("%s%%"), {QStringLiteral("%d")}), QStringLiteral("%d%"));
}

void TestCore::playTimes_data()
{
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0 << "  0:00.00";
    QTest::newRow("hundredths") << 75250 << "  1:15.25";
    QTest::newRow("wider than the field") << 6000000 << "100:00.00";
}

void TestCore::playTimes()
{
    QFETCH(int, ms);
    QFETCH(QString, expected);
    // Minutes, seconds and hundredths by integer division, so the rest is cut off, not rounded.
    // 75250 ms give 1 minute, 75 % 60 = 15 seconds and 7525 % 100 = 25 hundredths.
    QCOMPARE(Format(QStringLiteral("%3d:%.2d.%.2d"), {ms / 60000, ms / 1000 % 60, ms / 10 % 100}), expected);
}

namespace {

// Writes WIN.INI of the sandbox and makes the [intl] values read again.
bool useWinIni(const TestSandbox& sandbox, const QByteArray& content)
{
    QFile file(sandbox.inWindowsDir(QStringLiteral("WIN.INI")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // Closing writes out the buffer. ReloadIntl would otherwise read a file that is still
    // incomplete.
    file.close();
    ReloadIntl();
    return true;
}

} // namespace

void TestCore::decimalSeparatorFromWinIni_data()
{
    QTest::addColumn<QByteArray>("winIni");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::newRow("no [intl]") << QByteArray("[windows]\n") << " 98.50" << "87.0~108.0" << "98.5" << true;
    QTest::newRow("comma") << QByteArray("[intl]\nsDecimal=,\n") << " 98,50" << "87,0~108,0" << "98,5" << true;
    // Section and key are found in any mix of upper and lower case, and the carriage return does
    // not become part of the value.
    QTest::newRow("point is then no separator") << QByteArray("[Intl]\r\nsdecimal=,\r\n") << " 98,50"
                                                << "87,0~108,0" << "98.5" << false;
    QTest::newRow("empty value") << QByteArray("[intl]\nsDecimal=\n") << " 98.50" << "87.0~108.0" << "98.5" << true;
}

void TestCore::decimalSeparatorFromWinIni()
{
    QFETCH(QByteArray, winIni);
    QFETCH(QString, fixed);
    QFETCH(QString, range);
    QFETCH(QString, text);
    QFETCH(bool, parses);
    {
        TestSandbox sandbox;
        QVERIFY(useWinIni(sandbox, winIni));
        QCOMPARE(Format(QStringLiteral("%6.2f"), {98.5}), fixed);
        // 108.0 is wider than its field of 4 and is printed in full; the width never cuts.
        QCOMPARE(Format(QStringLiteral("%4.1f~%4.1f"), {87.0, 108.0}), range);
        const auto value = ParseFloat(text);
        QCOMPARE(value.has_value(), parses);
        if (parses)
            QCOMPARE(*value, 98.5);
    }
    // Runs after the sandbox is gone, so the separator read from its WIN.INI does not carry over
    // into later tests.
    ReloadIntl();
}

// Formatting and parsing must take their separator from WIN.INI alone. The test builds a German
// locale of its own, makes it the process's numeric locale and still expects the point.
void TestCore::numbersIgnoreTheProcessLocale()
{
    // A desktop in a comma locale: the application object puts it into effect.
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                                  QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                  locales.filePath(QStringLiteral("de_DE.UTF-8"))});
    // Without localedef or its source files there is nothing to test, so the test is skipped
    // rather than failed.
    if (!localedef.waitForFinished(30000) || localedef.exitCode() != 0)
        QSKIP("no comma locale can be made on this machine");
    // LOCPATH tells the C library where to look for locales. It is needed only while setlocale
    // loads this one and is removed right after.
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    if (!comma)
        QSKIP("the comma locale does not load");
    {
        TestSandbox sandbox;
        // This WIN.INI has no [intl] section, so the separator has to be the default point,
        // whatever the process locale says.
        QVERIFY(useWinIni(sandbox, "[windows]\n"));
        const QString fixed = Format(QStringLiteral("%6.2f"), {98.5});
        const auto parsed = ParseFloat(QStringLiteral("98.50"));
        // The locale goes back before the comparisons, since a failing one would return and leave
        // the comma in force for the tests that follow.
        std::setlocale(LC_NUMERIC, "C");
        QCOMPARE(fixed, QStringLiteral(" 98.50"));
        QCOMPARE(parsed.value_or(0), 98.5);
    }
    ReloadIntl();
}

void TestCore::intlReadOnce()
{
    {
        TestSandbox sandbox;
        QVERIFY(useWinIni(sandbox, "[intl]\nsTime=.\ns1159=AM\ns2359=PM\nsDecimal=,\n"));
        QCOMPARE(Intl().sTime, QStringLiteral("."));
        QCOMPARE(Intl().s1159, QStringLiteral("AM"));
        QCOMPARE(Intl().s2359, QStringLiteral("PM"));
        QCOMPARE(DecimalSeparator(), QLatin1Char(','));
        // A change of the file is seen only when the values are read again.
        QFile::remove(sandbox.inWindowsDir(QStringLiteral("WIN.INI")));
        // With the file gone, the old value shows that Intl() answers from memory and not from the
        // disk.
        QCOMPARE(Intl().sTime, QStringLiteral("."));
        ReloadIntl();
        // After the reload nothing is set any more, so these are the built-in defaults.
        QCOMPARE(Intl().sTime, QStringLiteral(":"));
        QCOMPARE(Intl().s1159, QStringLiteral("am"));
        QCOMPARE(Intl().s2359, QStringLiteral("pm"));
        QCOMPARE(DecimalSeparator(), QLatin1Char('.'));
    }
    ReloadIntl();
}

void TestCore::windowsVersion_data()
{
    QTest::addColumn<QByteArray>("setting"); // null: unset
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    // 3.10 is the default, and also what a setting that can't be used falls back to.
    QTest::newRow("unset") << QByteArray() << 3 << 10;
    QTest::newRow("3.95") << QByteArray("3.95") << 3 << 95;
    // The minor part is read as hundredths, so 3.1 means 3.10 and not 3.01.
    QTest::newRow("one digit counts as tens") << QByteArray("3.1") << 3 << 10;
    QTest::newRow("3.11") << QByteArray("3.11") << 3 << 11;
    QTest::newRow("4.0") << QByteArray("4.0") << 4 << 0;
    QTest::newRow("no version") << QByteArray("new") << 3 << 10;
    // GetVersion has 8 bits for each part, and 256 needs nine. The whole setting is dropped then,
    // not just its minor part.
    QTest::newRow("beyond a byte") << QByteArray("3.256") << 3 << 10;
    QTest::newRow("sign") << QByteArray("-3.10") << 3 << 10;
}

void TestCore::windowsVersion()
{
    QFETCH(QByteArray, setting);
    QFETCH(int, major);
    QFETCH(int, minor);
    // A null array stands for a variable that is not set at all.
    if (setting.isNull())
        qunsetenv("TUNORA_WINVER");
    else
        qputenv("TUNORA_WINVER", setting);
    const WindowsVersion version = GetWindowsVersion();
    const uint32_t packed = GetVersion();
    // Both results are taken first and the variable is removed before any comparison, so a failing
    // row can't pass its setting on.
    qunsetenv("TUNORA_WINVER");
    QCOMPARE(int(version.major), major);
    QCOMPARE(int(version.minor), minor);
    // The major version is in the lowest byte and the minor in the next, so 3.10 gives 0x0A03 in
    // the low 16 bits.
    QCOMPARE(packed & 0xFF, uint32_t(major));
    QCOMPARE((packed >> 8) & 0xFF, uint32_t(minor));
}

// Ties go to the even neighbour: 2.5 goes down and 3.5 goes up, so neither cutting off nor adding
// a half would pass both rows.
void TestCore::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("2.5 to 2") << 2.5 << qint64(2);
    QTest::newRow("3.5 to 4") << 3.5 << qint64(4);
    QTest::newRow("-2.5 to -2") << -2.5 << qint64(-2);
    QTest::newRow("2.6 to 3") << 2.6 << qint64(3);
}

void TestCore::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    QCOMPARE(Round(value), rounded);
}

// Trunc drops the fraction, so a product only a little below 142 already loses a whole tick. The
// shorter mantissa of the 48-bit real makes the quotient just that much too small.
void TestCore::real48TruncatesSliderTick()
{
    // The slider's step 142/15 held in a 48-bit real puts the last tick at 141, where a
    // double would give 142.
    QCOMPARE(Trunc(Real48(142.0 / 15) * 15), qint64(141));
    QCOMPARE(Trunc((142.0 / 15) * 15), qint64(142));
}

void TestCore::mulDiv_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 255 << -255 << 255 << -255;
    // 32 * 100 = 3200, and 3200 / 256 is 12.5.
    QTest::newRow("half rounds up") << 32 << 100 << 256 << 13;       // 12.5
    QTest::newRow("below half rounds down") << 1 << 100 << 256 << 0; // 0.39
    QTest::newRow("negative half away from zero") << -32 << 100 << 256 << -13;
    // The sign of the result decides the direction: -12.5 goes to -13 whichever operand is
    // negative.
    QTest::newRow("negative divisor half away from zero") << 32 << 100 << -256 << -13;
    QTest::newRow("both negative") << -32 << -100 << 256 << 13;
    // The product is 10 to the 12th, so it has to be held in 64 bits before the division brings it
    // back into range.
    QTest::newRow("product beyond 32 bits") << 1000000 << 1000000 << 1000000 << 1000000;
    // -1 reports a failure, here and for a result that does not fit. A real quotient of -1 looks
    // the same, so the caller can't tell them apart.
    QTest::newRow("division by zero") << 5 << 7 << 0 << -1;
    QTest::newRow("result beyond 32 bits") << INT32_MAX << 2 << 1 << -1;
    // The product is beyond 32 bits but the quotient just fits: only the result counts for the
    // overflow.
    QTest::newRow("largest result") << INT32_MAX << 2 << 2 << INT32_MAX;
}

void TestCore::mulDiv()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(MulDiv(a, b, c), result);
}

void TestCore::messageWaitHandlesTimer()
{
    bool fired = false;
    QTimer::singleShot(30, [&] { fired = true; });
    const uint32_t start = GetTickCount();
    WaitProcessingMessages(100);
    QVERIFY(fired);
    // The unsigned difference stays right even if the tick counter wraps to 0 during the wait.
    QVERIFY(GetTickCount() - start >= 100);
}

void TestCore::zeroAndNegativeWaitsReturnAtOnce()
{
    VirtualClock clock;
    const Service<TickSource>::Override useClock(clock);
    bool ran = false;
    // Due at once, so it would run as soon as any events were processed. That makes it the probe
    // for whether a wait of 0 or less touches the event queue.
    QTimer::singleShot(0, [&] { ran = true; });
    const uint32_t start = clock.Ticks();
    WaitProcessingMessages(0);
    WaitProcessingMessages(-5);
    QCOMPARE(clock.Ticks(), start);
    QVERIFY(!ran); // nothing was processed
    WaitProcessingMessages(70);
    QVERIFY(ran);
    // Virtual time moves by exactly the length of the wait; the two calls before added nothing.
    QCOMPARE(clock.Ticks(), start + 70);
}

void TestCore::virtualClockRunsActionsInOrder()
{
    VirtualClock clock;
    const Service<TickSource>::Override useClock(clock);
    QList<uint32_t> seen;
    // Scheduled out of order on purpose: 10 has to run before 30, and each action must see the
    // clock at its own due time rather than at the end of the wait.
    clock.After(30, [&] { seen << clock.Ticks(); });
    clock.After(10, [&] { seen << clock.Ticks(); });
    clock.After(500, [&] { seen << clock.Ticks(); });
    const uint32_t start = clock.Ticks();
    WaitProcessingMessages(100);
    QCOMPARE(seen, (QList<uint32_t>{start + 10, start + 30}));
    QCOMPARE(clock.Ticks(), start + 100);
    // 100 + 400 lands exactly on the third action's time, so an action due at the very end of a
    // wait still runs. It also shows that BusyWait lets scheduled actions run.
    BusyWait(400);
    QCOMPARE(seen.size(), 3);
}

void TestCore::idleHookWaitsForEmptyQueueAndNoWait()
{
    int idleCalls = 0;
    bool insideWait = false;
    SetIdleHook([&](bool&) {
        ++idleCalls;
        // A failure here leaves only the lambda, but the test is still marked as failed.
        QVERIFY(!insideWait);
    });
    // Runs from inside the loop below, so the wait is nested in it. The queue may fall empty
    // during these 50 ms, and the hook still has to stay silent.
    QTimer::singleShot(0, [&] {
        insideWait = true;
        WaitProcessingMessages(50);
        insideWait = false;
    });
    // The idle hook belongs to a running message loop, as in the program.
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    QVERIFY(idleCalls > 0);
    const int afterBurst = idleCalls;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    // Hardly anything arrives in these 200 ms. A hook called in a busy loop would be counted far
    // more than the few times allowed.
    loop.exec();
    // No message, no idle call: the hook does not spin.
    QVERIFY(idleCalls - afterBurst < 5);
    // The hook holds references to local variables and must be gone before they are.
    ClearHooks();
}

void TestCore::messageHookDropsEvents()
{
    // Counts what reaches it: a dropped event must not.
    class Target : public QObject
    {
    public:
        QList<QEvent::Type> received;
        bool event(QEvent* e) override
        {
            received.append(e->type());
            return QObject::event(e);
        }
    };
    const auto dropped = QEvent::Type(QEvent::User);
    const auto passed = QEvent::Type(QEvent::User + 1);
    Target target;
    int seen = 0;
    // Returning true drops the event. Events for other receivers are let through, so the test does
    // not disturb the rest of the application.
    SetMessageHook([&](QObject* receiver, QEvent* event) {
        if (receiver != &target)
            return false;
        ++seen;
        return event->type() == dropped;
    });
    // postEvent takes over the event and deletes it later, so it has to come from the heap.
    QCoreApplication::postEvent(&target, new QEvent(dropped));
    QCoreApplication::postEvent(&target, new QEvent(passed));
    QCoreApplication::processEvents();
    ClearHooks();
    // The hook saw both events but the target got only the second, so the first was really dropped
    // and not merely late.
    QCOMPARE(seen, 2);
    QCOMPARE(target.received, QList<QEvent::Type>{passed});
}

void TestCore::scriptedMessagesAnswer()
{
    ScriptedMessageService script;
    script.answers << mrNo;
    QCOMPARE(MessageDlg(QStringLiteral("first"), TMsgDlgType::mtConfirmation, mbYes | mbNo), int(mrNo));
    // The only scripted answer went to the first question. With none left the dialog answers
    // mrYes, so a test that scripts too few answers goes on instead of waiting for a user.
    QCOMPARE(MessageDlg(QStringLiteral("second"), TMsgDlgType::mtConfirmation, mbYes | mbNo), int(mrYes));
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(script.shown.at(0).text, QStringLiteral("first"));
}

QTEST_MAIN(TestCore)
#include "tst_core.moc"
