#pragma once

// The setup program in the test process: a private drive C:, a disk of its own as drive A:
// with the program at A:\SETUP, message boxes scripted and the reports answered, the COM
// ports missing unless a test puts the adapter simulator on one, time on a virtual clock,
// the sound card's wave audio a fake, and the wave input ALSA's file PCM. Tests run under
// plat::TApplication (SETUP_TEST_MAIN), so that what a click handler throws reaches the
// error box as in the program.

#include "platform/audio/fakewavebackend.h"
#include "platform/progman/progman.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scriptedmessages.h"
#include "ptyclock.h"
#include "sandbox.h"
#include "setup/instu.h"
#include "tools/adaptersim.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace Ui {
class TMainForm;
}

// The dialog with InstallFiles in the test's hands; it records how the dialog stood
// while the copy or the removal ran.
class ProbeForm : public setup::TMainForm
{
public:
    struct Moment
    {
        int page = -1;
        bool back = false, next = false, cancel = false;
    };
    using setup::TMainForm::TMainForm;
    void InstallFiles() override;

    // Runs in place of the copy; without it the dialog copies.
    std::function<void()> onInstallFiles;
    QList<Moment> installCalls;
};

// Sets an environment variable for the life of the guard.
class EnvGuard
{
public:
    EnvGuard(const char* name, const QString& value);
    ~EnvGuard();

private:
    QByteArray mName;
    QByteArray mOld;
    bool mWasSet;
};

// How a test answers a report dialog (the crash report, the search's report, the
// sound-card report).
enum class ReportAnswer { Yes, No, Enter, Escape, CloseBox };

// A report as it stood when it was answered, with the files it is about.
struct ReportSeen
{
    QString form;    // the form's name: DetectForm, SoundCardReport
    QString caption;
    QMap<QString, QString> texts; // labels and memos by name, as shown
    QByteArray log;  // c:\radio.log's bytes then, "<missing>" for none
    QByteArray ini;  // radio.ini's bytes then
};

// The sound card's wave audio as a test sets it, read at each start of a play or a
// recording.
struct SoundScript
{
    QString playFailure;   // the play cannot start, with this text
    QString recordFailure; // nor the recording
    bool inputSilent = false; // a recording starts but captures nothing
    uint32_t inputDelayMs = 0; // a recording's first sound comes this much later, as from a sound server
    std::function<void()> onStart; // at the start of a play or a recording
};

class SetupRig
{
public:
    SetupRig();
    ~SetupRig();

    // The simulator on COMn, made on first use; a port never asked for stays missing.
    AdapterSimulator& adapter(int n);
    // The real ALSA wave audio on TUNORA_PCM from now on, in place of the fake; before
    // create().
    void useAlsaSound();
    // The wave input (ALSA's file PCM) cannot be opened.
    void useMissingInput();
    // The sound card's wave audio and the wave input on the private sound server of the
    // test script, in real time; false when there is none.
    bool usePulseSound();

    QString disk() const { return mDisk.path(); }
    QString driveC() const { return box.driveC(); }
    void writeDiskFile(const QString& name, const QByteArray& bytes);
    // SETUP.LST with its lines (joined with CR LF).
    void writeList(const QStringList& lines);
    void writeDriveCFile(const QString& name, const QByteArray& bytes);
    // radio.ini's bytes, "<missing>" when there is none.
    QByteArray radioIniBytes() const;
    bool logExists() const;

    // A dialog made as RunSetup makes it, shown as it would be, not modal; its program
    // groups go to progMan, or to the desktop's menus in the sandbox.
    ProbeForm& create(bool uninstall = false, plat::ProgManBackend* progMan = nullptr);
    ProbeForm& form() { return *mForm; }
    Ui::TMainForm& ui() { return *mForm->Form(); }
    // Next on the program location page and Install, or Next on the removal page, as the
    // user clicks them; the boxes of the dialog's creation are forgotten first.
    void runCopy();
    void runRemoval();
    // A left click on a control of the dialog, through the application as a user's.
    void click(QWidget* widget);
    // The notebook's page name.
    QString page() const;

    QByteArray logBytes() const;

    TestSandbox box;
    PtyClock clock;
    plat::ScriptedMessageService messages;
    SoundScript sound;
    // Answers for the reports in the order they come; an empty list answers Yes.
    QList<ReportAnswer> reportAnswers;
    QList<ReportSeen> reports;

private:
    void answerReport();

    std::optional<plat::Service<plat::TickSource>::Override> mUseClock;
    std::optional<plat::ScriptedWaveBackends> mScriptedSound;
    std::optional<plat::Service<plat::ProgManBackend>::Override> mUseProgMan;
    QTemporaryDir mDisk;
    std::unique_ptr<EnvGuard> mDriveA;
    std::array<std::unique_ptr<AdapterSimulator>, 5> mAdapters;
    std::unique_ptr<QTimer> mReportWatch;
    std::unique_ptr<ProbeForm> mForm;
};

// The texts of the boxes shown so far.
QStringList BoxTexts(const plat::ScriptedMessageService& messages);
// The same without the announcement of the tests that an install-mode start shows first.
QStringList BoxesAfterAnnouncement(const plat::ScriptedMessageService& messages);

#define SETUP_TEST_MAIN(TestClass)                 \
    int main(int argc, char** argv)                \
    {                                              \
        plat::TApplication app(argc, argv);        \
        TestClass test;                            \
        return QTest::qExec(&test, argc, argv);    \
    }
