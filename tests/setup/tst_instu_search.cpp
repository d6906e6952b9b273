// The adapter search behind Next on the hardware page: the ports tried in turn with their
// waits, the bytes the adapter gets, the log and the progress window, the page after a
// find, the report after none, and a log that cannot be written in the middle of it.
#include "setuprig.h"

#include "platform/comm/comm.h"
#include "platform/vcl/cursor.h"
#include "platform/core/ticks.h"
#include "setup/detectu.h"
#include "setup/instu.h"
#include "setup/msgformu.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <cerrno>
#include <cstring>

Q_DECLARE_METATYPE(ReportAnswer)

namespace {

const QStringList kList = {QStringLiteral("[General]"), QStringLiteral("DefaultDir=C:\\RADIO\\")};
const QString kNoSuchPort = QStringLiteral("Fail;Device identifier is invalid or unsupported");

QByteArray powerOn() { return QByteArray::fromHex("1D230123"); }
QByteArray powerOff() { return QByteArray::fromHex("1D230223"); }
QByteArray tune250() { return QByteArray::fromHex("1D230523323530"); }

QStringList logLines(const SetupRig& rig)
{
    QStringList split = QString::fromUtf8(rig.logBytes()).split(QStringLiteral("\r\n"));
    split.removeLast();
    return split;
}

// The lines the search wrote to the log, from its first "Opening COM1".
QStringList searchLog(const SetupRig& rig)
{
    const QStringList all = logLines(rig);
    return all.mid(all.indexOf(QStringLiteral("Opening COM1")));
}

// What the progress window showed each time it was painted, and how things stood then.
class ProgressWatch : public QObject
{
public:
    struct Shown
    {
        QString line1, line2;
        plat::TCursor cursor;
        QByteArray ini;
    };
    explicit ProgressWatch(SetupRig& rig) : mRig(rig) { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QList<Shown> shown; // one entry per change of the lines

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && setup::MsgForm && widget && widget->window() == setup::MsgForm) {
            const Shown now{setup::MsgForm->Label1->text(), setup::MsgForm->Label2->text(), plat::ScreenCursor(),
                            mRig.radioIniBytes()};
            if (shown.isEmpty() || shown.last().line1 != now.line1 || shown.last().line2 != now.line2)
                shown.append(now);
        }
        return false;
    }

private:
    SetupRig& mRig;
};

// Ticks at which the simulator received each of its bytes, grouped by command.
QList<uint32_t> commandTicks(AdapterSimulator& sim)
{
    QList<uint32_t> ticks;
    const auto& log = sim.log();
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log.at(i).byte == 0x1D && i + 1 < log.size() && log.at(i + 1).byte == 0x23)
            ticks.append(log.at(i).tick);
    }
    return ticks;
}

// True when the port can be opened now, i.e. no one holds it.
bool portIsFree(int n)
{
    const int16_t id = plat::SystemComm().OpenComm(QStringLiteral("COM%1:").arg(n), 512, 512);
    if (id < 0)
        return false;
    plat::SystemComm().CloseComm(id);
    return true;
}

void toHardware(SetupRig& rig)
{
    rig.click(rig.ui().NextBtn);
    QCOMPARE(rig.page(), QStringLiteral("HardWare1"));
}

} // namespace

class TestInstuSearch : public QObject
{
    Q_OBJECT
private slots:
    void adapterOnCom2();
    void findPortLines_data();
    void findPortLines();
    void notFound_data();
    void notFound();
    void logFailsDuringTheSearch_data();
    void logFailsDuringTheSearch();
};

