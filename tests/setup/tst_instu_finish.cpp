// The end of the setup's work: the finished state a second after the copy or the removal,
// the settings Finish writes into radio.ini, the file it starts, and Cancel's question.
#include "setuprig.h"

#include "platform/core/timer.h"
#include "platform/dos/drives.h"
#include "platform/profile/inidocument.h"
#include "processes.h"
#include "setup/instu.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Puts the bracketed header before the lines: Finish with AutoRun=RUN.SH gives [Finish],
// AutoRun=RUN.SH. With no lines the header stands alone, which is how finishKeys() gets an empty
// [Bitmap].
QStringList section(const QString& name, const QStringList& lines)
{
    return QStringList{QLatin1Char('[') + name + QLatin1Char(']')} + lines;
}

// Everything here belongs to [General]. Whatever comes in through more is appended after
// DefaultDir, so it has to start with a header, as section() makes it, or its keys would land in
// [General] too.
QStringList listFor(const QString& defaultDir, const QStringList& more = {})
{
    return QStringList{QStringLiteral("[General]"), QStringLiteral("Program=FM Radio"), QStringLiteral("Version=2.1"),
                       QStringLiteral("Company=Tunora"), QStringLiteral("CopyRight=(c) Tunora"),
                       QStringLiteral("PMGroup="), QStringLiteral("DefaultDir=") + defaultDir}
        + more;
}

// radio.ini's section as "key=value" lines in file order.
QStringList sectionLines(const QByteArray& ini, const QString& name)
{
    // The entries keep the order of the file and are not sorted, so comparing the result also
    // checks where a new key was put.
    QStringList lines;
    for (const plat::ProfileEntry& entry : plat::IniDocument::Parse(ini).Section(name))
        lines += entry.key + QLatin1Char('=') + entry.value;
    return lines;
}

// The log of a started program: one line per start.
QStringList logLines(const QString& path)
{
    // A log that does not exist yet counts as no starts. That lets autoRun() poll before the
    // script has run, and lets rows without a start compare with an empty list.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// One rig per row is shared by the test and its helper. The order is fixed: write the list and the
// seeded files, create the dialog, run the copy or the removal, advance the clock, then click
// CancelBtn, which acts as Finish by then. Time passes by clock.Advance(), so the one-second delay
// costs no waiting.
class TestInstuFinish : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void finishedState_data();
    void finishedState();
    void finishKeys_data();
    void finishKeys();
    void autoRun_data();
    void autoRun();
    void cancelAnsweredNo();
    void cancelOnWelcome();
    void cancelDuringRemovalWaitsForIt();

private:
    // Runs the copy or the removal and lets the second pass to the finished state.
    void finishWork(bool uninstall);

    std::unique_ptr<SetupRig> mRig;
};

// Qt Test calls this before every row and not just once per test function, so no row sees the
// files, boxes or clock of the one before.
void TestInstuFinish::init()
{
    mRig = std::make_unique<SetupRig>();
}

// This runs even after a failed check has left the test early, so the dialog and its files are
// gone before the next rig is made.
void TestInstuFinish::cleanup()
{
    mRig.reset();
}

// For a test that has nothing to do between the steps, such as autoRun(). Tests that set findings,
// look at the waiting state or click during the removal spell the same steps out themselves.
void TestInstuFinish::finishWork(bool uninstall)
{
    mRig->create(uninstall);
    if (uninstall)
        mRig->runRemoval();
    else
        mRig->runCopy();
    // The interval of Timer1 in milliseconds. One less leaves the dialog in its working state, as
    // finishedState() shows.
    mRig->clock.Advance(1000);
}

void TestInstuFinish::finishedState_data()
{
    QTest::addColumn<bool>("uninstall");
    QTest::newRow("after the copy") << false;
    QTest::newRow("after the removal") << true;
}

