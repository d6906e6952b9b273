// The recorder's wave files on fake sound and the virtual clock: New, Open, Save and Save
// As with scripted file dialogs, the question before a recording is lost, the recording
// format dialog and the free-disk figures; the saved files judged by soxi.
#include "recordertest.h"

#include "platform/dos/drives.h"
#include "platform/dos/scripteddiskfree.h"
#include "radio/wavedlg.h"
#include "testfiles.h"
#include "tests/platform/audio/filesizecap.h"
#include "ui_wavedlg.h"

#include <QDir>
#include <QRadioButton>
#include <QTest>

#include <climits>
#include <cmath>

using namespace radio;
using namespace recordertest;

namespace {

// The working file as the player reports it, in DOS form. Checks on player(rig)->FileName()
// compare with this, while checks on the bytes on disk go through workingHostPath.
const QString kWorking = QStringLiteral("c:\\tolmar.~av");

// The ini is written before the start so that the form comes up with these settings. The messages
// of the start are dropped afterwards, so a test can count its own from zero and take shown[0] as
// its first. A test that cares about the start's messages has to start the rig itself.
TMainForm& startRig(RadioRig& rig, const QString& ini = QString())
{
    rig.writeRadioIni(ini);
    TMainForm& form = rig.start();
    rig.messages.shown.clear();
    return form;
}

// Records ms of the fake input into what is loaded.
void record(RadioRig& rig, uint32_t ms)
{
    // The recorded length is exactly what the virtual clock is advanced by, since no real time
    // counts. A second call adds to the loaded sound: 1000 ms and then 500 ms make 1500 ms.
    press(rig.form(), btRecord);
    rig.clock.Advance(ms);
    press(rig.form(), btStop);
}

// A file that is missing or cannot be opened gives the same empty array as an empty one. Comparing
// before and after therefore also works for a file that did not exist, but a test that needs the
// file to be there has to check that the result is not empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved file's length in seconds, as soxi reads it, to the millisecond: the template's
// four bytes of silence come on top of what was recorded.
double seconds(const QString& path)
{
    // In the default format, mono, 11025 Hz and 8 bits, the four extra bytes last 4 / 11025 s,
    // about 0.36 ms. One second recorded reads as 1.00036, becomes 1000.36 and rounds to 1000, so
    // the result is 1.0 and can be compared exactly.
    return std::round(soxi(QStringLiteral("-D"), path).toDouble() * 1000.0) / 1000.0;
}

QString workingHostPath(RadioRig& rig)
{
    return rig.box.driveC() + QStringLiteral("/tolmar.~av");
}

// Runs the format dialog: act sees it shown and closes it.
void formatDialog(RadioRig& rig, std::function<void(TWaveFormatDlg*)> act)
{
    // The handler has to be in place before the click, because the click does not return until the
    // modal dialog is closed. An act that leaves the dialog open would hang the test.
    whenModal<TWaveFormatDlg>(std::move(act));
    rig.form().Files().RecorderSetting1Click();
}

QString checkedButtons(Ui::TWaveFormatDlg* ui)
{
    // The fixed order of the list, channels, rate, then bits, makes the result comparable as one
    // string such as "CMono S11025 S8". A group with nothing checked shows up as a missing name,
    // and one with two checked as an extra name.
    QStringList names;
    for (QRadioButton* b : {ui->CMono, ui->CStereo, ui->S11025, ui->S22050, ui->S44100, ui->S8, ui->S16})
        if (b->isChecked())
            names << b->objectName();
    return names.join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls a slot that has a _data twin once per row, and the others once. Each test builds
// its own RadioRig, so no loaded file, scripted answer or message passes from one row to the next.
class TestWaveFiles : public QObject
{
    Q_OBJECT
private slots:
    void saveAsksForANameOnlyForTheWorkingFile();
    void failingSaveKeepsTheRecording_data();
    void failingSaveKeepsTheRecording();
    void questionBeforeARecordingIsLost_data();
    void questionBeforeARecordingIsLost();
    void openLoadsAFileAndShutsTheDoor_data();
    void openLoadsAFileAndShutsTheDoor();
    void openRefusesBrokenFiles_data();
    void openRefusesBrokenFiles();
    void workingFileThatCannotBeMadeLeavesTheRecorderInert();
    void chosenNameIsTheFileUsed_data();
    void chosenNameIsTheFileUsed();
    void dialogsStartWhereTheLastFileWasChosen();
    void ownFilesAndFilesOnNoDriveAreRefused_data();
    void ownFilesAndFilesOnNoDriveAreRefused();
    void formatDialogFollowsEveryClick_data();
    void formatDialogFollowsEveryClick();
    void formatDialogOkRecreatesTheWorkingFile_data();
    void formatDialogOkRecreatesTheWorkingFile();
    void formatDialogOkThenCancelAtTheQuestionOnlyStops();
    void recordingInTheChosenFormat();
    void freeDiskFigures_data();
    void freeDiskFigures();
};

// Save has two paths: with the working file loaded it must ask for a name, with a user's file
// loaded it must not. The first save moves the recorder from one to the other, so the order of the
// two halves matters.
void TestWaveFiles::saveAsksForANameOnlyForTheWorkingFile()
{
    RadioRig rig;
    TMainForm& form = startRig(rig);
    record(rig, 1000);
    QVERIFY(form.Radiou.DataChanged);

    // Typed without an extension: the dialog adds ".wav".
    rig.fileDialogs.answers << rig.box.root() + QStringLiteral("/take");
    form.Files().Save1Click();
    QCOMPARE(rig.fileDialogs.shown.size(), 1);
    const plat::FileDialogRequest asked = rig.fileDialogs.shown[0];
    QCOMPARE(asked.kind, plat::FileDialogKind::Save);
    QCOMPARE(asked.filter, QStringLiteral("Wave File (*.wav)|*.wav"));
    QCOMPARE(asked.defaultExt, QStringLiteral("wav"));
    QCOMPARE(asked.fileName, QStringLiteral("*.wav"));
    const QString saved = rig.box.root() + QStringLiteral("/take.wav");
    QCOMPARE(seconds(saved), 1.0);
    // After the save the player has moved to the new file. It reports DOS names, so the host path
    // is translated before the comparison.
    QCOMPARE(player(rig)->FileName(), plat::ToDosPath(saved));
    QVERIFY(!form.Radiou.DataChanged);

    // Now the user's file is loaded: Save writes it without asking.
    record(rig, 500);
    // The count of dialogs staying at 1 proves that no name was asked for. The file grows from 1.0
    // to 1.5 seconds, so the second recording was appended to the first.
    form.Files().Save1Click();
    QCOMPARE(rig.fileDialogs.shown.size(), 1);
    QCOMPARE(seconds(saved), 1.5);
    QVERIFY(!form.Radiou.DataChanged);
    QVERIFY(rig.messages.shown.isEmpty());
}

void TestWaveFiles::failingSaveKeepsTheRecording_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Save As into a folder that is missing") << "missing";
    QTest::newRow("Save As into a read-only folder") << "read-only";
    QTest::newRow("Save onto the user's file, disk full") << "disk full";
}

// Whatever makes the save fail, the outcome must be the same: one error message, the recording
// still marked as unsaved, the same file loaded at the same length, and the target's bytes as they
// were.
void TestWaveFiles::failingSaveKeepsTheRecording()
{
    QFETCH(QString, how);
    RadioRig rig;
    TMainForm& form = startRig(rig);
    const QString folder = rig.box.root() + QStringLiteral("/folder");
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/take.wav");
    QByteArray before;
    // Save writes without a dialog only when a user's file is loaded, so this row first makes one.
    // Its bytes are kept to show later that the failed write did not damage them. In the other
    // rows before stays empty, because the target does not exist.
    if (how == QLatin1String("disk full")) {
        record(rig, 1000);
        rig.fileDialogs.answers << target;
        form.Files().SaveAs1Click();
        before = fileBytes(target);
        QVERIFY(!before.isEmpty());
    } else if (how == QLatin1String("read-only")) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (QFileInfo(folder).isWritable())
            QSKIP("this user writes into read-only folders (root)");
    }
    record(rig, 1000);
    // Taken just before the save, because the expected name differs by row: the working file where
    // Save As fails, take.wav where the disk is full.
    const QString loaded = player(rig)->FileName();
    const int32_t length = player(rig)->Length();

