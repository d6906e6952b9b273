// The setup dialog's copy and removal of the listed files with the program groups, the end
// of the work, and Finish and Cancel.
#include "setup/instu.h"

#include "devices/profile.h"
#include "platform/core/format.h"
#include "platform/core/hostfile.h"
#include "platform/vcl/instance.h"
#include "platform/vcl/messages.h"
#include "platform/core/timer.h"
#include "platform/core/wait.h"
#include "platform/dos/directories.h"
#include "platform/dos/drives.h"
#include "platform/profile/privateprofile.h"
#include "platform/shell/shellexecute.h"
#include "setup/filecopy.h"
#include "setup/pm.h"
#include "setup/setuplst.h"
#include "setup/strings.h"
#include "setup/winver.h"
#include "ui_instu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

namespace setup {

namespace {

constexpr int32_t kGroupPauseMs = 1000;
const QString kStartupKey = QStringLiteral("Startup");
const QString kProgramGroupKey = QStringLiteral("PMGroup");

QString diskSection(int n)
{
    return QStringLiteral("Disk") + QString::number(n);
}

// The target may be written when its name is a plain one, the [SubDirs] value a relative
// folder, the path whole, and the folder, as far as it exists, inside its base.
bool isConfined(const TDiskLine& file, const TTargetDir& target, const QString& dest)
{
    return IsPlainName(file.Target) && target.IsRelative && PCharOf(dest, kMaxPathText) == dest
        && ResolvesWithin(target.Dir, target.Base);
}

void installListedFile(const TDiskLine& file, const TTargetDir& target, const QString& source, const QString& dest,
                       TCopyLeftovers& leftovers)
{
    if (!IsPlainName(file.Name))
        throw SourceFileError(source);
    if (!isConfined(file, target, dest))
        throw DestinationFileError(dest);
    if (target.Dir != target.Base) {
        // A [SubDirs] folder is made on the way; made, it is checked once more, as a link
        // could have stood at a missing part's name.
        try {
            plat::ForceDirectories(target.Dir);
        } catch (const plat::EInOutError&) {
            throw DestinationFileError(dest);
        }
        if (!ResolvesWithin(target.Dir, target.Base))
            throw DestinationFileError(dest);
    }
    leftovers.RemoveFor(dest);
    CopyFileLZ(source, dest);
}

// Removes the host folder and, as they become empty, its parents up to base (not base
// itself); stops at the first that holds anything or is no folder.
void removeEmptyFoldersUpTo(const QString& folder, const QString& base)
{
    const QString top = QDir::cleanPath(base);
    for (QString dir = QDir::cleanPath(folder); dir.startsWith(top + QLatin1Char('/'));
         dir = QFileInfo(dir).path()) {
        if (!QDir().rmdir(dir))
            return;
    }
}

// Only what the copy could have made goes: a regular file or a link at the name (the
// link, not what it leads to). A line the copy would have refused is passed over, and so
// is whatever cannot be deleted.
void removeListedFile(const TDiskLine& file, const TTargetDir& target, const QString& dest, TCopyLeftovers& leftovers)
{
    if (!IsPlainName(file.Name) || !isConfined(file, target, dest))
        return;
    leftovers.RemoveFor(dest);
    static_cast<void>(plat::RemoveFileOrLink(plat::ToHostPath(dest)));
}

} // namespace

void TMainForm::InstallFiles()
{
    mCopying = true;
    // Also when the copy ends with an exception: the user has already said Yes.
    struct CopyScope
    {
        TMainForm& form;
        ~CopyScope()
        {
            form.mCopying = false;
            if (form.mCloseAfterCopy)
                form.Close();
        }
    } scope{*this};

    mLeftovers = {};
    mRemovalSubDirs.clear();
    FSrcDir = AddBackslash(Instu.SetupDir);
    FTargetBase = AddBackslash(Instu.InstallDir);
    const int32_t disks = FIniFile->ReadInteger(QStringLiteral("General"), QStringLiteral("NumDisks"), 1);
    // The count is a 16-bit number; a value outside that range is no count at all.
    FNumDisks = disks >= std::numeric_limits<int16_t>::min() && disks <= std::numeric_limits<int16_t>::max()
        ? int16_t(disks)
        : int16_t(1);
    CountFiles();
    // A range of 0 to 0 would show Qt's busy bar; an empty list shows an empty one.
    ui->Gauge1->setRange(0, std::max<int>(FFileTotal, 1));
    FWinDir = AddBackslash(plat::WindowsDirectory().left(kMaxPathText));
    FSysDir = AddBackslash(plat::SystemDirectory().left(kMaxPathText));
    ProcessDisks();
}

void TMainForm::showRemovalFolder()
{
    // The files lie where the installation put them, which the default folder of this
    // list need not be.
    const QString recorded = plat::GetPrivateProfileString(QStringLiteral("Install"), QStringLiteral("Directory"),
                                                           QString(), RadioIni->FileName());
    if (!recorded.isEmpty())
        Instu.InstallDir = recorded;
    ui->RemovalDir->setText(Instu.InstallDir);
}

void TMainForm::removeWhatTheFilesLeft()
{
    const QString base = plat::ToHostPath(FTargetBase);
    for (const QString& dir : std::as_const(mRemovalSubDirs)) {
        if (ResolvesWithin(dir, FTargetBase))
            removeEmptyFoldersUpTo(plat::ToHostPath(dir), base);
    }
    // The installation folder, when empty; never a drive's root ("C:\\"), nor the
    // folders of the system.
    const QString folder = QDir::cleanPath(base);
    const auto isFolderOf = [&folder](const QString& dosPath) {
        return QDir::cleanPath(plat::ToHostPath(dosPath)) == folder;
    };
    if (!base.isEmpty() && plat::ToDosPath(folder).size() > 3 && !isFolderOf(FWinDir) && !isFolderOf(FSysDir))
        QDir().rmdir(folder);
    static_cast<void>(plat::RemoveFileOrLink(plat::ToHostPath(kSoundSampleFile)));
}

void TMainForm::CountFiles()
{
    int total = 0;
    for (int n = 1; n <= FNumDisks; ++n)
        total = std::min<int>(total + int(FIniFile->ReadSectionValues(diskSection(n)).size()),
                              std::numeric_limits<uint16_t>::max());
    FFileTotal = uint16_t(total);
}

void TMainForm::ProcessDisks()
{
    ui->Gauge1->setValue(0);
    for (int n = 1; n <= FNumDisks; ++n) {
        const QList<plat::ProfileEntry> list = FIniFile->ReadSectionValues(diskSection(n));
        if (!CheckDisk(uint16_t(n), list))
            continue;
        const TListValues values(list);
        for (const plat::ProfileEntry& line : list)
            processListedFile(values, line);
    }

    if (Instu.UninstallMode) {
        removeWhatTheFilesLeft();
        if (Instu.AddToStartUp)
            ProgManGroup(kStartupKey);
        WaitMs(kGroupPauseMs);
    } else {
        Instu.AddToStartUp = ui->StartUpCheck->isChecked();
        if (Instu.AddToStartUp)
            ProgManGroup(kStartupKey);
    }
    ProgManGroup(kProgramGroupKey);
}

void TMainForm::processListedFile(const TListValues& values, const plat::ProfileEntry& line)
{
    const TDiskLine file = DiskLineOf(values, line);
    const QString source = FSrcDir + file.Name;
    ui->SourceFile->setText(source);
    TTargetDir target = TargetDirOf(*FIniFile, {FTargetBase, FWinDir, FSysDir}, file.Code);
    ui->DestinationFile->setText(target.Dir + file.Target);
    if (file.Code == QLatin1Char('3')) {
        if (!WinVersion->Win31())
            return;
        target = TargetDirOf(*FIniFile, {FTargetBase, FWinDir, FSysDir}, QLatin1Char('i'));
        ui->DestinationFile->setText(target.Dir + file.Target);
    }
    // The caption is the path the copy and the deletion work on.
    const QString dest = ui->DestinationFile->text();
    if (Instu.UninstallMode && target.Dir != target.Base && target.IsRelative && !mRemovalSubDirs.contains(target.Dir))
        mRemovalSubDirs.append(target.Dir);
    try {
        if (Instu.UninstallMode)
            removeListedFile(file, target, dest, mLeftovers);
        else
            installListedFile(file, target, source, dest, mLeftovers);
    } catch (const plat::EInOutError& e) {
        if (plat::MessageDlg(e.Message() + LoadStr(5), plat::TMsgDlgType::mtError, plat::mbYes | plat::mbNo)
            != plat::mrYes)
            throw;
    }
    ui->Gauge1->setValue(ui->Gauge1->value() + 1);
    plat::ProcessPendingMessages();
}

bool TMainForm::CheckDisk(uint16_t n, const QList<plat::ProfileEntry>& List)
{
    // A disk without lines is not needed; one with a single line is known by it.
    if (Instu.UninstallMode || List.isEmpty())
        return true;
    const QString Name = List.at(List.size() > 1 ? 1 : 0).key.left(kMaxListName);
    const auto inserted = [this, &Name] {
        return IsPlainName(Name) && QFile::exists(plat::ToHostPath(FSrcDir + Name));
    };
    const QString prompt = plat::Format(QStringLiteral("Insert disk %d into drive %s."), {int(n), FSrcDir.left(1)});
    while (!inserted()) {
        if (plat::MessageDlg(prompt, plat::TMsgDlgType::mtInformation, plat::mbOK | plat::mbCancel) != plat::mrOk)
            return false;
    }
    return true;
}

QString TMainForm::TargetDir(QChar Code) const
{
    return TargetDirOf(*FIniFile, {FTargetBase, FWinDir, FSysDir}, Code).Dir;
}

void TMainForm::ProgManGroup(const QString& Key)
{
    const QString Group = FIniFile->ReadString(QStringLiteral("General"), Key, QString());
    if (Group.isEmpty())
        return;
    const QList<plat::ProfileEntry> list = FIniFile->ReadSectionValues(Key);
    const bool isStartupKey = Key == kStartupKey;
    TProgMan PM(this, isStartupKey);
    if (!Instu.UninstallMode) {
        PM.CreateGroup(Group);
        PM.ShowGroup(Group);
        for (const plat::ProfileEntry& line : list)
            PM.AddItem(TargetDir(line.value.at(0)) + line.key, line.value);
        if (Group == kStartupKey)
            PM.HideGroup(Group);
        return;
    }
    PM.ShowGroup(Group);
    for (const plat::ProfileEntry& line : list)
        PM.DeleteItem(line.value);
    // The start-up group is the user's as well, whatever its spelling: it is never deleted.
    if (Group == kStartupKey)
        PM.HideGroup(Group);
    else if (!isStartupKey)
        PM.DeleteGroup(Group);
}

void TMainForm::Timer1Timer()
{
    Timer1->Stop();
    if (!Instu.UninstallMode) {
        Instu.PageNo = pgFinish;
        showPage(Instu.PageNo);
        ui->BackBtn->show();
        ui->BackBtn->setEnabled(false);
    } else {
        ui->BackBtn->hide();
        ui->Label16->show();
        ui->Label25->show();
    }
    ui->NextBtn->setEnabled(false);
    ui->CancelBtn->setEnabled(true);
    ui->CancelBtn->setText(Instu.FinishCaption);
    repaint();
    Instu.SetupFinished = true;
    plat::ActivateApplicationWindow();
}

void TMainForm::CancelBtnClick()
{
    if (Instu.SetupFinished) {
        writeFinishSettings();
        const QString AutoRun = FIniFile->ReadString(QStringLiteral("Finish"), QStringLiteral("AutoRun"), QString());
        // Whether it started is not looked at: the setup ends either way.
        if (!AutoRun.isEmpty())
            plat::ShellExecute(AutoRun, Instu.InstallDir);
        Close();
        return;
    }
    if (plat::MessageDlg(LoadStr(2), plat::TMsgDlgType::mtInformation, plat::mbYes | plat::mbNo) != plat::mrYes)
        return;
    Abandon();
    if (mCopying)
        mCloseAfterCopy = true;
    else
        Close();
}

void TMainForm::writeFinishSettings()
{
    const auto write = [this](const QString& section, const QString& key, const QString& value) {
        RadioIni->SetSection(section);
        RadioIni->SetEntry(key);
        RadioIni->SetText(value);
    };
    const QString install = QStringLiteral("Install");
    const QString basic = QStringLiteral("Basic");
    write(install, QStringLiteral("Success"), QStringLiteral("0"));
    write(install, QStringLiteral("Directory"), Instu.InstallDir);
    for (const QString& picture : {QStringLiteral("Logo"), QStringLiteral("Splash")}) {
        const QString name = FIniFile->ReadString(QStringLiteral("Bitmap"), picture, QString());
        if (!name.isEmpty())
            write(basic, picture, AddBackslash(Instu.InstallDir) + name);
    }
    write(basic, QStringLiteral("VolumeIndicatorEnabled"), Instu.VolumeIndicatorOn ? QStringLiteral("1") : QStringLiteral("0"));
    if (Instu.FoundPort != 0)
        write(basic, QStringLiteral("port"), QString::number(Instu.FoundPort));
    write(basic, QStringLiteral("Title"), Instu.ProgramName);
    write(basic, QStringLiteral("Version"), Instu.ProgramVersion);
    write(basic, QStringLiteral("Company"), Instu.CompanyName);
    write(basic, QStringLiteral("Copyright"), Instu.CopyRightLine);
    write(basic, QStringLiteral("StartUp"), Instu.AddToStartUp ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMainForm::FormClose()
{
    FIniFile.reset();
}

} // namespace setup