void TestInstuFinish::finishedState()
{
    QFETCH(bool, uninstall);
    mRig->writeList(listFor(QStringLiteral("C:\\RADIO\\")));
    ProbeForm& form = mRig->create(uninstall);
    if (uninstall)
        mRig->runRemoval();
    else
        mRig->runCopy();
    // A removal stays on one page from start to end, while a copy waits on Percent and moves on to
    // Finish.
    const QString working = uninstall ? QStringLiteral("UninstallPage") : QStringLiteral("Percent");
    // Stops one millisecond short of the interval, so the check covers both sides of the limit:
    // nothing has changed at 999, and the single step to 1000 brings the finished state.
    mRig->clock.Advance(999);
    QCOMPARE(mRig->page(), working);
    QVERIFY(!setup::Instu.SetupFinished);
    QCOMPARE(mRig->ui().CancelBtn->text(), QStringLiteral("&Cancel"));

    mRig->clock.Advance(1);
    QVERIFY(setup::Instu.SetupFinished);
    // The timer has to stop itself. Left running, it would enter the finished state again every
    // second.
    QVERIFY(!form.Timer1->Running());
    QCOMPARE(mRig->page(), uninstall ? QStringLiteral("UninstallPage") : QStringLiteral("Finish"));
    QCOMPARE(setup::Instu.PageNo, uninstall ? setup::pgUninstall : setup::pgFinish);
    // The button keeps its place and its name in the code but changes its meaning: from here on a
    // click finishes and asks no question.
    QCOMPARE(mRig->ui().CancelBtn->text(), QStringLiteral("&Finish"));
    QVERIFY(mRig->ui().CancelBtn->isEnabled());
    QVERIFY(!mRig->ui().NextBtn->isEnabled());
    // Back stays in sight after a copy, disabled; a removal never shows it.
    QCOMPARE(mRig->ui().BackBtn->isVisible(), !uninstall);
    // For a removal the first half is true and nothing more is asked, because Back is not shown
    // there at all.
    QVERIFY(uninstall || !mRig->ui().BackBtn->isEnabled());
    QCOMPARE(mRig->ui().Label16->isVisible(), uninstall);
    QCOMPARE(mRig->ui().Label25->isVisible(), uninstall);
    QCOMPARE(BoxTexts(mRig->messages), QStringList());
}

// Each row gives the inputs and the complete contents of the two sections, so a key too many fails
// as surely as one missing. Old keys are changed in place and new ones come after them.
void TestInstuFinish::finishKeys_data()
{
    QTest::addColumn<QString>("defaultDir");
    QTest::addColumn<QStringList>("bitmaps"); // [Bitmap]
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<bool>("volumeIndicator"); // false: marker 1 was left over
    // 0 means that no adapter was found, and the seeded Port=3 survives. A found port replaces it,
    // as the row with 2 shows.
    QTest::addColumn<int>("foundPort");
    QTest::addColumn<bool>("startup"); // StartUpCheck ticked, or radio.ini's Startup on removal
    QTest::addColumn<QStringList>("basic");
    QTest::addColumn<QStringList>("install");

    const QStringList logo = {"Logo=LOGO.BMP"};
    const QStringList texts = {"Title=FM Radio", "Version=2.1", "Company=Tunora", "Copyright=(c) Tunora"};
    // Seeded: [Basic] Port=3, Splash=OLD.BMP, Startup; [Install] Directory=C:\FM.
    QTest::newRow("installation")
        << "C:\\RADIO" << logo << false << true << 0 << true
        << QStringList{"Port=3", "Splash=OLD.BMP", "Startup=1", "Logo=C:\\RADIO\\LOGO.BMP", "VolumeIndicatorEnabled=1"}
               + texts
        << QStringList{"Directory=C:\\RADIO", "Success=0"};
    QTest::newRow("a folder ending in a backslash gets no second one")
        << "C:\\RADIO\\" << logo << false << true << 0 << false
        << QStringList{"Port=3", "Splash=OLD.BMP", "Startup=0", "Logo=C:\\RADIO\\LOGO.BMP", "VolumeIndicatorEnabled=1"}
               + texts
        << QStringList{"Directory=C:\\RADIO\\", "Success=0"};
    // Port and Splash change their values but keep their places at the top, since both keys were
    // seeded. In the other rows no splash is listed and OLD.BMP stays.
    QTest::newRow("a listed splash, marker 1, the adapter on COM2")
        << "C:\\RADIO" << (logo + QStringList{"Splash=SPLASH.BMP"}) << false << false << 2 << true
        << QStringList{"Port=2", "Splash=C:\\RADIO\\SPLASH.BMP", "Startup=1", "Logo=C:\\RADIO\\LOGO.BMP",
                       "VolumeIndicatorEnabled=0"}
               + texts
        << QStringList{"Directory=C:\\RADIO", "Success=0"};
    QTest::newRow("no logo listed") << "C:\\RADIO" << QStringList{} << false << true << 0 << true
                                    << QStringList{"Port=3", "Splash=OLD.BMP", "Startup=1", "VolumeIndicatorEnabled=1"} + texts
                                    << QStringList{"Directory=C:\\RADIO", "Success=0"};
    // The list says C:\RADIO\, yet the logo's path is built from C:\FM, which radio.ini recorded
    // as Directory. A removal works on the folder that was really used and not on the list's
    // proposal.
    QTest::newRow("after a removal from the recorded folder")
        << "C:\\RADIO\\" << logo << true << true << 0 << false
        << QStringList{"Port=3", "Splash=OLD.BMP", "Startup=0", "Logo=C:\\FM\\LOGO.BMP", "VolumeIndicatorEnabled=1"} + texts
        << QStringList{"Directory=C:\\FM", "Success=0"};
}