void TestInstuSearch::adapterOnCom2()
{
    SetupRig rig;
    rig.writeList(kList);
    AdapterSimulator& sim = rig.adapter(2);
    // No station on 88.5 MHz: the first reply reports no lock, so the channel is tuned twice.
    sim.model().setDefaultStation({false, false});
    AdapterSimulator& third = rig.adapter(3);
    AdapterSimulator& fourth = rig.adapter(4);
    rig.create();
    toHardware(rig);
    const QStringList before = logLines(rig);
    ProgressWatch watch(rig);
    const uint32_t start = rig.clock.Ticks();
    rig.click(rig.ui().NextBtn);

    QCOMPARE(searchLog(rig), QStringList({"Opening COM1", kNoSuchPort, " ", "Opening COM2", "Success",
                                          "Sending Radio Command to COM2", "Success"}));
    QCOMPARE(logLines(rig).mid(0, before.size()), before);
    QCOMPARE(sim.received().toHex(' '), (powerOn() + tune250() + tune250() + powerOff()).toHex(' '));
    const QList<uint32_t> ticks = commandTicks(sim);
    QCOMPARE(ticks.size(), 4);
    // A second before each port is tried.
    QVERIFY(int32_t(ticks.at(0) - start) >= 2000);
    // The power-off comes at least 100 ms after the answer to the second tune.
    QVERIFY(int32_t(ticks.at(3) - ticks.at(2)) >= 100);
    QVERIFY(portIsFree(2));
    QVERIFY(third.received().isEmpty());
    QVERIFY(fourth.received().isEmpty());

    QCOMPARE(rig.page(), QStringLiteral("ProgramLocation"));
    QCOMPARE(setup::Instu.PageNo, int16_t(2));
    QCOMPARE(setup::Instu.FoundPort, int16_t(2));
    QVERIFY(rig.ui().PortLabel->isVisible());
    QCOMPARE(rig.ui().PortLabel->text(), QStringLiteral("Radio Adapter is found on COM2 port"));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QVERIFY(rig.reports.isEmpty());
    QVERIFY(rig.ui().BackBtn->isEnabled() && rig.ui().NextBtn->isEnabled() && rig.ui().CancelBtn->isEnabled());

    // The progress window showed every line as it came, under the hourglass, with the
    // marker at 3; afterwards it is gone and the cursor normal.
    QStringList shown;
    for (const ProgressWatch::Shown& s : watch.shown) {
        shown.append(s.line1 + QLatin1Char('|') + s.line2);
        QCOMPARE(s.cursor, plat::crHourGlass);
        QCOMPARE(s.ini, QByteArray("[Install]\nSuccess=3\n"));
    }
    QCOMPARE(shown, QStringList({"Opening COM1|", "Opening COM1|" + kNoSuchPort, "Opening COM2|",
                                 "Sending Radio Command to COM2|"}));
    QVERIFY(!setup::MsgForm);
    QVERIFY(!setup::DetectForm);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
}

void TestInstuSearch::findPortLines_data()
{
    QTest::addColumn<QString>("com2"); // adapter, silent, missing
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("com2Received");

    QTest::newRow("adapter on COM2")
        << "adapter" << true << true
        << QStringList{"Opening COM1", kNoSuchPort, "Opening COM2", "Success", "Sending Radio Command to COM2", "Success"}
        << powerOn() + tune250() + powerOff();
    QTest::newRow("silent far end: power on, two tunes, no power off")
        << "silent" << false << true
        << QStringList{"Opening COM1", kNoSuchPort,  "Opening COM2", "Success", "Sending Radio Command to COM2",
                       "Fail",         "Opening COM3", kNoSuchPort,   "Opening COM4", kNoSuchPort}
        << powerOn() + tune250() + tune250();
    QTest::newRow("no port opens")
        << "missing" << false << false
        << QStringList{"Opening COM1", kNoSuchPort, "Opening COM2", kNoSuchPort,
                       "Opening COM3", kNoSuchPort, "Opening COM4", kNoSuchPort}
        << QByteArray();
}

