// The setup dialog's start-up check: the announcement or the report of a run that ended in
// a risky step, the log of this run, the wave-input test and the sound-card test with its
// report, and what broken or hostile files do to them.
#include "setuprig.h"

#include "platform/vcl/cursor.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/tags.h"
#include "setup/detectu.h"
#include "setup/instu.h"
#include "setup/msgformu.h"
#include "setup/reportu.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>

// Without this declaration the enum could not be held in the QVariant that
// QTest::addColumn<ReportAnswer>() and QFETCH use to pass a row's value.
Q_DECLARE_METATYPE(ReportAnswer)

namespace {

// The list that the tests write before the dialog is created. Its two values come back in the
// checks: the program name in the Welcome label and the folder as Instu.InstallDir, so a change
// here must be made in logFolderAtStart() too.
const QStringList kList = {QStringLiteral("[General]"), QStringLiteral("Program=FM Radio"),
                           QStringLiteral("DefaultDir=C:\\RADIO\\")};

const QString kAnnouncement = QStringLiteral(
    "During installation, setup will check the sound card's wave recording and playing functions.\n"
    "If the computer locks or resets, you can restart the setup program to read the error log file.");
const QString kWaveInput = QStringLiteral("Test sound card's low level wave recording function ...");
const QString kOpen = QStringLiteral("Use MCI wave control to OPEN a sample wav file");
const QString kPlay = QStringLiteral("Use MCI wave control to PLAY a sample wav file");
const QString kRecord = QStringLiteral("Use MCI wave control to RECORD a sample wav file");
// These three texts are only the beginning of what a label shows. When the device gave an error
// text, it follows after one space, as in kNoPlay + " E1". A recording that was merely too short
// has no such text, and the label ends with the full stop.
const QString kNoDriver = QStringLiteral(
    "The MCI driver for WaveAudio cannot be opened. To ensure the recorder's functions in Radio software can be "
    "used, you'd better check if the MCI WaveAudio driver of the sound card is correctly installed.");
const QString kNoPlay = QStringLiteral("The WaveAudio playing function of your sound card doesn't work.");
const QString kNoRecord = QStringLiteral("The WaveAudio recording function of your sound card doesn't work.");
const QString kExplanation = QStringLiteral(
    "Since your sound card has some problems (sound card driver may not be correctly installed, sound card does "
    "not exist, or sound card is in use),  the LR volume indicator and recorder in Radio software will not work.");
const QString kQuestion = QStringLiteral("Continue Installation?");
const QString kSoundReport = QStringLiteral("Sound Card Wave Audio Test Report");
const QString kCrashReport = QStringLiteral("Abnormal Terminate Report of Radio Setup");

// Each test logs three lines: its name, its result and a line holding a single space. A complete
// sound-card test is therefore nine lines, which follow the three of the wave-input test.
const QStringList kSoundLinesOk = {kOpen, "Success", " ", kPlay, "Success", " ", kRecord, "Success", " "};

// Splits a log into its lines. "A\r\nB\r\n" splits into "A", "B" and an empty piece, and the piece
// after the final line end is dropped. A last line that was cut off before its line end is kept,
// and an empty log gives an empty list.
QStringList lines(const QByteArray& log)
{
    // "<missing>" is the rig's mark for a log that does not exist. Treating it as no lines lets
    // the callers use contains() without asking first whether anything was logged.
    if (log == "<missing>")
        return {};
    QStringList split = QString::fromUtf8(log).split(QStringLiteral("\r\n"));
    // split() returns at least one piece even for empty text, so last() has something to look at.
    if (split.last().isEmpty())
        split.removeLast();
    return split;
}

// The marker file with CRLF line ends, unlike the "\n" of a radio.ini that setup creates itself.
// leftOverStep() relies on the difference to see that the line ends of an existing file are kept.
QByteArray iniWith(const QByteArray& success)
{
    return "[Install]\r\nSuccess=" + success + "\r\n";
}

// The suggestion of a left-over step, as the disk holds it.
QByteArray suggestion(int step)
{
    return "Suggestion " + QByteArray::number(step) + "\r\nsecond line\r\n";
}

// Builds the expected text from strerror() instead of a fixed string, because the wording depends
// on the C library and the locale.
QString systemText(int error)
{
    // The error box ends a message with a full stop.
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the slot
// of the same name. Because the Q_OBJECT class is defined in a .cpp file, the generated .moc file
// has to be included at the end.
class TestInstuChecks : public QObject
{
    Q_OBJECT
private slots:
    void freshStart();
    void waveInput_data();
    void waveInput();
    void leftOverStep_data();
    void leftOverStep();
    void killedInTheSearchIsReportedNextTime();
    void logFolderAtStart();
    void logBehindALinkIsRemovedNotFollowed();
    void hugeBinaryLogShowsItsFirstMiB();
    void soundCard_data();
    void soundCard();
    void soundReportDeclined_data();
    void soundReportDeclined();
    void sampleFileIsTheTemplate();
    void formsLayout();
};

// Follows the marker through a run without faults: 1 during the wave-input test, 2 during the
// sound-card test, 0 at the end. The values in between are gone once create() returns, so
// callbacks set beforehand read the files while the check is still running.
void TestInstuChecks::freshStart()
{
    SetupRig rig;
    rig.writeList(kList);
    // A log without a marker in radio.ini is not a failed run. It must lead to the announcement
    // and not to a report, and its old line must be gone from the new log.
    rig.writeDriveCFile(QStringLiteral("radio.log"), "OLD\r\n");
    QByteArray logAtBox, iniDuringWaveInput, iniDuringSound;
    rig.messages.onShow = [&](const plat::MessageRequest&) {
        logAtBox = rig.logBytes();
        // The next wait is the wave-input test's 100 ms.
        rig.clock.After(50, [&] { iniDuringWaveInput = rig.radioIniBytes(); });
    };
    // Runs at each start of a sound, so the value kept is the one from the last start, the
    // recording.
    rig.sound.onStart = [&] { iniDuringSound = rig.radioIniBytes(); };
    ProbeForm& form = rig.create();

    QCOMPARE(BoxTexts(rig.messages), QStringList{kAnnouncement});
    QCOMPARE(rig.messages.shown.first().type, plat::TMsgDlgType::mtInformation);
    QCOMPARE(rig.messages.shown.first().buttons, unsigned(plat::mbOK));
    // The old log is still there while the announcement is up; it is replaced only after the box
    // has been answered.
    QCOMPARE(logAtBox, QByteArray("OLD\r\n"));
    QCOMPARE(iniDuringWaveInput, QByteArray("[Install]\nSuccess=1\n"));
    QCOMPARE(iniDuringSound, QByteArray("[Install]\nSuccess=2\n"));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QCOMPARE(lines(rig.logBytes()), QStringList({kWaveInput, "Success", " "}) + kSoundLinesOk);
    QVERIFY(rig.reports.isEmpty());
    QVERIFY(setup::Instu.ContinueSetup);
    QVERIFY(setup::Instu.VolumeIndicatorOn);
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    QVERIFY(form.isVisible());
}

void TestInstuChecks::waveInput_data()
{
    QTest::addColumn<bool>("inputMissing");
    QTest::addColumn<QString>("result");
    QTest::newRow("input captures") << false << "Success";
    QTest::newRow("no input device: logged only") << true << "Fail";
}

// A missing wave input is no reason to stop or to warn. The only trace is "Fail" in the log: no
// report opens for it and the volume indicator stays on.
void TestInstuChecks::waveInput()
{
    QFETCH(bool, inputMissing);
    QFETCH(QString, result);
    SetupRig rig;
    rig.writeList(kList);
    if (inputMissing)
        rig.useMissingInput();
    rig.create();
    // Only the first three lines belong to the wave-input test; the sound-card test that follows
    // has its own rows in soundCard().
    QCOMPARE(lines(rig.logBytes()).mid(0, 3), QStringList({kWaveInput, result, " "}));
    QCOMPARE(BoxTexts(rig.messages), QStringList{kAnnouncement});
    QVERIFY(setup::Instu.VolumeIndicatorOn);
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
}

// The marker names the step that was running when the last run ended. After Yes, step 1 skips the
// wave-input test and step 2 the sound-card test, while other values skip neither. After a refusal
// no test runs at all. The volume indicator depends on the marker alone: it is off after step 1
// whatever the answer.
void TestInstuChecks::leftOverStep_data()
{
    QTest::addColumn<QByteArray>("ini");     // radio.ini before the start; empty: none
    QTest::addColumn<bool>("hasLog");        // "L1\r\nL2\r\n" left over
    QTest::addColumn<bool>("hasSuggestions");
    QTest::addColumn<ReportAnswer>("answer");
    QTest::addColumn<int>("suggestionShown"); // SUGGESTn.TXT in the report, 0 none; -1 no report
    QTest::addColumn<bool>("waveInputTest");
    QTest::addColumn<bool>("soundCardTest");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("volumeIndicator"); // false after a left-over wave-input test

    const auto yes = ReportAnswer::Yes;
    QTest::newRow("no [Install]") << QByteArray() << true << true << yes << -1 << true << true << true << true;
    QTest::newRow("1 + Yes") << iniWith("1") << true << true << yes << 1 << false << true << true << false;
    QTest::newRow("2 + Yes") << iniWith("2") << true << true << yes << 2 << true << false << true << true;
    QTest::newRow("3 + Yes") << iniWith("3") << true << true << yes << 3 << true << true << true << true;
    QTest::newRow("3 + Enter") << iniWith("3") << true << true << ReportAnswer::Enter << 3 << true << true << true << true;
    QTest::newRow("7: no suggestion") << iniWith("7") << true << true << yes << 0 << true << true << true << true;
    QTest::newRow("no log left") << iniWith("2") << false << true << yes << 2 << true << false << true << true;
    // A missing suggestion file leaves the second memo empty, but the report still appears and the
    // step is still skipped.
    QTest::newRow("no suggestion file") << iniWith("1") << true << false << yes << 0 << false << true << true << false;
    QTest::newRow("empty Success reads 0") << iniWith("") << true << true << yes << -1 << true << true << true << true;
    // Text that is not wholly a number counts as 0 and not as its leading digit, so this start is
    // treated like one after a clean end.
    QTest::newRow("3x reads 0") << iniWith("3x") << true << true << yes << -1 << true << true << true << true;
    QTest::newRow("yes reads 1") << iniWith("yes") << true << true << yes << 1 << false << true << true << false;
    // The value is cut to 16 bits: 70000 - 65536 = 4464. That is not 0, so a report appears, but
    // only SUGGEST1.TXT to SUGGEST3.TXT exist and the suggestion stays empty.
    QTest::newRow("70000 is step 4464") << iniWith("70000") << true << true << yes << 0 << true << true << true << true;
    // A negative marker is reported as well, so the check must ask for "not 0" and not for
    // "greater than 0".
    QTest::newRow("-1") << iniWith("-1") << true << true << yes << 0 << true << true << true << true;
    QTest::newRow("3 + No") << iniWith("3") << true << true << ReportAnswer::No << 3 << false << false << false << true;
    QTest::newRow("1 + Escape") << iniWith("1") << true << true << ReportAnswer::Escape << 1 << false << false << false << false;
    QTest::newRow("2 + close box") << iniWith("2") << true << true << ReportAnswer::CloseBox << 2 << false << false
                                   << false << true;
}

// Starts setup on the files of a failed run. Either the announcement or the report appears, never
// both, and the rest of the check depends on the report's answer.
void TestInstuChecks::leftOverStep()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, hasLog);
    QFETCH(bool, hasSuggestions);
    QFETCH(ReportAnswer, answer);
    QFETCH(int, suggestionShown);
    QFETCH(bool, waveInputTest);
    QFETCH(bool, soundCardTest);
    QFETCH(bool, goesOn);
    QFETCH(bool, volumeIndicator);
    SetupRig rig;
    rig.writeList(kList);
    if (hasSuggestions) {
        for (int step = 1; step <= 3; ++step)
            rig.writeDiskFile(QStringLiteral("SUGGEST%1.TXT").arg(step), suggestion(step));
    }
    if (!ini.isEmpty())
        QVERIFY(WriteFileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini")), ini));
    if (hasLog)
        rig.writeDriveCFile(QStringLiteral("radio.log"), "L1\r\nL2\r\n");
    // The answer has to be in place before create(), because the report is opened and answered
    // inside that call.
    rig.reportAnswers = {answer};
    rig.create();

    if (suggestionShown < 0) {
        QCOMPARE(BoxTexts(rig.messages), QStringList{kAnnouncement});
        QVERIFY(rig.reports.isEmpty());
    } else {
        // The report takes the place of the announcement, so no message box may have been shown.
        QVERIFY(rig.messages.shown.isEmpty());
        QCOMPARE(rig.reports.size(), 1);
        const ReportSeen& report = rig.reports.first();
        QCOMPARE(report.form, QStringLiteral("DetectForm"));
        QCOMPARE(report.caption, kCrashReport);
        QCOMPARE(report.texts.value("Label1"), QStringLiteral("Log File of unsuccessful setup:"));
        QCOMPARE(report.texts.value("Label2"), QStringLiteral("Suggestion:"));
        QCOMPARE(report.texts.value("Label3"), QStringLiteral("Continue to next setup step ?"));
        // The memo shows the CRLF pairs as plain line breaks and has no empty line for the last
        // one.
        QCOMPARE(report.texts.value("Memo1"), hasLog ? QStringLiteral("L1\nL2") : QString());
        QCOMPARE(report.texts.value("Memo2"), suggestionShown > 0 ? QStringLiteral("Suggestion %1\nsecond line").arg(suggestionShown)
                                                                : QString());
        // The log of the failed run is deleted only after its report.
        QCOMPARE(report.log, hasLog ? QByteArray("L1\r\nL2\r\n") : QByteArray("<missing>"));
    }

    // When the report was declined there is no log, and lines() gives an empty list, so the same
    // checks hold for tests that were skipped and for a check that stopped.
    const QStringList log = lines(rig.logBytes());
    QCOMPARE(log.contains(kWaveInput), waveInputTest);
    QCOMPARE(log.contains(kOpen), soundCardTest);
    QCOMPARE(log.contains(kRecord), soundCardTest);
    // The old log must have been deleted and not appended to, or its first line would still be
    // found here.
    QVERIFY(!log.contains(QStringLiteral("L1")));
    QCOMPARE(setup::Instu.VolumeIndicatorOn, volumeIndicator);
    QCOMPARE(setup::Instu.ContinueSetup, goesOn);
    // The marker is back at 0 after a refusal too. A file that existed keeps its CRLF line ends,
    // and a new one is written with "\n".
    QCOMPARE(rig.radioIniBytes(), ini.isEmpty() ? QByteArray("[Install]\nSuccess=0\n") : iniWith("0"));
    if (goesOn)
        return;
    // Nothing of this run was logged, and the next start announces the tests again.
    QVERIFY(!rig.logExists());
    // Puts the global setup state back to its beginning, as a new process would have it. The files
    // stay as the declined run left them, so the second create() shows what the next start finds
    // on the disk.
    setup::InitInstu();
    rig.create();
    QCOMPARE(BoxTexts(rig.messages), QStringList{kAnnouncement});
    QVERIFY(setup::Instu.ContinueSetup);
}

// Uses a real process for the crash, since the files must be left exactly as an abrupt end leaves
// them. The second start then happens in this process, on the same files.
void TestInstuChecks::killedInTheSearchIsReportedNextTime()
{
    SetupRig rig;
    rig.writeList(kList);
    rig.writeDiskFile(QStringLiteral("SUGGEST3.TXT"), suggestion(3));
    QProcess driver;
    driver.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TUNORA_PCM"), QStringLiteral("tunora_no_such_device"));
    driver.setProcessEnvironment(env);
    driver.start(QStringLiteral(TUNORA_BIN_DIR "/setup_driver"), {QStringLiteral("--next"), QStringLiteral("2")});
    QVERIFY(driver.waitForStarted());
    // The search's first wait: the marker and the line of COM1 are on the disk.
    QTRY_VERIFY_WITH_TIMEOUT(rig.radioIniBytes() == "[Install]\nSuccess=3\n" && rig.logBytes().endsWith("Opening COM1\r\n"),
                             15000);
    ::kill(pid_t(driver.processId()), SIGKILL);
    // Waiting for the end of the process makes sure that nothing writes to the files any more when
    // they are read below.
    QVERIFY(driver.waitForFinished(5000));
    // The lines must be copied now, since the create() below replaces the log that the report is
    // compared with.
    const QStringList crashed = lines(rig.logBytes());
    QCOMPARE(crashed.first(), kWaveInput);
    QCOMPARE(crashed.last(), QStringLiteral("Opening COM1"));

    rig.create();
    QCOMPARE(rig.reports.size(), 1);
    QCOMPARE(rig.reports.first().caption, kCrashReport);
    QCOMPARE(rig.reports.first().texts.value("Memo1"), crashed.join(QLatin1Char('\n')));
    QCOMPARE(rig.reports.first().texts.value("Memo2"), QStringLiteral("Suggestion 3\nsecond line"));
    // Yes: both tests again, the dialog on Welcome, and no search before Next on HardWare1.
    QCOMPARE(lines(rig.logBytes()), QStringList({kWaveInput, "Success", " "}) + kSoundLinesOk);
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
}

// The check ends with one error box; the dialog still opens, with the marker back at 0.
void TestInstuChecks::logFolderAtStart()
{
    SetupRig rig;
    rig.writeList(kList);
    // A folder at the log's name cannot be opened for writing, which gives the error EISDIR.
    QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/radio.log")));
    ProbeForm& form = rig.create();
    QCOMPARE(BoxTexts(rig.messages), QStringList({kAnnouncement, systemText(EISDIR)}));
    QCOMPARE(rig.messages.shown.last().type, plat::TMsgDlgType::mtError);
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    // The program name and the folder from the list still arrive, so the failed check has not kept
    // the dialog from being filled in.
    QCOMPARE(rig.ui().Label1->text(), QStringLiteral("Welcome to FM Radio"));
    QCOMPARE(setup::Instu.InstallDir, QStringLiteral("C:\\RADIO\\"));
    QVERIFY(form.isVisible());
    QVERIFY(rig.reports.isEmpty());
}

// Writing through the link would change a file outside the emulated drive. Setup has to remove the
// link itself and create an ordinary file in its place.
void TestInstuChecks::logBehindALinkIsRemovedNotFollowed()
{
    SetupRig rig;
    rig.writeList(kList);
    const QString log = rig.driveC() + QStringLiteral("/radio.log");
    const QString outside = rig.box.root() + QStringLiteral("/outside.txt");
    QVERIFY(WriteFileBytes(outside, "KEEP"));
    // QFile::link() is called on the target here, and the second argument is the name of the new
    // link.
    QVERIFY(QFile::link(outside, log));
    rig.create();
    QCOMPARE(BoxTexts(rig.messages), QStringList{kAnnouncement});
    QCOMPARE(ReadFileBytes(outside), QByteArray("KEEP"));
    QVERIFY(!QFileInfo(log).isSymLink());
    QCOMPARE(lines(rig.logBytes()).first(), kWaveInput);
}

void TestInstuChecks::hugeBinaryLogShowsItsFirstMiB()
{
    SetupRig rig;
    rig.writeList(kList);
    // Any step other than 0 would do; a marker is needed because the log is shown only in the
    // report of a failed run.
    QVERIFY(WriteFileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini")), iniWith("2")));
    // A first MiB of bytes of every kind, markup in it, then four more of a tail that
    // must not be read.
    QByteArray bytes(1024 * 1024, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator noise(16);
    for (char& c : bytes)
        c = char(noise.bounded(256));
    // The replacement is 13 bytes long, like the range it overwrites. The noise therefore stays
    // exactly 1 MiB, and the first 'T' is the first byte beyond the limit.
    bytes.replace(0, 13, "<b>bold</b>\r\n");
    bytes += QByteArray(4 * 1024 * 1024, 'T');
    rig.writeDriveCFile(QStringLiteral("radio.log"), bytes);
    rig.create();
    QCOMPARE(rig.reports.size(), 1);
    const QString memo = rig.reports.first().texts.value("Memo1");
    QVERIFY(memo.startsWith(QStringLiteral("<b>bold</b>\n")));
    // Four in a row are looked for because single letters T occur in the noise as well.
    QVERIFY(!memo.contains(QStringLiteral("TTTT")));
    // The limit is 1048576 characters. The lower bound leaves 48576 of them for bytes that do not
    // become one character each, such as a CRLF pair that turns into one line break.
    QVERIFY(memo.size() > 1000 * 1000 && memo.size() <= 1024 * 1024);
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
}

// A log result is "Fail;" plus the device's error text, or only "Fail" when there is none. If
// playing and recording both give an error text, the report blames the driver and quotes the
// playing error. A silent input counts as a separate fault, so both faults are then named, in
// Label3 and Label4.
void TestInstuChecks::soundCard_data()
{
    // fake; alsa (TUNORA_PCM a missing device); pulse (the test script's sound server, in
    // real time); folder (a folder at the sample file's name)
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("playFailure");
    QTest::addColumn<QString>("recordFailure");
    QTest::addColumn<bool>("inputSilent");
    QTest::addColumn<uint32_t>("inputDelayMs");
    QTest::addColumn<QStringList>("log"); // the test's lines; "Fail;*" stands for any text
    QTest::addColumn<QStringList>("labels"); // Label3, Label4, Label1, Label2; empty: no report

    const QStringList missingDriver = {kNoDriver + " *", kExplanation, "", kQuestion};
    QTest::newRow("all works") << "fake" << "" << "" << false << 0u << kSoundLinesOk << QStringList();
    // Counted from the start of the recording, one second would hold only about 50 ms of sound
    // here, and the length check in soundCard() would fail. Counted from the first sound, the
    // recording takes about 950 + 1000 = 1950 ms, well within the 4000 ms allowed there.
    QTest::newRow("the input's first sound 950 ms late")
        << "fake" << "" << "" << false << 950u << kSoundLinesOk << QStringList();
    QTest::newRow("on a sound server") << "pulse" << "" << "" << false << 0u << kSoundLinesOk << QStringList();
    QTest::newRow("no device")
        << "fake" << "no output" << "no input" << false << 0u
        << QStringList{kOpen, "Success", " ", kPlay, "Fail;no output", " ", kRecord, "Fail;no input", " "}
        << QStringList{kNoDriver + " no output", kExplanation, "", kQuestion};
    QTest::newRow("no device, on ALSA")
        << "alsa" << "" << "" << false << 0u
        << QStringList{kOpen, "Success", " ", kPlay, "Fail;*", " ", kRecord, "Fail;*", " "} << missingDriver;
    // The test stops at the open step: its name is logged without a result, and playing and
    // recording are not tried.
    QTest::newRow("sample cannot be opened") << "folder" << "" << "" << false << 0u << QStringList{kOpen}
                                             << missingDriver;
    QTest::newRow("play fails")
        << "fake" << "E1" << "" << false << 0u
        << QStringList{kOpen, "Success", " ", kPlay, "Fail;E1", " ", kRecord, "Success", " "}
        << QStringList{kNoPlay + " E1", "", kExplanation, kQuestion};
    QTest::newRow("recording under 100 ms")
        << "fake" << "" << "" << true << 0u
        << QStringList{kOpen, "Success", " ", kPlay, "Success", " ", kRecord, "Fail", " "}
        << QStringList{kNoRecord, "", kExplanation, kQuestion};
    QTest::newRow("play fails, the input opens and stays silent")
        << "fake" << "E1" << "" << true << 0u
        << QStringList{kOpen, "Success", " ", kPlay, "Fail;E1", " ", kRecord, "Fail", " "}
        << QStringList{kNoPlay + " E1", kNoRecord, kExplanation, kQuestion};
    QTest::newRow("record fails")
        << "fake" << "" << "busy" << false << 0u
        << QStringList{kOpen, "Success", " ", kPlay, "Success", " ", kRecord, "Fail;busy", " "}
        << QStringList{kNoRecord + " busy", "", kExplanation, kQuestion};
}

// Runs the whole check against one kind of device and compares the log, the report and the state
// afterwards. Faults of the sound card never stop setup by themselves; the answer to the report
// decides.
void TestInstuChecks::soundCard()
{
    QFETCH(QString, device);
    QFETCH(QString, playFailure);
    QFETCH(QString, recordFailure);
    QFETCH(bool, inputSilent);
    QFETCH(uint32_t, inputDelayMs);
    QFETCH(QStringList, log);
    QFETCH(QStringList, labels);
    SetupRig rig;
    rig.writeList(kList);
    rig.sound.playFailure = playFailure;
    rig.sound.recordFailure = recordFailure;
    rig.sound.inputSilent = inputSilent;
    rig.sound.inputDelayMs = inputDelayMs;
    uint32_t lastStart = 0; // of the recording, which comes last
    // Each start overwrites the value, so after create() it holds the time at which the recording
    // began.
    rig.sound.onStart = [&] { lastStart = rig.clock.Ticks(); };
    if (device == QLatin1String("alsa")) {
        rig.useAlsaSound();
        rig.useMissingInput();
    } else if (device == QLatin1String("pulse")) {
        if (!rig.usePulseSound())
            QSKIP("no private PulseAudio server (TUNORA_TEST_PULSE_SERVER is set by scripts/test)");
    } else if (device == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(rig.driveC() + QStringLiteral("/sample.~av")));
    }
    rig.create();

    // Leaves out the three lines of the wave-input test, whose result differs between the devices.
    const QStringList written = lines(rig.logBytes()).mid(3);
    // QCOMPARE leaves the test when the sizes differ, so the index in the loop is valid for both
    // lists.
    QCOMPARE(written.size(), log.size());
    for (int i = 0; i < log.size(); ++i) {
        // For "Fail;*" the line must begin with "Fail;" and be longer than 6 + 2 = 8 characters.
        // The error text therefore has at least 4 characters, which rules out an empty reason.
        if (log.at(i).endsWith(QLatin1Char('*')))
            QVERIFY2(written.at(i).startsWith(log.at(i).chopped(1)) && written.at(i).size() > log.at(i).size() + 2,
                     qPrintable(written.at(i)));
        else
            QCOMPARE(written.at(i), log.at(i));
    }
    QCOMPARE(rig.reports.size(), labels.isEmpty() ? 0 : 1);
    if (!labels.isEmpty()) {
        const ReportSeen& report = rig.reports.first();
        QCOMPARE(report.form, QStringLiteral("SoundCardReport"));
        QCOMPARE(report.caption, kSoundReport);
        // The names are in the order of the row's labels, which is not the order of their numbers.
        const QStringList names = {"Label3", "Label4", "Label1", "Label2"};
        for (int i = 0; i < names.size(); ++i) {
            const QString shown = report.texts.value(names.at(i));
            if (labels.at(i).endsWith(QLatin1Char('*')))
                QVERIFY2(shown.startsWith(labels.at(i).chopped(1)) && shown.size() > labels.at(i).size() + 2,
                         qPrintable(shown));
            else
                QCOMPARE(shown, labels.at(i));
        }
    } else if (device == QLatin1String("fake")) {
        // The second is counted from the first sound.
        QVERIFY2(rig.ui().MediaPlayer1->Length() >= 1000, qPrintable(QString::number(rig.ui().MediaPlayer1->Length())));
    }
    // An input that never delivers is given up after a few seconds.
    if (device == QLatin1String("fake") && recordFailure.isEmpty())
        QVERIFY2(rig.clock.Ticks() - lastStart <= 4000, qPrintable(QString::number(rig.clock.Ticks() - lastStart)));
    // Yes goes on to the dialog.
    QVERIFY(setup::Instu.ContinueSetup);
    QCOMPARE(rig.page(), QStringLiteral("Welcome"));
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    // The one box is the announcement. A sound-card fault is told in the report and not in a
    // message box.
    QVERIFY(rig.messages.shown.size() == 1);
}

void TestInstuChecks::soundReportDeclined_data()
{
    QTest::addColumn<ReportAnswer>("answer");
    QTest::newRow("No") << ReportAnswer::No;
    QTest::newRow("Escape") << ReportAnswer::Escape;
    QTest::newRow("close box") << ReportAnswer::CloseBox;
}

// Each way of declining must end the setup but also close the run properly. One failed recording
// is enough to bring up the report.
void TestInstuChecks::soundReportDeclined()
{
    QFETCH(ReportAnswer, answer);
    SetupRig rig;
    rig.writeList(kList);
    rig.sound.recordFailure = QStringLiteral("no input");
    rig.reportAnswers = {answer};
    rig.create();
    QCOMPARE(rig.reports.size(), 1);
    // The marker still names step 2 while the report is open; only after the answer does it go
    // back to 0, so the next start does not take the refusal for a crash.
    QCOMPARE(rig.reports.first().ini, QByteArray("[Install]\nSuccess=2\n"));
    QVERIFY(!setup::Instu.ContinueSetup);
    QCOMPARE(rig.radioIniBytes(), QByteArray("[Install]\nSuccess=0\n"));
    // The log is whole, up to the test's last line.
    QCOMPARE(lines(rig.logBytes()).last(), QStringLiteral(" "));
}

// Checks the WAV file that the sound-card test leaves on the drive: a 44-byte header and 4 bytes
// of samples.
void TestInstuChecks::sampleFileIsTheTemplate()
{
    SetupRig rig;
    rig.writeList(kList);
    rig.create();
    const QByteArray sample = ReadFileBytes(rig.driveC() + QStringLiteral("/sample.~av"));
    QCOMPARE(sample.size(), 48);
    // Reads a little-endian number by starting at its highest byte. The rate is stored as 11 2B 00
    // 00, which gives 0x2B11 = 11025. The cast to uint8_t keeps a byte of 0x80 or more from being
    // sign-extended into the upper bits.
    auto le = [&sample](int at, int size) {
        uint32_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | uint8_t(sample.at(at + i));
        return v;
    };
    // Format tag, channels, rate, bytes per second, block alignment, bits per sample.
    QCOMPARE(le(20, 2), 1u);
    QCOMPARE(le(22, 2), 2u);
    QCOMPARE(le(24, 4), 11025u);
    // The fields have to agree with each other: 2 channels of 8 bits make blocks of 2 bytes, and
    // 11025 * 2 = 22050 bytes per second.
    QCOMPARE(le(28, 4), 22050u);
    QCOMPARE(le(32, 2), 2u);
    QCOMPARE(le(34, 2), 8u);
    // In unsigned 8-bit samples 0x80 is the middle level, so the data is two stereo frames of
    // silence.
    QCOMPARE(sample.right(4), QByteArray(4, '\x80'));
}

// Creates the forms directly, without a rig or a start-up check, and compares their fixed geometry
// and the properties that the other tests depend on.
void TestInstuChecks::formsLayout()
{
    setup::TDetectForm detect;
    QCOMPARE(detect.size(), QSize(608, 436));
    QCOMPARE(plat::Tag(&detect), 1600);
    QVERIFY(detect.Memo1->isReadOnly() && detect.Memo2->isReadOnly());
    // Memo2 holds one empty line until a file is loaded.
    QCOMPARE(detect.Memo2->blockCount(), 1);
    QCOMPARE(detect.Memo2->toPlainText(), QString());
    QCOMPARE(detect.Memo1->geometry(), QRect(24, 40, 561, 131));
    QCOMPARE(detect.Memo2->geometry(), QRect(24, 208, 561, 159));
    // Enter presses the default button, which is how the "3 + Enter" row comes to the same result
    // as Yes.
    QVERIFY(detect.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isDefault());
    QVERIFY(detect.windowFlags() & Qt::WindowCloseButtonHint);

    setup::TSoundCardReport report;
    QCOMPARE(report.size(), QSize(481, 371));
    QVERIFY(report.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->isDefault());
    for (QLabel* label : {report.Label3, report.Label4, report.Label1, report.Label2}) {
        // The labels take error texts from the sound system, and plain text keeps characters such
        // as '<' from being read as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->text().isEmpty());
    }

    setup::TMsgForm progress;
    QCOMPARE(progress.size(), QSize(469, 103));
    QVERIFY(progress.windowFlags() & Qt::FramelessWindowHint);
    progress.ShowLines(QStringLiteral("Opening COM1"), QStringLiteral("<b>x</b>"));
    QCOMPARE(progress.Label1->pos(), QPoint(64, 20));
    QCOMPARE(progress.Label2->pos(), QPoint(96, 56));
    QCOMPARE(progress.Label2->textFormat(), Qt::PlainText);
    // Only a lower bound is possible for the width, since the space a text needs varies with the
    // font.
    QVERIFY(progress.Label1->width() > 40);
}

SETUP_TEST_MAIN(TestInstuChecks)
#include "tst_instu_checks.moc"
