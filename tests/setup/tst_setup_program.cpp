// The setup program itself, run from a disk set made by the builder: in removal mode it
// deletes the old log and writes the crash marker while it waits at its dialog, a second
// copy hands over to it and ends, and without its list it writes nothing. Installing, it
// waits at its announcement before it writes anything; on a real display, driven by keys,
// it tests the sound card, finds the adapter simulator on COM2 and logs every step, and a
// run killed during the search is reported at the next start. Driven to its end, it
// installs the radio with its menu entry and its start-up entry, and the removal takes all
// of it away again but the settings.
#include "desktopmenus.h"
#include "lzfiles.h"
#include "platform/profile/inidocument.h"
#include "processes.h"
#include "sandbox.h"
#include "testfiles.h"
#include "wmstate.h"
#include "xserver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QByteArray kWaveInputLine = "Test sound card's low level wave recording function ...";

// The radio adapter simulator on a pseudo-terminal linked at path, its traffic on stderr.
class Simulator
{
public:
    Simulator(const QString& link, const QStringList& options = {})
    {
        mProcess.setStandardOutputFile(QProcess::nullDevice());
        mProcess.start(QStringLiteral(TUNORA_BIN_DIR "/radio-adapter-sim"),
                       QStringList{QStringLiteral("--link"), link} + options);
        WaitFor([&] { return QFileInfo::exists(link); }, 5000);
    }
    ~Simulator() { EndProcess(mProcess); }

    // Every byte it received, in order.
    QByteArray received()
    {
        mTraffic += mProcess.readAllStandardError();
        QByteArray bytes;
        static const QRegularExpression line(QStringLiteral("ms  < ([0-9A-F ]+)$"), QRegularExpression::MultilineOption);
        for (const auto& match : line.globalMatch(QString::fromLatin1(mTraffic)))
            bytes += QByteArray::fromHex(match.captured(1).toLatin1());
        return bytes;
    }

private:
    QProcess mProcess;
    QByteArray mTraffic;
};

QByteArray iniOf(const TestSandbox& box)
{
    return ReadFileBytes(box.inWindowsDir(QStringLiteral("Radio.INI")));
}

// The set's setup program, installing unless arguments say otherwise, with the sound
// device missing.
bool startSetup(QProcess& setup, const QString& set, QProcessEnvironment env, const QStringList& arguments = {})
{
    env.insert(QStringLiteral("TUNORA_PCM"), QStringLiteral("tunora_no_such_device"));
    setup.setProcessChannelMode(QProcess::ForwardedChannels);
    setup.setProcessEnvironment(env);
    setup.start(set + QStringLiteral("/setup"), arguments);
    return setup.waitForStarted();
}

// Starts the set's setup on the display and drives it as far as the adapter search: Enter
// on the announcement and on the sound report, Alt+N to the hardware page and Alt+N again
// for the search.
bool startAndSearch(const XServer& x, QProcess& setup, const QString& set)
{
    return startSetup(setup, set, x.environment())
        && x.sendKeysWhenShown(QStringLiteral("^Radio Setup$"), {QStringLiteral("Return")})
        && x.sendKeysWhenShown(QStringLiteral("^Sound Card Wave Audio Test Report$"), {QStringLiteral("Return")})
        && x.sendKeysWhenShown(QStringLiteral("Setup<"), {QStringLiteral("alt+n"), QStringLiteral("alt+n")});
}

// What the window manager offers for a window of fixed size: no maximising, no resizing.
bool offersNoNewSize(const XServer& x, const QString& window)
{
    const QStringList actions = AllowedActions(x, window);
    return actions.contains(QLatin1String("MOVE")) && !actions.contains(QLatin1String("RESIZE"))
        && !actions.contains(QLatin1String("MAXIMIZE_HORZ")) && !actions.contains(QLatin1String("MAXIMIZE_VERT"));
}