    if (how == QLatin1String("disk full")) {
        // The cap allows 100 bytes more than the first save took, while the second 1000 ms adds
        // about 11025 bytes at one byte a sample. The write can therefore begin but not finish, as
        // on a disk that fills up.
        const FileSizeCap cap(rlim_t(before.size() + 100));
        form.Files().Save1Click();
    } else {
        rig.fileDialogs.answers << (how == QLatin1String("missing") ? rig.box.root() + QStringLiteral("/gone/take.wav")
                                                                    : target);
        form.Files().SaveAs1Click();
    }
    // Write permission comes back before the checks, since a failing QCOMPARE returns from the
    // function at once and would leave the folder read-only.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown[0].type, plat::TMsgDlgType::mtError);
    QVERIFY(!rig.messages.shown[0].text.isEmpty());
    QVERIFY(form.Radiou.DataChanged);
    QCOMPARE(player(rig)->FileName(), loaded);
    QCOMPARE(player(rig)->Length(), length);
    QCOMPARE(fileBytes(target), before);
}

void TestWaveFiles::questionBeforeARecordingIsLost_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveGoes");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Cancel keeps all") << int(plat::mrCancel) << "" << true;
    QTest::newRow("No gives a fresh working file") << int(plat::mrNo) << "" << false;
    QTest::newRow("Yes, the name dialog cancelled") << int(plat::mrYes) << "cancelled" << true;
    QTest::newRow("Yes, the save failing") << int(plat::mrYes) << "failing" << true;
    QTest::newRow("Yes, saved") << int(plat::mrYes) << "saved" << false;
}