// FindPort itself: the lines it hands back, what the log gets besides, Opened and the
// result, at least a second per port tried.
void TestInstuSearch::findPortLines()
{
    QFETCH(QString, com2);
    QFETCH(bool, found);
    QFETCH(bool, opened);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, com2Received);
    SetupRig rig;
    rig.writeList(kList);
    AdapterSimulator* sim = com2 == QLatin1String("missing") ? nullptr : &rig.adapter(2);
    if (sim)
        sim->setSilent(com2 == QLatin1String("silent"));
    ProbeForm& form = rig.create();
    const uint32_t start = rig.clock.Ticks();
    bool Opened = !opened;
    QStringList Lines;
    QCOMPARE(form.FindPort(Opened, Lines), found);
    QCOMPARE(Opened, opened);
    QCOMPARE(Lines, lines);
    const int tried = int(lines.count(QStringLiteral("Opening COM1")) + lines.count(QStringLiteral("Opening COM2"))
                          + lines.count(QStringLiteral("Opening COM3")) + lines.count(QStringLiteral("Opening COM4")));
    QVERIFY(int32_t(rig.clock.Ticks() - start) >= 1000 * tried);
    // The log has the same lines, and a blank one after each port that did not open.
    QStringList logged;
    for (const QString& line : lines) {
        logged.append(line);
        if (line.startsWith(QLatin1String("Fail;")))
            logged.append(QStringLiteral(" "));
    }
    QCOMPARE(searchLog(rig), logged);
    if (sim) {
        QCOMPARE(sim->received().toHex(' '), com2Received.toHex(' '));
        QVERIFY(portIsFree(2));
    }
    QCOMPARE(setup::Instu.FoundPort, int16_t(0));
    QVERIFY(!setup::MsgForm);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
}

void TestInstuSearch::notFound_data()
{
    QTest::addColumn<QString>("winver");
    QTest::addColumn<bool>("portOpens"); // a silent adapter on COM2
    QTest::addColumn<QByteArray>("comerr"); // the same bytes in COMERR1..3.TXT, each with its name; empty: none
    QTest::addColumn<ReportAnswer>("answer");
    QTest::addColumn<QString>("memo2");
    QTest::addColumn<QString>("page");

    const QByteArray named = "situation of %1\r\n";
    QTest::newRow("3.10: COMERR3") << "3.10" << true << named << ReportAnswer::Yes << "situation of COMERR3"
                                   << "ProgramLocation";
    QTest::newRow("3.11 is still old") << "3.11" << false << named << ReportAnswer::Yes << "situation of COMERR3"
                                       << "ProgramLocation";
    QTest::newRow("3.95, a port opened: COMERR2") << "3.95" << true << named << ReportAnswer::Yes
                                                  << "situation of COMERR2" << "ProgramLocation";
    QTest::newRow("3.95, no port opened: COMERR1") << "3.95" << false << named << ReportAnswer::Enter
                                                   << "situation of COMERR1" << "ProgramLocation";
    QTest::newRow("3.14 is no 3.1x for this choice") << "3.14" << false << named << ReportAnswer::Yes
                                                     << "situation of COMERR1" << "ProgramLocation";
    QTest::newRow("missing file: the memo as designed") << "3.10" << false << QByteArray() << ReportAnswer::Yes << ""
                                                        << "ProgramLocation";
    QTest::newRow("markup and binary bytes as plain text")
        << "3.95" << false << QByteArray("<b>%1</b>&amp;\r\n\x01\xff") << ReportAnswer::Yes
        << QStringLiteral("<b>COMERR1</b>&amp;\n\x01\u00ff") << "ProgramLocation";
    QTest::newRow("No: the page stays") << "3.10" << true << named << ReportAnswer::No << "situation of COMERR3"
                                        << "HardWare1";
    QTest::newRow("Escape: the page stays") << "3.95" << false << named << ReportAnswer::Escape
                                            << "situation of COMERR1" << "HardWare1";
}