// The dialog can be seen, above the backdrop.
bool dialogOnTop(const XServer& x, const QString& dialog, const QString& backdrop)
{
    const QStringList stacking = StackingOrder(x);
    return IsViewable(x, dialog) && IsViewable(x, backdrop) && stacking.indexOf(dialog) > stacking.indexOf(backdrop);
}

// Alt+F until the program ends: Finish takes it once the finished state has come, and no
// other control of the dialog answers to it.
bool finish(const XServer& x, QProcess& setup)
{
    const QString dialog = x.waitForWindow(QStringLiteral("Setup<"));
    return !dialog.isEmpty() && WaitFor([&] {
        return setup.state() == QProcess::NotRunning || (x.sendKeys(dialog, {QStringLiteral("alt+f")}), false);
    }, 15000);
}

// Our menu files (tunora-*) in the sandbox's XDG folders.
QStringList menuFiles(const TestSandbox& box)
{
    QStringList files;
    for (const char* folder : {"config/autostart", "config/menus/applications-merged", "data/applications",
                               "data/desktop-directories"}) {
        const QDir dir(box.root() + QLatin1Char('/') + QLatin1String(folder));
        for (const QString& name : dir.entryList({QStringLiteral("tunora-*")}, QDir::Files))
            files += dir.filePath(name);
    }
    return files;
}

// The value of a key of a desktop entry file, as written.
QString entryValue(const QString& path, const QString& key)
{
    const QStringList lines = QString::fromUtf8(ReadFileBytes(path)).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

class TestSetupProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void removalStartsAndASecondCopyHandsOver();
    void withoutItsListWritesNothing();
    void freshStartWaitsAtTheAnnouncement();
    void driven_data();
    void driven();
    void installsAndRemovesTheRadio_data();
    void windowsAsTheirFormsSay_data();
    void windowsAsTheirFormsSay();
    void returnStaysOnProgramLocation_data();
    void returnStaysOnProgramLocation();
    void installsAndRemovesTheRadio();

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

void TestSetupProgram::freshStartWaitsAtTheAnnouncement()
{
    TestSandbox box;
    const QString log = box.driveC() + QStringLiteral("/radio.log");
    QVERIFY(WriteFileBytes(log, "L1\r\nL2\r\n"));
    QProcess setup;
    QVERIFY(startSetup(setup, mSet, QProcessEnvironment::systemEnvironment()));
    // The backdrop's half second, the dialog's creation, then the box that nobody answers.
    QVERIFY(!setup.waitForFinished(3000));
    QCOMPARE(ReadFileBytes(log), QByteArray("L1\r\nL2\r\n"));
    QCOMPARE(QDir(box.windowsDir()).entryList(QDir::Files), QStringList());
    EndProcess(setup);
}

void TestSetupProgram::driven_data()
{
    QTest::addColumn<bool>("silent"); // the adapter answers nothing; the run is killed in the search
    QTest::newRow("adapter on COM2") << false;
    QTest::newRow("killed in the search, reported at the next start") << true;
}

// On a real display with a window manager, driven to the search.
void TestSetupProgram::driven()
{
    QFETCH(bool, silent);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.errorString()));
    TestSandbox box;
    Simulator sim(box.root() + QStringLiteral("/com2"), silent ? QStringList{QStringLiteral("--silent")} : QStringList());
    box.setComPort(2, box.root() + QStringLiteral("/com2"));
    const QString log = box.driveC() + QStringLiteral("/radio.log");

    QProcess setup;
    QVERIFY(startAndSearch(x, setup, mSet));

    if (silent) {
        QVERIFY(WaitFor([&] { return iniOf(box) == "[Install]\nSuccess=3\n" && ReadFileBytes(log).contains("Opening COM1\r\n"); },
                        5000));
        ::kill(pid_t(setup.processId()), SIGKILL);
        QVERIFY(setup.waitForFinished(5000));
        const QByteArray crashed = ReadFileBytes(log);
        QVERIFY(crashed.contains("Opening COM1\r\n"));

        QProcess again;
        QVERIFY(startSetup(again, mSet, x.environment()));
        const QString crashReport = x.waitForWindow(QStringLiteral("^Abnormal Terminate Report of Radio Setup$"));
        QVERIFY(!crashReport.isEmpty());
        QTest::qWait(300);
        QCOMPARE(ReadFileBytes(log), crashed);
        QVERIFY(x.sendKeys(crashReport, {QStringLiteral("Return")}));
        // Yes: the old log goes and both tests run again.
        QVERIFY(!x.waitForWindow(QStringLiteral("^Sound Card Wave Audio Test Report$")).isEmpty());
        QVERIFY(ReadFileBytes(log).startsWith(kWaveInputLine + "\r\nFail\r\n \r\n"));
        EndProcess(again);
        return;
    }

    const QByteArray found = "Opening COM2\r\nSuccess\r\nSending Radio Command to COM2\r\nSuccess\r\n";
    QVERIFY(WaitFor([&] { return ReadFileBytes(log).endsWith(found) && iniOf(box) == "[Install]\nSuccess=0\n"; },
                    10000));
    const QStringList lines = QString::fromUtf8(ReadFileBytes(log)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 20); // nineteen lines and the empty text after the last line end
    const QStringList expected = {
        QString::fromLatin1(kWaveInputLine), "Fail", " ",
        "Use MCI wave control to OPEN a sample wav file", "Success", " ",
        "Use MCI wave control to PLAY a sample wav file", "Fail;*", " ",
        "Use MCI wave control to RECORD a sample wav file", "Fail;*", " ",
        "Opening COM1", "Fail;Device identifier is invalid or unsupported", " ",
        "Opening COM2", "Success", "Sending Radio Command to COM2", "Success", ""};
    for (int i = 0; i < expected.size(); ++i) {
        if (expected.at(i).endsWith(QLatin1Char('*')))
            QVERIFY2(lines.at(i).startsWith(expected.at(i).chopped(1)) && lines.at(i).size() > 5, qPrintable(lines.at(i)));
        else
            QCOMPARE(lines.at(i), expected.at(i));
    }
    // Power on, the tune of 250 twice (no station there, so no lock), power off once.
    const QByteArray tune = QByteArray::fromHex("1D230523323530");
    QCOMPARE(sim.received().toHex(' '), (QByteArray::fromHex("1D230123") + tune + tune + QByteArray::fromHex("1D230223")).toHex(' '));
    EndProcess(setup);
}