// New is clicked while the recording still runs. The row's answer and the fate of the save decide
// whether the recording is kept; only No and a completed save may lead to an empty working file.
void TestWaveFiles::questionBeforeARecordingIsLost()
{
    QFETCH(int, answer);
    QFETCH(QString, saveGoes);
    QFETCH(bool, kept);
    RadioRig rig;
    TMainForm& form = startRig(rig);
    press(form, btRecord);
    rig.clock.Advance(1000);
    rig.messages.answers << answer;
    // The "cancelled" row queues no name: a scripted file dialog without an answer counts as
    // cancelled.
    if (saveGoes == QLatin1String("failing"))
        rig.fileDialogs.answers << rig.box.root() + QStringLiteral("/gone/take.wav");
    else if (saveGoes == QLatin1String("saved"))
        rig.fileDialogs.answers << rig.box.root() + QStringLiteral("/take.wav");

    form.Files().New1Click();
    // The question comes after the recording has been stopped.
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isRecording());
    // The number of messages is not fixed here, because the failing save adds its own error after
    // the question. Only the first message is examined.
    QVERIFY(!rig.messages.shown.isEmpty());
    QCOMPARE(rig.messages.shown[0].text, QStringLiteral("Save recorded data in the Wave Recorder?"));
    QCOMPARE(rig.messages.shown[0].type, plat::TMsgDlgType::mtConfirmation);
    QCOMPARE(rig.messages.shown[0].buttons, unsigned(plat::mbYes | plat::mbNo | plat::mbCancel));
    QCOMPARE(player(rig)->FileName(), kWorking);
    if (kept) {
        QVERIFY(form.Radiou.DataChanged);
        QCOMPARE(player(rig)->Length(), 1000);
        // The recording is still there at the close: the same question, and the window
        // stays when it is not saved.
        rig.messages.answers << int(plat::mrYes);
        // Yes leads to the name dialog, which has no name queued and so is cancelled. Nothing is
        // saved, and the close must be refused.
        QVERIFY(!rig.close());
        QVERIFY(rig.form().isVisible());
        QCOMPARE(player(rig)->FileName(), kWorking);
        QCOMPARE(player(rig)->Length(), 1000);
    } else {
        QVERIFY(!form.Radiou.DataChanged);
        QCOMPARE(player(rig)->Length(), 0);
        // A fresh working file is a 44-byte PCM header and the template's four bytes of silence.
        // That silence is shorter than a millisecond, so the player's length is still 0.
        QCOMPARE(fileBytes(workingHostPath(rig)).size(), 48);
    }
    if (saveGoes == QLatin1String("saved"))
        QCOMPARE(seconds(rig.box.root() + QStringLiteral("/take.wav")), 1.0);
}

void TestWaveFiles::openLoadsAFileAndShutsTheDoor_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("linked");
    QTest::newRow("a good file") << true << false;
    // Users keep sounds in linked folders.
    QTest::newRow("a good file through a symbolic link") << true << true;
    QTest::newRow("the dialog cancelled") << false << false;
}

void TestWaveFiles::openLoadsAFileAndShutsTheDoor()
{
    QFETCH(bool, chosen);
    QFETCH(bool, linked);
    RadioRig rig;
    TMainForm& form = startRig(rig);
    QString file = writeWave(rig.box.root() + QStringLiteral("/two.wav"), 2000, 2, 22050, 16);
    if (linked) {
        const QString link = rig.box.root() + QStringLiteral("/linked.wav");
        QVERIFY(QFile::link(file, link));
        // From here on the expected name is the link's own: the player has to report the path that
        // was picked, not the one it points to.
        file = link;
    }
    QCOMPARE(rig.form().Recorder().CassetteState, uint8_t(0));
    if (chosen)
        rig.fileDialogs.answers << file;
    form.Files().Open1Click();

    QCOMPARE(rig.fileDialogs.shown.size(), 1);
    QCOMPARE(rig.fileDialogs.shown[0].kind, plat::FileDialogKind::Open);
    QCOMPARE(rig.fileDialogs.shown[0].filter, QStringLiteral("Wave File (*.wav)|*.wav"));
    QCOMPARE(rig.fileDialogs.shown[0].fileName, QStringLiteral("*.wav"));
    QCOMPARE(form.Form()->MediaLen->text(), chosen ? QStringLiteral("  0:02.00") : QStringLiteral("  0:00.00"));
    // The slider holds a maximum of at least 1.
    QCOMPARE(form.Form()->MediaTrack->Maximum(), chosen ? 2000 : 1);
    QCOMPARE(player(rig)->FileName(), chosen ? plat::ToDosPath(file) : kWorking);
    // This holds for the cancelled row too: the door shuts although no new file was loaded. A file
    // that is refused leaves the state at 0, as openRefusesBrokenFiles checks.
    QCOMPARE(rig.form().Recorder().CassetteState, uint8_t(1));
    QCOMPARE(form.Form()->Animated1->Frame(), int16_t(3));
    QVERIFY(enabled(rig, btPlay) && enabled(rig, btRecord));
    QVERIFY(rig.messages.shown.isEmpty());
}

