/*
 * Runs the setup dialog against a temporary folder as drive A: and a sandboxed drive C:. SetupRig
 * prepares the drive and the setup's global state first; a test then writes its disk files, calls
 * create() and drives the dialog with click(). form(), ui(), click() and page() need create() to
 * have run, since they use the form without checking it. The setup's globals are shared by the
 * whole process, so the rig resets them at both ends.
 */
#include "setuprig.h"

#include "art/pictures.h"
#include "testfiles.h"
#include "ui_instu.h"

#include <QDir>
#include <QFile>

void ProbeForm::InstallFiles()
{
    const Ui::TMainForm& ui = *Form();
    // The dialog's state is noted before the hook runs, because the hook may change it.
    installCalls.append({ui.MainNoteBook->currentIndex(), ui.BackBtn->isEnabled(), ui.NextBtn->isEnabled(),
                         ui.CancelBtn->isEnabled()});
    if (onInstallFiles)
        onInstallFiles();
}

EnvGuard::EnvGuard(const char* name, const QString& value)
    : mName(name), mOld(qgetenv(name)), mWasSet(qEnvironmentVariableIsSet(name))
{
    // The old value was read in the initialiser list, before this overwrites it. mWasSet is kept
    // apart because qgetenv() returns an empty array both for an empty variable and for one that
    // is not set.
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
    // Once for the process, however many rigs the tests create.
    if (!registered) {
        art::RegisterPictures();
        registered = true;
    }
    mDriveA = std::make_unique<EnvGuard>("TUNORA_DRIVE_A", mDisk.path());
    setup::InitInstu();
    setup::CommandLine = {QStringLiteral("setup")};
    setup::ProgramFile = QStringLiteral("A:\\SETUP");
}

SetupRig::~SetupRig()
{
    // The form goes before the globals it works with are reset.
    mForm.reset();
    setup::InitInstu();
}

void SetupRig::writeDiskFile(const QString& name, const QByteArray& bytes)
{
    // On failure QVERIFY leaves only this helper: the test is marked as failed but runs on.
    QVERIFY(WriteFileBytes(mDisk.path() + QLatin1Char('/') + name, bytes));
}

void SetupRig::writeList(const QStringList& lines)
{
    writeDiskFile(QStringLiteral("SETUP.LST"), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void SetupRig::writeDriveCFile(const QString& name, const QByteArray& bytes)
{
    QVERIFY(WriteFileBytes(box.driveC() + QLatin1Char('/') + name, bytes));
}

QByteArray SetupRig::radioIniBytes() const
{
    // The name matches without regard to case.
    const QStringList found = QDir(box.windowsDir()).entryList({QStringLiteral("radio.ini")}, QDir::Files);
    return ReadFileBytes(box.inWindowsDir(found.isEmpty() ? QStringLiteral("radio.ini") : found.first()));
}

bool SetupRig::logExists() const
{
    return QFile::exists(box.driveC() + QStringLiteral("/radio.log"));
}

ProbeForm& SetupRig::create(bool uninstall)
{
    // Set before the form is constructed, so that the constructor already sees the mode.
    setup::UninstallMode = uninstall;
    mForm = std::make_unique<ProbeForm>();
    mForm->show();
    mForm->activateWindow();
    // The result is ignored, so a window that never becomes active does not fail the test here.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(mForm.get());
    return *mForm;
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