void TestInstuFinish::finishKeys()
{
    QFETCH(QString, defaultDir);
    QFETCH(QStringList, bitmaps);
    QFETCH(bool, uninstall);
    QFETCH(bool, volumeIndicator);
    QFETCH(int, foundPort);
    QFETCH(bool, startup);
    QFETCH(QStringList, basic);
    QFETCH(QStringList, install);
    mRig->writeList(listFor(defaultDir, section("Bitmap", bitmaps)));
    // Written before create(), so that the dialog finds an existing radio.ini. Directory is seeded
    // alone in [Install], which is why Success, added at creation, follows it in the expected
    // lines.
    mRig->writeDriveCFile(QStringLiteral("WINDOWS/radio.ini"),
                          "[Basic]\r\nPort=3\r\nSplash=OLD.BMP\r\nStartup=" + QByteArray(startup ? "1" : "0")
                              + "\r\n[Install]\r\nDirectory=C:\\FM\r\n");
    ProbeForm& form = mRig->create(uninstall);
    // What the checks found.
    setup::Instu.VolumeIndicatorOn = volumeIndicator;
    // Set after create() and before the work, at the point where a real search would have left its
    // result.
    setup::Instu.FoundPort = int16_t(foundPort);
    if (uninstall) {
        mRig->runRemoval();
    } else {
        // The box is ticked by hand for a copy. A removal never asks, so its value has to come
        // from the seeded Startup key.
        mRig->ui().StartUpCheck->setChecked(startup);
        mRig->runCopy();
    }
    mRig->clock.Advance(1000);
    mRig->click(mRig->ui().CancelBtn);
    QVERIFY(!form.isVisible());
    QCOMPARE(BoxTexts(mRig->messages), QStringList());
    // New keys follow the old ones in the order they were written; port and StartUp
    // are the keys Port and Startup.
    const QByteArray ini = mRig->radioIniBytes();
    QCOMPARE(sectionLines(ini, QStringLiteral("Basic")), basic);
    QCOMPARE(sectionLines(ini, QStringLiteral("Install")), install);
}