void TestWaveFiles::openRefusesBrokenFiles_data()
{
    QTest::addColumn<QString>("name");
    const QString corpus = QStringLiteral(TUNORA_FIXTURES "/../fuzz/corpus/fuzz_wav/");
    // These rows carry full paths into the fuzzer's corpus. The three rows below carry only a
    // keyword, for which the test makes the odd file itself.
    for (const char* file : {"truncated.wav", "float.wav", "rate_zero.wav", "data_past_end.wav"})
        QTest::newRow(file) << corpus + QLatin1String(file);
    QTest::newRow("an empty file") << "empty";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a FIFO") << "fifo";
}

// A refused file must leave no trace: the working file stays loaded and usable, nothing counts as
// changed, the door stays as it was and radio.ini keeps its bytes.
void TestWaveFiles::openRefusesBrokenFiles()
{
    QFETCH(QString, name);
    RadioRig rig;
    startRig(rig);
    QString path = name;
    if (name == QLatin1String("empty")) {
        path = rig.box.root() + QStringLiteral("/empty.wav");
        // Opening for writing is enough to create the file with no bytes in it; the temporary
        // QFile closes it at once.
        QFile(path).open(QIODevice::WriteOnly);
    } else if (name == QLatin1String("folder")) {
        path = rig.box.root() + QStringLiteral("/folder.wav");
        QDir().mkpath(path);
    } else if (name == QLatin1String("fifo")) {
        path = rig.box.root() + QStringLiteral("/fifo.wav");
        // A plain open of a FIFO for reading blocks until a writer appears, and there is none
        // here. Reading code that did not guard against that would hang this row instead of
        // failing it.
        QVERIFY(MakeOddFile(path, name));
    }
    const QByteArray ini = fileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini")));
    plat::PcmWaveFormat format;
    // The expected reason comes from the reader itself, so the test does not depend on its
    // wording. The callback takes every block of data, which leaves the file as the only cause of
    // an error.
    const QString reason = plat::ReadWavFile(path, format, [](const uint8_t*, size_t) { return true; }).Text();
    // Needed for the check of the message below: every string contains an empty one, so an empty
    // reason would let that check pass without proving anything.
    QVERIFY(!reason.isEmpty());

    openWave(rig, path);
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(rig.messages.shown[0].type, plat::TMsgDlgType::mtError);
    QVERIFY2(rig.messages.shown[0].text.contains(reason), qPrintable(rig.messages.shown[0].text));
    QCOMPARE(player(rig)->FileName(), kWorking);
    QVERIFY(player(rig)->Mode() != TMPModes::mpNotReady);
    QCOMPARE(rig.form().Recorder().CassetteState, uint8_t(0));
    QVERIFY(!rig.form().Radiou.DataChanged);
    QCOMPARE(fileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini"))), ini);
}

void TestWaveFiles::workingFileThatCannotBeMadeLeavesTheRecorderInert()
{
    RadioRig rig;
    rig.adapter(2);
    // A folder with the working file's name keeps the file from being created. It has to exist
    // before the start, and startRig is not used because it would clear the messages that are
    // counted here.
    QDir().mkpath(workingHostPath(rig));
    rig.writeRadioIni(QString());
    TMainForm& form = rig.start();
    QCOMPARE(rig.messages.shown.size(), 1); // only the missing logo's notice
    Ui::TMainForm* ui = form.Form();
    QCOMPARE(player(rig)->Mode(), TMPModes::mpNotReady);
    QCOMPARE(ui->MediaLen->text(), QStringLiteral("  0:00.00"));
    QCOMPARE(ui->MediaCur->text(), QStringLiteral("  0:00.00"));
    QCOMPARE(player(rig)->EnabledButtons(), TButtonSet{});
    // With no file to work on, each button must do nothing: no playing, no recording and no
    // further message.
    for (TMPBtnType button : {btPlay, btRecord, btNext, btPrev, btStop})
        press(form, button);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(!rig.waveBackend(1).isPlaying() && !rig.waveBackend(1).isRecording());
    // Gives anything that runs on the clock a chance to act, so that an error raised later, and
    // not by the press itself, would be counted too.
    rig.clock.Advance(500);
    QCOMPARE(rig.messages.shown.size(), 1);
    QVERIFY(QFileInfo(workingHostPath(rig)).isDir());
}

void TestWaveFiles::chosenNameIsTheFileUsed_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("variant"); // beside it, differing only in case
    QTest::addColumn<bool>("chosenExists");
    QTest::newRow("Save As a new name beside a file in another case") << "Tone.wav" << "tone.wav" << false;
    QTest::newRow("Save As onto the upper-case one of two") << "Tone.wav" << "tone.wav" << true;
    QTest::newRow("Save As onto the lower-case one of two") << "tone.wav" << "Tone.wav" << true;
}

