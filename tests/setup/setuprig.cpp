/*
 * Stands up what the setup dialog touches and drives it with simulated clicks. The rig's
 * constructor points drive A: at a temporary folder, puts the virtual clock and the scripted wave
 * audio in force and resets the setup globals, and create() builds the dialog on top of them.
 * While the dialog runs, a 5 ms timer answers the reports and saves what each showed. Calls that
 * replace the sound or the clock belong before create(), and the destructor takes the dialog down
 * while the replacements are still in place.
 */
#include "setuprig.h"

#include "alsatestconfig.h"
#include "art/pictures.h"
#include "platform/audio/wavebackend.h"
#include "setup/detectu.h"
#include "setup/reportu.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// ALSA reads its configuration once per process: one for all rigs.
AlsaTestConfig& alsa()
{
    static AlsaTestConfig config;
    return config;
}

// The fake sound card's wave audio, behaving as the rig's script says at each start.
class ScriptedWaveBackend : public plat::FakeWaveBackend
{
public:
    ScriptedWaveBackend(plat::VirtualClock& clock, const SoundScript& script)
        : FakeWaveBackend(clock), mClock(clock), mScript(script)
    {
    }

    plat::Result StartPlay(const plat::PcmWaveFormat& format, int fd, int64_t offset, int64_t size) override
    {
        // Runs before the failure text is read, so the callback can still change the script for
        // this very start.
        if (mScript.onStart)
            mScript.onStart();
        playFailure = mScript.playFailure;
        return FakeWaveBackend::StartPlay(format, fd, offset, size);
    }

    plat::Result StartRecord(const plat::PcmWaveFormat& format) override
    {
        if (mScript.onStart)
            mScript.onStart();
        recordFailure = mScript.recordFailure;
        // Success is reported without the base class being started, so no sound ever arrives. With
        // a failure text set, this and the delay are passed over and the base class reports the
        // failure.
        if (mScript.inputSilent && recordFailure.isEmpty())
            return {};
        if (mScript.inputDelayMs > 0 && recordFailure.isEmpty()) {
            // The number ties the callback to its own start. If this start takes 1 and StopRecord
            // then moves the counter to 2, the callback finds 1 against 2 and does nothing. The
            // late result is dropped because the caller has already been told that the recording
            // started.
            const uint64_t start = ++mDelayedStart;
            mClock.After(mScript.inputDelayMs, [this, start, format] {
                if (start == mDelayedStart)
                    static_cast<void>(FakeWaveBackend::StartRecord(format));
            });
            return {};
        }
        return FakeWaveBackend::StartRecord(format);
    }

    void StopRecord() override
    {
        ++mDelayedStart; // a start still to come does not come
        FakeWaveBackend::StopRecord();
    }

private:
    plat::VirtualClock& mClock;
    // Held by reference: a change a test makes to the rig's sound counts from the next start, even
    // on a backend that already exists.
    const SoundScript& mScript;
    uint64_t mDelayedStart = 0;
};

QString hostOf(const TestSandbox& box, const QString& name)
{
    return box.driveC() + QLatin1Char('/') + name;
}

} // namespace

void ProbeForm::InstallFiles()
{
    const Ui::TMainForm& ui = *Form();
    // Noted before the work below, which may turn the page or change the buttons.
    installCalls.append({ui.MainNoteBook->currentIndex(), ui.BackBtn->isEnabled(), ui.NextBtn->isEnabled(),
                         ui.CancelBtn->isEnabled()});
    if (onInstallFiles)
        onInstallFiles();
    else
        setup::TMainForm::InstallFiles();
}

// qgetenv gives empty bytes both for an unset variable and for one set to nothing, so the flag is
// kept to tell the two apart on the way back.
EnvGuard::EnvGuard(const char* name, const QString& value)
    : mName(name), mOld(qgetenv(name)), mWasSet(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value.toLocal8Bit());
}

EnvGuard::~EnvGuard()
{
    if (mWasSet)
        qputenv(mName.constData(), mOld);
    else
        qunsetenv(mName.constData());
}

SetupRig::SetupRig()
{
    static bool registered = false;
    if (!registered) {
        art::RegisterPictures();
        registered = true;
    }
    // mDisk is declared before mDriveA, so at the end the variable gets its old value back before
    // the folder is deleted.
    mDriveA = std::make_unique<EnvGuard>("TUNORA_DRIVE_A", mDisk.path());
    alsa().useCapture();
    mUseClock.emplace(clock);
    mScriptedSound.emplace([this] { return std::make_unique<ScriptedWaveBackend>(clock, sound); });
    setup::InitInstu();
    setup::CommandLine = {QStringLiteral("setup")};
    setup::ProgramFile = QStringLiteral("A:\\SETUP");
    // The reports open inside handlers and creation: they are answered from the event
    // loop of their own modal run.
    mReportWatch = std::make_unique<QTimer>();
    mReportWatch->setInterval(5);
    QObject::connect(mReportWatch.get(), &QTimer::timeout, [this] { answerReport(); });
    mReportWatch->start();
}

SetupRig::~SetupRig()
{
    // The dialog goes first, so that the globals are not reset under a living form.
    mForm.reset();
    mReportWatch.reset();
    setup::InitInstu();
}