void TestSetupProgram::windowsAsTheirFormsSay_data()
{
    QTest::addColumn<bool>("throughBackdrop"); // the user restores the backdrop, not the dialog
    QTest::newRow("dialog restored") << false;
    QTest::newRow("backdrop restored") << true;
}

// On a real display with a window manager: the boxes and dialogs of the setup keep their
// size, and the dialog is never left hidden behind its full-screen backdrop.
void TestSetupProgram::windowsAsTheirFormsSay()
{
    QFETCH(bool, throughBackdrop);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.errorString()));
    TestSandbox box;
    QProcess setup;
    QVERIFY(startSetup(setup, mSet, x.environment()));
    // The announcement belongs to the backdrop, which fills the screen behind it.
    const QString announcement = x.waitForWindow(QStringLiteral("^Radio Setup$"));
    QVERIFY(!announcement.isEmpty());
    const QString backdrop = TransientFor(x, announcement);
    QVERIFY(!backdrop.isEmpty() && IsViewable(x, backdrop));
    QVERIFY2(offersNoNewSize(x, announcement), qPrintable(AllowedActions(x, announcement).join(' ')));
    QVERIFY(x.sendKeys(announcement, {QStringLiteral("Return")}));
    const QString report = x.waitForWindow(QStringLiteral("^Sound Card Wave Audio Test Report$"));
    QVERIFY(!report.isEmpty());
    QVERIFY2(offersNoNewSize(x, report), qPrintable(AllowedActions(x, report).join(' ')));
    QVERIFY2(WaitFor([&] { return TransientFor(x, report) == backdrop; }, 2000), qPrintable(TransientFor(x, report)));
    QVERIFY(x.sendKeys(report, {QStringLiteral("Return")}));
    const QString dialog = x.waitForWindow(QStringLiteral("Setup<"));
    QVERIFY(!dialog.isEmpty());
    QVERIFY2(WaitFor([&] { return TransientFor(x, dialog) == backdrop; }, 2000), qPrintable(TransientFor(x, dialog)));
    QVERIFY2(offersNoNewSize(x, dialog), qPrintable(AllowedActions(x, dialog).join(' ')));
    // Neither close box nor system menu: the hints ask for no title-bar button.
    QCOMPARE(MotifFunctions(x, dialog) & (kMotifAll | kMotifMinimize | kMotifMaximize | kMotifClose), 0u);
    QVERIFY(WaitFor([&] { return dialogOnTop(x, dialog, backdrop); }, 3000));

    // Minimised, the dialog takes the backdrop along, and both come back together.
    QVERIFY(x.xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), dialog}));
    QVERIFY(WaitFor([&] { return !IsViewable(x, dialog) && !IsViewable(x, backdrop); }, 3000));
    QVERIFY(x.xdotool({QStringLiteral("windowactivate"), throughBackdrop ? backdrop : dialog}));
    QVERIFY(WaitFor([&] { return dialogOnTop(x, dialog, backdrop); }, 3000));
    // A click on the backdrop leaves the dialog above it.
    QVERIFY(x.xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("click"),
                       QStringLiteral("1")}));
    QTest::qWait(300);
    QVERIFY(dialogOnTop(x, dialog, backdrop));

    // The close box asks Cancel's question; No goes on with the setup.
    QVERIFY(x.sendKeys(dialog, {QStringLiteral("alt+F4")}));
    QString question;
    QVERIFY(WaitFor([&] {
        QString found;
        x.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                   QStringLiteral("Setup<")}, &found);
        const QStringList ids = found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : ids)
            if (id != dialog)
                question = id;
        return !question.isEmpty();
    }, 5000));
    QVERIFY2(offersNoNewSize(x, question), qPrintable(AllowedActions(x, question).join(' ')));
    QVERIFY(x.sendKeys(question, {QStringLiteral("Escape")}));
    QVERIFY(WaitFor([&] { return !IsViewable(x, question); }, 3000));
    QVERIFY(IsViewable(x, dialog));
    QCOMPARE(setup.state(), QProcess::Running);
    // Yes leaves it.
    QVERIFY(x.sendKeys(dialog, {QStringLiteral("alt+F4")}));
    QTest::qWait(500);
    QVERIFY(x.sendKeysWhenShown(QStringLiteral("Setup<"), {QStringLiteral("alt+y")}));
    QVERIFY(setup.waitForFinished(5000));
    QCOMPARE(setup.exitCode(), 0);
    QCOMPARE(iniOf(box), QByteArray("[Install]\nSuccess=0\n"));
}