// A name picked in the dialog is that host file, never one that differs from it in case:
// saving leaves the other untouched, and opening reads the one picked.
void TestWaveFiles::chosenNameIsTheFileUsed()
{
    QFETCH(QString, chosen);
    QFETCH(QString, variant);
    QFETCH(bool, chosenExists);
    RadioRig rig;
    TMainForm& form = startRig(rig);
    const QString folder = rig.box.root() + QStringLiteral("/sounds/");
    QVERIFY(QDir().mkpath(folder));
    // Length and channels tell the files apart: this one is 8000 ms in stereo, an existing target
    // 3000 ms, and the recording 2240 ms in mono. The two names are two files only where the
    // host's file system distinguishes case.
    const QString other = writeWave(folder + variant, 8000, 2);
    const QString target = folder + chosen;
    if (chosenExists)
        writeWave(target, 3000);
    const QByteArray otherBytes = fileBytes(other);

    record(rig, 2240);
    rig.fileDialogs.answers << target;
    form.Files().SaveAs1Click();
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(fileBytes(other), otherBytes);
    QCOMPARE(seconds(target), 2.24);
    QCOMPARE(soxi(QStringLiteral("-c"), target), QStringLiteral("1"));

    // Save goes on writing the chosen file.
    record(rig, 500);
    form.Files().Save1Click();
    QCOMPARE(fileBytes(other), otherBytes);
    // 2240 ms and the 500 ms added since make 2740 ms, which shows that Save went back to the
    // chosen file.
    QCOMPARE(seconds(target), 2.74);

    // Open reads the one picked, whichever of the two it is.
    for (const QString& picked : {other, target}) {
        rig.fileDialogs.answers << picked;
        form.Files().Open1Click();
        QVERIFY(rig.messages.shown.isEmpty());
        QCOMPARE(player(rig)->Length(), picked == other ? 8000 : 2740);
        QCOMPARE(player(rig)->FileName(), plat::ToDosPath(picked));
    }
}

// Open and Save As share one remembered folder. It follows the last file chosen in either of them,
// and a cancelled dialog leaves it alone.
void TestWaveFiles::dialogsStartWhereTheLastFileWasChosen()
{
    RadioRig rig;
    TMainForm& form = startRig(rig);
    const QString first = rig.box.root() + QStringLiteral("/first");
    const QString second = rig.box.root() + QStringLiteral("/second");
    QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
    rig.fileDialogs.answers << writeWave(first + QStringLiteral("/one.wav"), 1000);
    form.Files().Open1Click();
    record(rig, 500);
    rig.fileDialogs.answers << second + QStringLiteral("/two.wav");
    form.Files().SaveAs1Click();
    form.Files().Open1Click(); // cancelled
    form.Files().SaveAs1Click(); // cancelled

    // The four showings are Open, Save As, Open and Save As. The second starts where the first
    // one's file was, and the last two both start in "second", as the cancelled third changes
    // nothing.
    QStringList folders;
    for (const plat::FileDialogRequest& request : rig.fileDialogs.shown)
        folders << request.initialDir;
    // The first showing starts in the current folder, the program's own.
    QCOMPARE(folders, (QStringList{QString(), first, second, second}));
}

void TestWaveFiles::ownFilesAndFilesOnNoDriveAreRefused_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("open");
    for (bool open : {true, false}) {
        const char* how = open ? "Open" : "Save As";
        QTest::addRow("%s: the working file", how) << "working" << open;
        QTest::addRow("%s: the working file in capitals", how) << "capitals" << open;
        QTest::addRow("%s: the device-test file", how) << "test" << open;
        QTest::addRow("%s: a link to the working file", how) << "link" << open;
        QTest::addRow("%s: a file on no drive", how) << "nodrive" << open;
    }
}