AdapterSimulator& SetupRig::adapter(int n)
{
    // n indexes an array of five directly, so it must be 0 to 4.
    if (!mAdapters[n]) {
        mAdapters[n] = std::make_unique<AdapterSimulator>();
        box.setComPort(n, mAdapters[n]->slavePath());
    }
    return *mAdapters[n];
}

void SetupRig::useAlsaSound()
{
    mScriptedSound.reset();
}

void SetupRig::useMissingInput()
{
    alsa().useMissingDevice();
}

bool SetupRig::usePulseSound()
{
    // On false nothing has changed: the fake sound and the virtual clock stay. On true both go
    // together, as a sound server plays in real time.
    if (!alsa().usePulse())
        return false;
    mScriptedSound.reset();
    mUseClock.reset();
    return true;
}

QByteArray SetupRig::logBytes() const
{
    return ReadFileBytes(hostOf(box, QStringLiteral("radio.log")));
}

void SetupRig::answerReport()
{
    QWidget* modal = QApplication::activeModalWidget();
    auto* report = qobject_cast<setup::TYesNoDialog*>(modal);
    if (!report || !report->isVisible())
        return;
    // Taken before the answer, because the answer closes the report and lets setup go on to change
    // these files.
    ReportSeen seen{report->objectName(), report->windowTitle(), {}, logBytes(), radioIniBytes()};
    for (QLabel* label : report->findChildren<QLabel*>())
        seen.texts.insert(label->objectName(), label->text());
    for (QPlainTextEdit* memo : report->findChildren<QPlainTextEdit*>())
        seen.texts.insert(memo->objectName(), memo->toPlainText());
    reports.append(seen);
    switch (reportAnswers.isEmpty() ? ReportAnswer::Yes : reportAnswers.takeFirst()) {
    case ReportAnswer::Yes: QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton); break;
    case ReportAnswer::No: QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("BitBtn2")), Qt::LeftButton); break;
    // The key goes to the dialog and not to a button, so the dialog's own key handling decides
    // what it means.
    case ReportAnswer::Enter: QTest::keyClick(report, Qt::Key_Return); break;
    case ReportAnswer::Escape: QTest::keyClick(report, Qt::Key_Escape); break;
    case ReportAnswer::CloseBox: report->close(); break;
    }
}

void SetupRig::writeDiskFile(const QString& name, const QByteArray& bytes)
{
    // A failed QVERIFY returns from this helper only: the test is marked failed, but its caller
    // carries on.
    QVERIFY(WriteFileBytes(mDisk.path() + QLatin1Char('/') + name, bytes));
}

void SetupRig::writeList(const QStringList& lines)
{
    // The last line gets its CR LF too: "a" and "b" become "a\r\nb\r\n".
    writeDiskFile(QStringLiteral("SETUP.LST"), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void SetupRig::writeDriveCFile(const QString& name, const QByteArray& bytes)
{
    QVERIFY(WriteFileBytes(hostOf(box, name), bytes));
}

QByteArray SetupRig::radioIniBytes() const
{
    // The name matches without regard to case.
    const QStringList found = QDir(box.windowsDir()).entryList({QStringLiteral("radio.ini")}, QDir::Files);
    return ReadFileBytes(box.inWindowsDir(found.isEmpty() ? QStringLiteral("radio.ini") : found.first()));
}

bool SetupRig::logExists() const
{
    return QFileInfo::exists(hostOf(box, QStringLiteral("radio.log")));
}

ProbeForm& SetupRig::create(bool uninstall, plat::ProgManBackend* progMan)
{
    // Set before the dialog is built, so that its creation already sees the mode.
    setup::Instu.UninstallMode = uninstall;
    // Without this, a call with no progMan would keep the backend of the create() before it.
    mUseProgMan.reset();
    if (progMan)
        mUseProgMan.emplace(*progMan);
    mForm = std::make_unique<ProbeForm>();
    mForm->show();
    mForm->activateWindow();
    // The result is not checked: where a window cannot become active, the test still goes on.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(mForm.get());
    return *mForm;
}

void SetupRig::runCopy()
{
    messages.shown.clear();
    // From the program location page, which makes the installation folder.
    setup::Instu.PageNo = setup::pgProgramLocation;
    // The same button serves twice: the first click leaves the location page, the second is
    // Install.
    click(ui().NextBtn);
    click(ui().NextBtn);
}

void SetupRig::runRemoval()
{
    messages.shown.clear();
    click(ui().NextBtn);
}

void SetupRig::click(QWidget* widget)
{
    // Near the left edge: a radio button takes clicks on its circle and caption only.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

QString SetupRig::page() const
{
    return mForm->Form()->MainNoteBook->currentWidget()->objectName();
}

QStringList BoxTexts(const plat::ScriptedMessageService& messages)
{
    QStringList texts;
    for (const plat::MessageRequest& request : messages.shown)
        texts.append(request.text);
    return texts;
}

QStringList BoxesAfterAnnouncement(const plat::ScriptedMessageService& messages)
{
    QStringList texts = BoxTexts(messages);
    // Just the first box can be dropped, and only by its opening words, so a removal start without
    // the announcement keeps its whole list.
    if (!texts.isEmpty() && texts.first().startsWith(QLatin1String("During installation, setup will check")))
        texts.removeFirst();
    return texts;
}