void TestInstuFinish::autoRun_data()
{
    QTest::addColumn<QString>("autoRun");
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<QStringList>("programLog"); // "<working folder> <argument count>"
    QTest::addColumn<QStringList>("openerLog");  // "<working folder>|<argument>"

    // Placeholders: @RADIO@ is the installation folder's host path.
    QTest::newRow("a program starts in the installation folder")
        << "RUN.SH" << false << QStringList{"@RADIO@ 0"} << QStringList{};
    // The opener's log has the working folder before the bar and its argument after it. The list
    // names the bare file, so the path must have been completed with the installation folder.
    QTest::newRow("a document goes to the opener with its absolute path")
        << "README.TXT" << false << QStringList{} << QStringList{"@RADIO@|@RADIO@/README.TXT"};
    QTest::newRow("a document after a removal") << "README.TXT" << true << QStringList{}
                                                << QStringList{"@RADIO@|@RADIO@/README.TXT"};
    // The document lies outside the installation folder, but the working folder is still that
    // folder: the path changes the argument and not the place of the start.
    QTest::newRow("a DOS path elsewhere") << "C:\\DOCS\\GUIDE.TXT" << false << QStringList{}
                                          << QStringList{"@RADIO@|@C@/DOCS/GUIDE.TXT"};
    QTest::newRow("none") << "" << false << QStringList{} << QStringList{};
    // Neither script may leave a line and no box may appear; a name that leads nowhere is passed
    // over in silence.
    QTest::newRow("a missing file starts nothing") << "NONE.TXT" << false << QStringList{} << QStringList{};
}

void TestInstuFinish::autoRun()
{
    QFETCH(QString, autoRun);
    QFETCH(bool, uninstall);
    QFETCH(QStringList, programLog);
    QFETCH(QStringList, openerLog);
    QTemporaryDir tools;
    const QString log = tools.filePath(QStringLiteral("log"));
    // The shell's >> creates a file but no folder, so this one has to exist before either script
    // runs.
    QVERIFY(QDir().mkpath(log));
    // Both append a line per start: what ran where, and with what.
    const QByteArray program = "#!/bin/sh\necho \"$(pwd) $#\" >> '" + QFile::encodeName(log) + "/program.log'\n";
    const QByteArray opener = "#!/bin/sh\necho \"$(pwd)|$1\" >> '" + QFile::encodeName(log) + "/opener.log'\n";
    const QString bin = tools.filePath(QStringLiteral("bin"));
    QVERIFY(WriteFileBytes(bin + QStringLiteral("/xdg-open"), opener));
    // The search through PATH passes over files without the execute bit, so without this an opener
    // installed on the machine would be started instead.
    QVERIFY(QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::ExeOwner));
    // The folder goes in front of the old PATH, so this opener is found first while the other
    // tools stay reachable. The guard is a named variable because it has to last until the dialog
    // has started its process.
    const EnvGuard path("PATH", bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    mRig->writeDriveCFile(QStringLiteral("RADIO/RUN.SH"), program);
    // RUN.SH gets the execute bit and README.TXT does not; the first is expected to run itself,
    // the second to go to the opener.
    QVERIFY(QFile::setPermissions(mRig->driveC() + QStringLiteral("/RADIO/RUN.SH"), QFile::ReadOwner | QFile::ExeOwner));
    mRig->writeDriveCFile(QStringLiteral("RADIO/README.TXT"), "Read me.\n");
    mRig->writeDriveCFile(QStringLiteral("DOCS/GUIDE.TXT"), "A guide.\n");
    mRig->writeList(listFor(QStringLiteral("C:\\RADIO"), section("Finish", {QStringLiteral("AutoRun=") + autoRun})));

    finishWork(uninstall);
    ProbeForm& form = mRig->form();
    mRig->click(mRig->ui().CancelBtn);
    QVERIFY(!form.isVisible());
    QCOMPARE(BoxTexts(mRig->messages), QStringList());
    // Takes the list by value, so the fetched rows stay unchanged. With drive C: at /tmp/c,
    // @RADIO@/README.TXT becomes /tmp/c/RADIO/README.TXT.
    const auto expand = [this](QStringList lines) {
        lines.replaceInStrings(QStringLiteral("@RADIO@"), mRig->driveC() + QStringLiteral("/RADIO"));
        return lines.replaceInStrings(QStringLiteral("@C@"), mRig->driveC());
    };
    const QString programLogFile = log + QStringLiteral("/program.log");
    const QString openerLogFile = log + QStringLiteral("/opener.log");
    // Started programs run on their own and may write after the dialog has closed, so the logs are
    // polled for up to five seconds. The test is for at least the expected number, so that surplus
    // lines reach the exact comparison below instead of running into the timeout.
    QVERIFY(WaitFor([&] { return logLines(programLogFile).size() >= programLog.size()
                                 && logLines(openerLogFile).size() >= openerLog.size(); },
                    5000));
    // Once: a second start would have come by now.
    QTest::qWait(200);
    QCOMPARE(logLines(programLogFile), expand(programLog));
    QCOMPARE(logLines(openerLogFile), expand(openerLog));
}

