#pragma once

// The setup program in the test process: a private drive C:, a disk of its own as drive A:
// with the program at A:\SETUP, message boxes scripted, the COM ports missing. Tests run
// under plat::TApplication (SETUP_TEST_MAIN), so that what a click handler throws reaches
// the error box as in the program.

#include "platform/core/application.h"
#include "platform/core/messages.h"
#include "sandbox.h"
#include "setup/instu.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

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

class SetupRig
{
public:
    SetupRig();
    ~SetupRig();

    QString disk() const { return mDisk.path(); }
    QString driveC() const { return box.driveC(); }
    void writeDiskFile(const QString& name, const QByteArray& bytes);
    // SETUP.LST with its lines (joined with CR LF).
    void writeList(const QStringList& lines);
    void writeDriveCFile(const QString& name, const QByteArray& bytes);
    // radio.ini's bytes, "<missing>" when there is none.
    QByteArray radioIniBytes() const;
    bool logExists() const;

    // A dialog made as RunSetup makes it, shown as it would be, not modal.
    ProbeForm& create(bool uninstall = false);
    ProbeForm& form() { return *mForm; }
    Ui::TMainForm& ui() { return *mForm->Form(); }
    // A left click on a control of the dialog, through the application as a user's.
    void click(QWidget* widget);
    // The notebook's page name.
    QString page() const;

    TestSandbox box;
    plat::ScriptedMessageService messages;

private:
    QTemporaryDir mDisk;
    std::unique_ptr<EnvGuard> mDriveA;
    std::unique_ptr<ProbeForm> mForm;
};

// The texts of the boxes shown so far.
QStringList BoxTexts(const plat::ScriptedMessageService& messages);

#define SETUP_TEST_MAIN(TestClass)                 \
    int main(int argc, char** argv)                \
    {                                              \
        plat::TApplication app(argc, argv);        \
        TestClass test;                            \
        return QTest::qExec(&test, argc, argv);    \
    }