void TestWaveFiles::ownFilesAndFilesOnNoDriveAreRefused()
{
    QFETCH(QString, chosen);
    QFETCH(bool, open);
    RadioRig rig;
    const QString elsewhere = rig.box.root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    // Drive Z: is no longer the host's root, so a folder beside drive C: lies on no drive.
    qputenv("TUNORA_DRIVE_Z", QFile::encodeName(rig.box.root() + QStringLiteral("/z")));
    // The guard runs on every way out, including the early return of a failing QCOMPARE, so later
    // tests see the usual drives again.
    const auto restore = qScopeGuard([] { qunsetenv("TUNORA_DRIVE_Z"); });
    TMainForm& form = startRig(rig);
    record(rig, 500);
    QString path;
    if (chosen == QLatin1String("working"))
        path = workingHostPath(rig);
    else if (chosen == QLatin1String("capitals"))
        path = rig.box.driveC() + QStringLiteral("/TOLMAR.~AV");
    else if (chosen == QLatin1String("test"))
        path = rig.box.driveC() + QStringLiteral("/temp.~av");
    else if (chosen == QLatin1String("link")) {
        path = rig.box.driveC() + QStringLiteral("/mine.wav");
        QFile::link(workingHostPath(rig), path);
    } else {
        path = writeWave(elsewhere + QStringLiteral("/x.wav"), 1000);
    }
    // Where no host file has this name, as with the capitals on a case-sensitive file system,
    // before is empty. The later comparison then shows that no data was written under that name
    // either.
    const QByteArray before = fileBytes(path);
    rig.fileDialogs.answers << path;
    if (open) {
        rig.messages.answers << int(plat::mrNo); // the recording may go: only the refusal counts
        form.Files().Open1Click();
    } else {
        form.Files().SaveAs1Click();
    }
    // The last message is the one that counts, because Open first asks about the unsaved recording
    // and only then refuses the file.
    QCOMPARE(rig.messages.shown.last().type, plat::TMsgDlgType::mtError);
    QCOMPARE(player(rig)->FileName(), kWorking);
    QCOMPARE(fileBytes(path), before);
    // The working file on disk is still the bare template, even while the player holds 500 ms of
    // unsaved recording. Recorded sound does not reach this file before a save.
    QCOMPARE(fileBytes(workingHostPath(rig)).size(), 48);
    if (!open) {
        QVERIFY(form.Radiou.DataChanged);
        QCOMPARE(player(rig)->Length(), 500);
    }
}

void TestWaveFiles::formatDialogFollowsEveryClick_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("bytes");
    // Bytes a second are channels times rate times bytes a sample: 2 * 22050 * 2 = 88200. Each
    // other row changes one factor, so mono and 8 bits both give 44100, and 44100 Hz gives 176400.
    QTest::newRow("as loaded") << "" << 88200;
    QTest::newRow("mono") << "CMono" << 44100;
    QTest::newRow("8 bits") << "S8" << 44100;
    QTest::newRow("44100 Hz") << "S44100" << 176400;
    QTest::newRow("11025 Hz") << "S11025" << 44100;
}

void TestWaveFiles::formatDialogFollowsEveryClick()
{
    QFETCH(QString, click);
    QFETCH(int, bytes);
    RadioRig rig;
    constexpr int64_t kFree = 88200LL * 176400; // a whole number of seconds in every format
    // Every drive reports the same space. As loaded, 88200 * 176400 bytes at 88200 a second leave
    // room for 176400 seconds; in mono it is twice that, 352800.
    const plat::ScriptedDiskFree disk([](int) { return kFree; });
    TMainForm& form = startRig(rig, QStringLiteral("[Recorder]\nChannel=2\nSampleRate=22050\nSampleBits=16\n"));
    openWave(rig, writeWave(rig.box.root() + QStringLiteral("/long.wav"), 5000));
    press(form, btPlay);
    const QByteArray ini = fileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini")));

    // The texts are carried out of the dialog and compared after it has closed. A failing QCOMPARE
    // inside the handler would return from it before reject, and the dialog would stay open.
    QString checked, line1, line2;
    formatDialog(rig, [&](TWaveFormatDlg* dialog) {
        Ui::TWaveFormatDlg* ui = dialog->Form();
        // Read before the click, so every row also checks that the dialog opens with the format
        // given in the ini.
        checked = checkedButtons(ui);
        if (!click.isEmpty())
            QTest::mouseClick(dialog->findChild<QRadioButton*>(click), Qt::LeftButton);
        line1 = ui->MessageLabel1->text();
        line2 = ui->MessageLabel2->text();
        dialog->reject();
    });
    QCOMPARE(checked, QStringLiteral("CStereo S22050 S16"));
    QCOMPARE(line1, QStringLiteral("Recording of 1 sec wave needs %1 bytes of disk space.").arg(bytes));
    QCOMPARE(line2, QStringLiteral("The free disk space can record %1 secs.").arg(kFree / bytes));
    // Cancel changes nothing and lets the player play on.
    QCOMPARE(fileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini"))), ini);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btPlay));
    QCOMPARE(form.Wave1->Vchannel(), int16_t(2));
}

void TestWaveFiles::formatDialogOkRecreatesTheWorkingFile_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("userFile");
    QTest::addColumn<QString>("ini");
    QTest::newRow("changed to stereo, 22050 Hz, 16 bits") << true << false << "";
    QTest::newRow("unchanged") << false << false << "";
    QTest::newRow("over a user's file") << true << true << "";
    QTest::newRow("garbage keys, normalised at start") << false << false
                                                       << "[Recorder]\nChannel=7\nSampleRate=abc\nSampleBits=12\n";
}