void TestInstuFinish::cancelAnsweredNo()
{
    mRig->writeList(listFor(QStringLiteral("C:\\RADIO\\")));
    ProbeForm& form = mRig->create();
    mRig->click(mRig->ui().NextBtn);
    const QByteArray before = mRig->radioIniBytes();
    // Drops the boxes shown during creation, so that first() below is the question itself.
    mRig->messages.shown.clear();
    mRig->messages.answers = {plat::mrNo};
    mRig->click(mRig->ui().CancelBtn);
    QCOMPARE(BoxTexts(mRig->messages), QStringList{QStringLiteral("Are you sure to exit Setup now?")});
    QCOMPARE(mRig->messages.shown.first().type, plat::TMsgDlgType::mtInformation);
    QCOMPARE(mRig->messages.shown.first().buttons, unsigned(plat::mbYes | plat::mbNo));
    QVERIFY(form.isVisible());
    QCOMPARE(mRig->page(), QStringLiteral("HardWare1"));
    // Comparing all the bytes shows that asking alone writes nothing, neither a changed key nor a
    // new one.
    QCOMPARE(mRig->radioIniBytes(), before);
}

// No answer is set, and the dialog closes after the question, so the rig's default answer counts
// as consent. What stays in radio.ini is the marker from creation.
void TestInstuFinish::cancelOnWelcome()
{
    mRig->writeList(listFor(QStringLiteral("C:\\RADIO\\")));
    ProbeForm& form = mRig->create();
    mRig->messages.shown.clear();
    mRig->click(mRig->ui().CancelBtn);
    QCOMPARE(BoxTexts(mRig->messages), QStringList{QStringLiteral("Are you sure to exit Setup now?")});
    QVERIFY(!form.isVisible());
    QCOMPARE(mRig->radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
}

// The question comes while the files go; the dialog closes once the removal has ended,
// which has then removed everything, with nothing of a finish written.
void TestInstuFinish::cancelDuringRemovalWaitsForIt()
{
    mRig->writeList(listFor(QStringLiteral("C:\\RADIO\\"), section("Disk1", {"A.TXT=i,A.TXT", "B.TXT=i,B.TXT"})));
    mRig->writeDriveCFile(QStringLiteral("RADIO/A.TXT"), "a");
    mRig->writeDriveCFile(QStringLiteral("RADIO/B.TXT"), "b");
    ProbeForm& form = mRig->create(true);
    // A zero timer fires as soon as events are processed. It is set before runRemoval(), so the
    // click arrives while the removal is at work and not before it starts.
    QTimer::singleShot(0, &form, [this] { mRig->click(mRig->ui().CancelBtn); });
    mRig->runRemoval();
    QCOMPARE(BoxTexts(mRig->messages), QStringList{QStringLiteral("Are you sure to exit Setup now?")});
    QVERIFY(!form.isVisible());
    // Both files must be gone although Cancel was confirmed in between: the answer ends the
    // dialog, not the removal.
    QVERIFY(QDir(mRig->driveC() + QStringLiteral("/RADIO")).isEmpty());
    QCOMPARE(mRig->radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
}

SETUP_TEST_MAIN(TestInstuFinish)
#include "tst_instu_finish.moc"