void TestSetupProgram::returnStaysOnProgramLocation_data()
{
    QTest::addColumn<QStringList>("keys"); // on the page after the search, Return last
    QTest::addColumn<QString>("folder");   // below drive C:, made by the Next after them
    QTest::newRow("at once") << QStringList{QStringLiteral("Return")} << QStringLiteral("RADIO");
    QTest::newRow("after typing in Other Location")
        << QStringList{QStringLiteral("alt+o"), QStringLiteral("f"), QStringLiteral("m"), QStringLiteral("Return")}
        << QStringLiteral("fm");
}

// Return presses no button of the dialog: the page stays, and the Next after it checks
// the folder of that page.
void TestSetupProgram::returnStaysOnProgramLocation()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, folder);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.errorString()));
    TestSandbox box;
    Simulator sim(box.root() + QStringLiteral("/com2"));
    box.setComPort(2, box.root() + QStringLiteral("/com2"));
    const QString log = box.driveC() + QStringLiteral("/radio.log");
    const QString made = box.driveC() + QLatin1Char('/') + folder;

    QProcess setup;
    QVERIFY(startAndSearch(x, setup, mSet));
    QVERIFY(WaitFor([&] { return ReadFileBytes(log).endsWith("Sending Radio Command to COM2\r\nSuccess\r\n")
                                 && iniOf(box) == "[Install]\nSuccess=0\n"; },
                    10000));
    const QByteArray searched = sim.received();
    const QString dialog = x.waitForWindow(QStringLiteral("Setup<"));
    QVERIFY(x.sendKeys(dialog, keys));
    QTest::qWait(500);
    QVERIFY(!QFileInfo::exists(made));
    QVERIFY(x.sendKeys(dialog, {QStringLiteral("alt+n")}));
    QVERIFY(WaitFor([&] { return QFileInfo(made).isDir(); }, 3000));
    QCOMPARE(iniOf(box), QByteArray("[Install]\nSuccess=0\n"));
    QCOMPARE(sim.received(), searched);
    EndProcess(setup);
}