void TestInstuSearch::notFound()
{
    QFETCH(QString, winver);
    QFETCH(bool, portOpens);
    QFETCH(QByteArray, comerr);
    QFETCH(ReportAnswer, answer);
    QFETCH(QString, memo2);
    QFETCH(QString, page);
    EnvGuard version("TUNORA_WINVER", winver);
    SetupRig rig;
    rig.writeList(kList);
    if (!comerr.isEmpty()) {
        for (int n = 1; n <= 3; ++n) {
            const QByteArray name = "COMERR" + QByteArray::number(n);
            rig.writeDiskFile(QString::fromLatin1(name) + QStringLiteral(".TXT"), QByteArray(comerr).replace("%1", name));
        }
    }
    if (portOpens)
        rig.adapter(2).setSilent(true);
    rig.create();
    toHardware(rig);
    rig.reportAnswers = {answer};
    rig.click(rig.ui().NextBtn);

    QCOMPARE(rig.reports.size(), 1);
    const ReportSeen& report = rig.reports.first();
    QCOMPARE(report.form, QStringLiteral("DetectForm"));
    QCOMPARE(report.caption, QStringLiteral("Cannot locate the Radio adapter on all COM ports"));
    QCOMPARE(report.texts.value("Label1"), QStringLiteral("COM Ports Checking Log File:"));
    QCOMPARE(report.texts.value("Label2"), QStringLiteral("Situations and Suggestions:"));
    QCOMPARE(report.texts.value("Label3"), QStringLiteral("Continue to next setup step ?"));
    QCOMPARE(report.texts.value("Memo2"), memo2);
    // The search's lines without the log's blank ones.
    QStringList withoutBlanks = searchLog(rig);
    withoutBlanks.removeAll(QStringLiteral(" "));
    QCOMPARE(report.texts.value("Memo1"), withoutBlanks.join(QLatin1Char('\n')));
    QCOMPARE(report.ini, QByteArray("[Install]\nSuccess=3\n"));

    QCOMPARE(rig.page(), page);
    QCOMPARE(setup::Instu.FoundPort, int16_t(0));
    QVERIFY(rig.ui().PortLabel->isHidden());
    QVERIFY(rig.ui().BackBtn->isEnabled() && rig.ui().NextBtn->isEnabled() && rig.ui().CancelBtn->isEnabled());
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QVERIFY(!setup::DetectForm);
    QCOMPARE(BoxTexts(rig.messages).size(), 1); // the announcement only
}

void TestInstuSearch::logFailsDuringTheSearch_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");
    QTest::newRow("log made a folder") << "folder" << EISDIR;
    QTest::newRow("a link to a file outside drive C:") << "link" << ELOOP;
    // COM1 missing takes its second, COM2's opening waits 90 ms: the log goes in that wait.
    QTest::newRow("log made a folder once COM2 is open") << "after opening" << EISDIR;
}

// One error box; the marker is back at 0, the buttons enabled, the page stays, the progress
// window gone and no port held.
void TestInstuSearch::logFailsDuringTheSearch()
{
    QFETCH(QString, how);
    QFETCH(int, error);
    SetupRig rig;
    rig.writeList(kList);
    AdapterSimulator& sim = rig.adapter(2);
    rig.create();
    toHardware(rig);
    const QString log = rig.driveC() + QStringLiteral("/radio.log");
    const QString outside = rig.box.root() + QStringLiteral("/outside.txt");
    QVERIFY(WriteFileBytes(outside, "KEEP"));
    auto makeFolder = [log] {
        QFile::remove(log);
        QDir().mkpath(log);
    };
    if (how == QLatin1String("folder")) {
        makeFolder();
    } else if (how == QLatin1String("link")) {
        QVERIFY(QFile::remove(log));
        QVERIFY(QFile::link(outside, log));
    } else {
        rig.clock.At(rig.clock.Ticks() + 2045, makeFolder);
    }
    rig.click(rig.ui().NextBtn);

    QCOMPARE(rig.messages.shown.size(), 2);
    QCOMPARE(rig.messages.shown.last().type, plat::TMsgDlgType::mtError);
    QCOMPARE(rig.messages.shown.last().text, QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.'));
    QCOMPARE(rig.page(), QStringLiteral("HardWare1"));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QVERIFY(rig.ui().BackBtn->isEnabled() && rig.ui().NextBtn->isEnabled() && rig.ui().CancelBtn->isEnabled());
    QVERIFY(rig.reports.isEmpty());
    QVERIFY(!setup::MsgForm);
    QVERIFY(!setup::DetectForm);
    QCOMPARE(plat::ScreenCursor(), plat::crDefault);
    QVERIFY(portIsFree(2));
    // The receiver was never switched on: the line before its command failed.
    QVERIFY(sim.received().isEmpty());
    QCOMPARE(ReadFileBytes(outside), QByteArray("KEEP"));
}

SETUP_TEST_MAIN(TestInstuSearch)
#include "tst_instu_search.moc"