void TestWaveFiles::formatDialogOkRecreatesTheWorkingFile()
{
    QFETCH(bool, change);
    QFETCH(bool, userFile);
    QFETCH(QString, ini);
    RadioRig rig;
    // In the last row all three values are outside what the dialog offers. The dialog must still
    // open on mono, 11025 Hz and 8 bits, the same as with an empty ini.
    startRig(rig, ini);
    if (userFile)
        openWave(rig, writeWave(rig.box.root() + QStringLiteral("/user.wav"), 1000));
    // With the file gone from the disk, finding it afterwards proves that OK has written it anew,
    // also when the format was not changed.
    QFile::remove(workingHostPath(rig));
    QString checked;
    formatDialog(rig, [&](TWaveFormatDlg* dialog) {
        checked = checkedButtons(dialog->Form());
        if (change) {
            for (const char* name : {"CStereo", "S22050", "S16"})
                QTest::mouseClick(dialog->findChild<QRadioButton*>(QLatin1String(name)), Qt::LeftButton);
        }
        QTest::mouseClick(dialog->Form()->OKBtn, Qt::LeftButton);
    });
    QCOMPARE(checked, QStringLiteral("CMono S11025 S8"));
    const QString channels = change ? QStringLiteral("2") : QStringLiteral("1");
    const QString rate = change ? QStringLiteral("22050") : QStringLiteral("11025");
    const QString bits = change ? QStringLiteral("16") : QStringLiteral("8");
    QCOMPARE(rig.radioIniValue(QStringLiteral("Recorder"), QStringLiteral("Channel")), channels);
    QCOMPARE(rig.radioIniValue(QStringLiteral("Recorder"), QStringLiteral("SampleRate")), rate);
    QCOMPARE(rig.radioIniValue(QStringLiteral("Recorder"), QStringLiteral("SampleBits")), bits);
    QCOMPARE(player(rig)->FileName(), kWorking);
    QCOMPARE(player(rig)->Length(), 0);
    QCOMPARE(rig.form().Recorder().CassetteState, uint8_t(0));
    const QString working = workingHostPath(rig);
    // The size is 48 in both formats, as the silence is counted in bytes: four samples in 8-bit
    // mono, or one frame in 16-bit stereo. Only soxi's figures below tell the formats apart.
    QCOMPARE(fileBytes(working).size(), 48);
    QCOMPARE(soxi(QStringLiteral("-c"), working), channels);
    QCOMPARE(soxi(QStringLiteral("-r"), working), rate);
    QCOMPARE(soxi(QStringLiteral("-b"), working), bits);
}

// OK while recording stops the recorder and asks about the recording before the new format is
// applied. Cancel at that question must therefore leave the old format in the player and in
// radio.ini, with the 1000 ms still there.
void TestWaveFiles::formatDialogOkThenCancelAtTheQuestionOnlyStops()
{
    RadioRig rig;
    TMainForm& form = startRig(rig);
    press(form, btRecord);
    rig.clock.Advance(1000);
    const QByteArray ini = fileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini")));
    rig.messages.answers << int(plat::mrCancel);
    formatDialog(rig, [&](TWaveFormatDlg* dialog) {
        QTest::mouseClick(dialog->Form()->CStereo, Qt::LeftButton);
        QTest::mouseClick(dialog->Form()->OKBtn, Qt::LeftButton);
    });
    QCOMPARE(rig.messages.shown.size(), 1);
    QCOMPARE(form.Radiou.MediaState, uint8_t(btStop));
    QVERIFY(form.Radiou.DataChanged);
    QCOMPARE(player(rig)->Length(), 1000);
    QCOMPARE(form.Wave1->Vchannel(), int16_t(1));
    QCOMPARE(fileBytes(rig.box.inWindowsDir(QStringLiteral("radio.ini"))), ini);
}