// The whole installation as a user makes it, on a real display: the radio copied with its
// help and logo, its menu entries, its first settings with the adapter's port; then the
// radio itself, started from its menu entry, and the removal of all of it.
void TestSetupProgram::installsAndRemovesTheRadio_data()
{
    QTest::addColumn<bool>("startup"); // the start-up box as Install finds it
    QTest::newRow("start-up box ticked, as it comes") << true;
    QTest::newRow("start-up box unticked") << false;
}

void TestSetupProgram::installsAndRemovesTheRadio()
{
    QFETCH(bool, startup);
    XServer x;
    QVERIFY2(x.start(), qPrintable(x.errorString()));
    TestSandbox box;
    Simulator sim(box.root() + QStringLiteral("/com2"));
    box.setComPort(2, box.root() + QStringLiteral("/com2"));
    const QString log = box.driveC() + QStringLiteral("/radio.log");

    QProcess setup;
    QVERIFY(startAndSearch(x, setup, mSet));
    QVERIFY(WaitFor([&] { return ReadFileBytes(log).endsWith("Sending Radio Command to COM2\r\nSuccess\r\n")
                                 && iniOf(box) == "[Install]\nSuccess=0\n"; },
                    10000));
    if (!startup) {
        // A click on the box of the program location page, where the search has left the
        // dialog.
        const QString dialog = x.waitForWindow(QStringLiteral("Setup<"));
        QVERIFY(x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog}));
        QVERIFY(x.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QStringLiteral("40"),
                           QStringLiteral("201"), QStringLiteral("click"), QStringLiteral("1")}));
    }
    // Return on the program location page presses no button.
    QVERIFY(x.sendKeysWhenShown(QStringLiteral("Setup<"),
                                {QStringLiteral("Return"), QStringLiteral("alt+n"), QStringLiteral("alt+i")}));
    QVERIFY(finish(x, setup));
    QCOMPARE(setup.exitCode(), 0);
    QVERIFY(QFileInfo::exists(box.driveC() + QStringLiteral("/sample.~av")));

    const QString radio = box.driveC() + QStringLiteral("/RADIO");
    QCOMPARE(QDir(radio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("LOGO.BMP"), QStringLiteral("radio"), QStringLiteral("radio.htm")}));
    QVERIFY(QFileInfo(radio + QStringLiteral("/radio")).isExecutable());
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("/radio")), MsExpand(mSet + QStringLiteral("/RADIO_")));
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("/LOGO.BMP")), ReadFileBytes(mSet + QStringLiteral("/LOGO.BMP")));
    QCOMPARE(ReadFileBytes(radio + QStringLiteral("/radio.htm")), ReadFileBytes(mSet + QStringLiteral("/RADIO.HTM")));
    const plat::IniDocument ini = plat::IniDocument::Parse(iniOf(box));
    QCOMPARE(ini.Value(QStringLiteral("Basic"), QStringLiteral("Port")), std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(ini.Value(QStringLiteral("Basic"), QStringLiteral("Logo")),
             std::optional<QString>(QStringLiteral("C:\\RADIO\\LOGO.BMP")));
    QCOMPARE(ini.Value(QStringLiteral("Install"), QStringLiteral("Directory")),
             std::optional<QString>(QStringLiteral("C:\\RADIO\\")));
    QCOMPARE(ini.Value(QStringLiteral("Basic"), QStringLiteral("StartUp")),
             std::optional<QString>(startup ? QStringLiteral("1") : QStringLiteral("0")));
    const QStringList menu = menuFiles(box);
    QCOMPARE(menu.size(), startup ? 4 : 3);
    QString entry;     // the menu's
    QString autostart; // the start-up group's
    for (const QString& file : menu) {
        if (file.endsWith(QLatin1String(".menu"))) {
            const auto [code, output] = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
            QVERIFY2(code == 0, qPrintable(output));
        } else {
            QVERIFY2(DesktopValidationProblems(file).isEmpty(), qPrintable(DesktopValidationProblems(file)));
        }
        if (file.endsWith(QLatin1String(".desktop")))
            (file.contains(QLatin1String("/autostart/")) ? autostart : entry) = file;
    }
    QVERIFY(!entry.isEmpty());
    QCOMPARE(autostart.isEmpty(), !startup);
    if (startup)
        QCOMPARE(ExecArguments(DesktopValue(entryValue(autostart, QStringLiteral("Exec")))),
                 QStringList{radio + QStringLiteral("/radio")});

    // Started as a launcher starts its entry: no shell, in the entry's folder. A logo box
    // would wait before the receiver is switched on.
    const QStringList command = ExecArguments(DesktopValue(entryValue(entry, QStringLiteral("Exec"))));
    QCOMPARE(command, QStringList{radio + QStringLiteral("/radio")});
    const QByteArray setupTraffic = sim.received();
    QProcess radioProgram;
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    offscreen.insert(QStringLiteral("TUNORA_PCM"), QStringLiteral("tunora_no_such_device"));
    radioProgram.setProcessEnvironment(offscreen);
    radioProgram.setProcessChannelMode(QProcess::ForwardedChannels);
    radioProgram.setWorkingDirectory(DesktopValue(entryValue(entry, QStringLiteral("Path"))));
    radioProgram.start(command.first(), command.mid(1));
    QVERIFY(radioProgram.waitForStarted());
    const QByteArray powerOn = QByteArray::fromHex("1D230123");
    const QByteArray tune = QByteArray::fromHex("1D230523");
    QVERIFY2(WaitFor([&] {
                 const QByteArray traffic = sim.received().mid(setupTraffic.size());
                 return traffic.startsWith(powerOn) && traffic.contains(tune);
             }, 15000),
             sim.received().mid(setupTraffic.size()).toHex(' ').constData());
    EndProcess(radioProgram);
    // One settings file, under the name the setup gave it, which the radio then used.
    QCOMPARE(QDir(box.windowsDir()).entryList(QDir::Files), QStringList{QStringLiteral("Radio.INI")});

    QProcess removal;
    QVERIFY(startSetup(removal, mSet, x.environment(), {QStringLiteral("/u")}));
    QVERIFY(x.sendKeysWhenShown(QStringLiteral("Setup<"), {QStringLiteral("alt+n")}));
    QVERIFY(finish(x, removal));
    // Nothing of the installation stays but the settings.
    QVERIFY(!QFileInfo::exists(radio));
    QVERIFY(!QFileInfo::exists(box.driveC() + QStringLiteral("/sample.~av")));
    QCOMPARE(menuFiles(box), QStringList());
    QVERIFY(QFileInfo::exists(box.inWindowsDir(QStringLiteral("Radio.INI"))));
}

QTEST_GUILESS_MAIN(TestSetupProgram)
#include "tst_setup_program.moc"