void TestWaveFiles::recordingInTheChosenFormat()
{
    RadioRig rig;
    TMainForm& form = startRig(rig);
    formatDialog(rig, [&](TWaveFormatDlg* dialog) {
        for (const char* name : {"CStereo", "S22050", "S16"})
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QLatin1String(name)), Qt::LeftButton);
        QTest::mouseClick(dialog->Form()->OKBtn, Qt::LeftButton);
    });
    record(rig, 1000);
    const QString saved = rig.box.root() + QStringLiteral("/stereo.wav");
    rig.fileDialogs.answers << saved;
    form.Files().SaveAs1Click();
    QCOMPARE(soxi(QStringLiteral("-c"), saved), QStringLiteral("2"));
    QCOMPARE(soxi(QStringLiteral("-r"), saved), QStringLiteral("22050"));
    QCOMPARE(soxi(QStringLiteral("-b"), saved), QStringLiteral("16"));
    QCOMPARE(seconds(saved), 1.0);
    QString error;
    const QByteArray data = ReadWavData(saved, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The template's four bytes of 16-bit silence, then what the fake input counted.
    QCOMPARE(data.left(8).toHex(), QByteArray("0000000000010203"));
}

void TestWaveFiles::freeDiskFigures_data()
{
    QTest::addColumn<qint64>("free");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("seconds");
    // The gauge's maximum: kilobytes while they fit its range; beyond, as many steps of
    // its range as it can hold, so that it keeps its resolution.
    QTest::addColumn<int>("gaugeLowest");
    QTest::addColumn<int>("gaugeHighest");
    // A free space of -1 stands for a drive without a figure. The texts must show 0, and the gauge
    // keeps a maximum of 1.
    QTest::newRow("no disk") << qint64(-1) << "Free System Disk: 0 MB" << "The free disk space can record 0 secs."
                             << 1 << 1;
    // The label divides by 1024 twice and drops the rest: 10000000000 gives 9536. The gauge counts
    // kilobytes of 1000 bytes, hence 10000000. At the default 11025 bytes a second the space lasts
    // 907029 seconds.
    QTest::newRow("10 GB") << qint64(10000000000) << "Free System Disk: 9536 MB"
                           << "The free disk space can record 907029 secs." << 10000000 << 10000000;
    // In kilobytes this would be 5000000000, above INT_MAX, so the steps must be coarser. Steps of
    // three kilobytes, for instance, give about 1666666666, which lies in the upper half of the
    // range as the two limits ask.
    QTest::newRow("5 TB") << qint64(5000000000000) << "Free System Disk: 4768371 MB"
                          << "The free disk space can record 453514739 secs." << INT_MAX / 2 << INT_MAX;
    // Here the seconds themselves, 2721088435, exceed INT_MAX, so the row fails if they are
    // computed in 32 signed bits.
    QTest::newRow("30 TB") << qint64(30000000000000) << "Free System Disk: 28610229 MB"
                           << "The free disk space can record 2721088435 secs." << INT_MAX / 2 << INT_MAX;
}

void TestWaveFiles::freeDiskFigures()
{
    QFETCH(qint64, free);
    QFETCH(QString, label);
    QFETCH(QString, seconds);
    QFETCH(int, gaugeLowest);
    QFETCH(int, gaugeHighest);
    RadioRig rig;
    int64_t source = free;
    // Only drive 3, which is C: in DOS numbering, has a figure, so asking about another drive
    // would show as no disk. The source is captured by reference to let the test change the free
    // space later.
    const plat::ScriptedDiskFree disk([&source](int drive) { return drive == 3 ? source : -1; });
    TMainForm& form = startRig(rig);
    Ui::TMainForm* ui = form.Form();
    QCOMPARE(ui->FreeDisk->text(), label);
    // The whole text is shown, not cut at the label's design width.
    QVERIFY(ui->FreeDisk->width() >= ui->FreeDisk->fontMetrics().horizontalAdvance(label));
    QVERIFY2(ui->FreeGauge->maximum() >= gaugeLowest && ui->FreeGauge->maximum() <= gaugeHighest,
             qPrintable(QString::number(ui->FreeGauge->maximum())));
    // At the start the gauge is full: its maximum is taken from the free space found then.
    if (free > 0)
        QCOMPARE(ui->FreeGauge->value(), ui->FreeGauge->maximum());
    QString line2;
    formatDialog(rig, [&](TWaveFormatDlg* dialog) {
        line2 = dialog->Form()->MessageLabel2->text();
        dialog->reject();
    });
    QCOMPARE(line2, seconds);

    // While a recording runs, the figures follow the disk.
    if (free > 0) {
        // The maximum stays as set at the start, so half the space shows as half the gauge. For 10
        // GB the label goes from 9536 to 4768 MB. The 200 ms on the virtual clock are enough for
        // the running recorder to refresh both.
        press(form, btRecord);
        source = free / 2;
        rig.clock.Advance(200);
        QCOMPARE(ui->FreeDisk->text(), QStringLiteral("Free System Disk: %1 MB").arg(free / 2 / 1024 / 1024));
        QCOMPARE(ui->FreeGauge->value(), ui->FreeGauge->maximum() / 2);
        press(form, btStop);
    }
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the class, or the test does not link.
QTEST_MAIN(TestWaveFiles)
#include "tst_wavefiles.moc"
