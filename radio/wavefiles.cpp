#include "radio/wavefiles.h"

#include "platform/vcl/cursor.h"
#include "platform/core/format.h"
#include "platform/core/hostfile.h"
#include "platform/vcl/messages.h"
#include "platform/dos/drives.h"
#include "platform/vcl/mediaplayer.h"
#include "radio/radiou.h"
#include "radio/settingsfile.h"
#include "radio/recorder.h"
#include "radio/strings.h"
#include "radio/wavedlg.h"
#include "ui_radiou.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace radio {

namespace {

// The wave device keeps the open sound and the running recording here, on the drive the
// free-space figures count.
const QString kSpoolFolder = QStringLiteral("C:\\WINDOWS\\TEMP");
const QString kWaveFilter = QStringLiteral("Wave File (*.wav)|*.wav");
constexpr int kSaveQuestion = 1800;

// A path as the file system resolves it, links followed, so that two names of one file
// compare equal; a file that does not exist yet counts by its folder.
QString resolvedPath(const QString& hostPath)
{
    const QFileInfo file(hostPath);
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : folder + QLatin1Char('/') + file.fileName();
}

void showError(const QString& text)
{
    plat::MessageDlg(text, plat::TMsgDlgType::mtError, plat::mbOK);
}

void prepareSpoolFolder(TMediaPlayer* player)
{
    const QString folder = plat::ToHostPath(kSpoolFolder);
    if (folder.isEmpty())
        return;
    // Only inside a Windows directory that stands: the drive layer makes that one, or
    // tells why it could not. Without it, the system's temporary folder serves.
    if (plat::MakePrivateFolder(folder, plat::ExistingFolder::Keep))
        player->SetSpoolFolder(folder);
}

} // namespace

WaveFiles::WaveFiles(QObject* parent, TRadiouState& radiou, Wiring wiring)
    : QObject(parent), Radiou(radiou), mWiring(std::move(wiring))
{
    Ui::TMainForm& ui = mWiring.ui;
    for (plat::TFileDialog* dialog : {&OpenDialog1, &SaveDialog1}) {
        dialog->Filter = kWaveFilter;
        dialog->DefaultExt = QStringLiteral("wav");
        dialog->FileName = QStringLiteral("*.wav");
    }
    ui.FreeGauge->setTextVisible(false);
    ui.FreeGauge->setMinimum(0);
    ui.FreeGauge->setStyleSheet(QStringLiteral("QProgressBar { background: black; border: 1px solid gray; }"
                                               "QProgressBar::chunk { background: aqua; }"));
    prepareSpoolFolder(ui.MediaPlayer1);
    connect(ui.New1, &QAction::triggered, this, [this] { New1Click(); });
    connect(ui.Open1, &QAction::triggered, this, [this] { Open1Click(); });
    connect(ui.Save1, &QAction::triggered, this, [this] { Save1Click(); });
    connect(ui.SaveAs1, &QAction::triggered, this, [this] { SaveAs1Click(); });
    connect(ui.RecorderSetting1, &QAction::triggered, this, [this] { RecorderSetting1Click(); });
}

void WaveFiles::closePlayer()
{
    mWiring.recorder.EndRunning();
    mWiring.ui.MediaPlayer1->Close();
    mWiring.recorder.EnableButtons();
}

void WaveFiles::pressStop()
{
    try {
        mWiring.ui.MediaPlayer1->Click(btStop);
    } catch (const std::exception&) {
        // Ending what runs is all that is wanted; the question comes all the same.
    }
}

void WaveFiles::NewWave()
{
    Ui::TMainForm& ui = mWiring.ui;
    TMediaPlayer* player = ui.MediaPlayer1;
    closePlayer();
    QFile::remove(plat::ToHostPath(kWorkingFile));
    // A file that cannot be made shows as a player that does not open.
    mWiring.wave.CreateWaveFile(kWorkingFile);
    player->SetFileName(kWorkingFile);
    int32_t length = 0;
    try {
        player->Open();
        length = player->Length();
    } catch (const EMCIDeviceError&) {
        // No message: the recorder's buttons do nothing while no file is loaded.
        player->Close();
    }
    mWiring.recorder.EnableButtons();
    ui.MediaTrack->SetMaximum(length);
    mWiring.recorder.ShowTotalMedia();
    mWiring.recorder.ShowCurrentMedia();
    ShowFreeSpace();
    mWiring.recorder.WaveRecorder_Open();
}

void WaveFiles::New1Click()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { New1Click(); }))
        return;
    if (QueryWaveDataChanged())
        NewWave();
}

bool WaveFiles::QueryWaveDataChanged()
{
    pressStop();
    if (!Radiou.DataChanged)
        return true;
    switch (plat::MessageDlg(LoadStr(kSaveQuestion), plat::TMsgDlgType::mtConfirmation,
                             plat::mbYes | plat::mbNo | plat::mbCancel)) {
    case plat::mrYes:
        // Only a save that happened lets the caller drop the recording.
        return save();
    case plat::mrNo:
        Radiou.DataChanged = false;
        return true;
    default:
        return false;
    }
}

bool WaveFiles::execute(plat::TFileDialog& dialog)
{
    if (!dialog.Execute())
        return false;
    // Both dialogs go on where the user last was.
    OpenDialog1.InitialDir = SaveDialog1.InitialDir = dialog.InitialDir;
    return true;
}

QString WaveFiles::chosenDosPath(const QString& hostPath)
{
    const QString dosPath = plat::ToDosPath(hostPath);
    if (dosPath.isEmpty()) {
        showError(plat::Format(QStringLiteral("%s lies on no drive of this program."), {hostPath}));
        return {};
    }
    // The working file and the device-test file belong to the recorder: opened as a
    // user's file, the working file would be saved into unasked and deleted at the end.
    // A case variant beside them counts as theirs: their own lookups take it once they
    // are gone.
    const QFileInfo chosen(resolvedPath(hostPath));
    for (const QString& own : {kWorkingFile, kDeviceTestFile}) {
        const QFileInfo ownFile(resolvedPath(plat::ToHostPath(own)));
        if (chosen.path() == ownFile.path() && chosen.fileName().compare(ownFile.fileName(), Qt::CaseInsensitive) == 0) {
            showError(plat::Format(QStringLiteral("%s is a working file of this program; choose another file."),
                                   {dosPath}));
            return {};
        }
    }
    return dosPath;
}

void WaveFiles::Open1Click()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { Open1Click(); }))
        return;
    if (!QueryWaveDataChanged())
        return;
    mWiring.recorder.WaveRecorder_Open();
    const QString dosPath = execute(OpenDialog1) ? chosenDosPath(OpenDialog1.FileName) : QString();
    if (!dosPath.isEmpty()) {
        Ui::TMainForm& ui = mWiring.ui;
        TMediaPlayer* player = ui.MediaPlayer1;
        closePlayer();
        player->SetFileName(dosPath, plat::NameMatch::Exact);
        try {
            player->Open();
        } catch (const EMCIDeviceError& e) {
            showError(e.Message());
            player->Close();
            NewWave();
            return;
        }
        mWiring.recorder.EnableButtons();
        ui.MediaTrack->SetMaximum(player->Length());
        mWiring.recorder.ShowTotalMedia();
        mWiring.recorder.ShowCurrentMedia();
    }
    mWiring.recorder.WaveRecorder_Close();
}

void WaveFiles::Save1Click()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { Save1Click(); }))
        return;
    save();
}

void WaveFiles::SaveAs1Click()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { SaveAs1Click(); }))
        return;
    saveAs();
}

bool WaveFiles::save()
{
    pressStop();
    const TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    // Exactly the working file's name: a user's file is never taken for it.
    if (player->FileName() == kWorkingFile)
        return saveAs();
    return saveTo(player->FileName(), player->FileNameMatch());
}

bool WaveFiles::saveAs()
{
    pressStop();
    if (!execute(SaveDialog1))
        return false;
    const QString dosPath = chosenDosPath(SaveDialog1.FileName);
    return !dosPath.isEmpty() && saveTo(dosPath, plat::NameMatch::Exact);
}

bool WaveFiles::saveTo(const QString& fileName, plat::NameMatch match)
{
    TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    mWiring.window.repaint();
    const QString previous = player->FileName();
    const plat::NameMatch previousMatch = player->FileNameMatch();
    player->SetFileName(fileName, match);
    QString failure;
    {
        plat::HourglassScope hourglass;
        player->SetWait(true);
        try {
            player->Save();
            if (player->Error() != 0)
                failure = player->ErrorMessage();
        } catch (const EMCIDeviceError& e) {
            failure = e.Message();
        }
        player->SetWait(false);
    }
    if (!failure.isEmpty()) {
        // The recording stays unsaved, and under its old name: a later Save does not
        // write unasked where this one failed.
        player->SetFileName(previous, previousMatch);
        showError(failure);
        return false;
    }
    ShowFreeSpace();
    Radiou.DataChanged = false;
    return true;
}

void WaveFiles::RecorderSetting1Click()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { RecorderSetting1Click(); }))
        return;
    // Owned by nobody but this call, as the application's dialogs are.
    const std::unique_ptr<TWaveFormatDlg> dialog = std::make_unique<TWaveFormatDlg>(Radiou);
    TWave* wave = &mWiring.wave;
    dialog->SetDialogFormat(wave->Vchannel(), wave->VSampleRate(), wave->VSampleBits());
    if (dialog->exec() != QDialog::Accepted || !QueryWaveDataChanged())
        return;
    closePlayer();
    int16_t channels = 0;
    int32_t rate = 0;
    int16_t bits = 0;
    dialog->GetDialogFormat(channels, rate, bits);
    wave->SetVchannel(channels);
    wave->SetVSampleRate(rate);
    wave->SetVSampleBits(bits);
    NewWave();
    const QString recorder = QStringLiteral("Recorder");
    mWiring.settings.Write(recorder, QStringLiteral("Channel"), QString::number(channels));
    mWiring.settings.Write(recorder, QStringLiteral("SampleRate"), QString::number(rate));
    mWiring.settings.Write(recorder, QStringLiteral("SampleBits"), QString::number(bits));
}

int16_t WaveFiles::GetSystemDrive()
{
    const QString windows = plat::WindowsDirectory();
    return windows.isEmpty() ? int16_t(0) : int16_t(windows.at(0).toUpper().unicode() - 'A' + 1);
}

void WaveFiles::StartFreeGauge()
{
    const int64_t free = std::max<int64_t>(plat::DiskFree(Radiou.SystemDrive), 0);
    mGaugeUnit = std::max<int64_t>(1000, (free + INT_MAX - 1) / INT_MAX);
    const int units = int(free / mGaugeUnit);
    QProgressBar* gauge = mWiring.ui.FreeGauge;
    // A maximum of 0 would turn the bar into a busy indicator.
    gauge->setMaximum(std::max(units, 1));
    gauge->setValue(units);
}

void WaveFiles::ShowFreeSpace()
{
    Ui::TMainForm& ui = mWiring.ui;
    const int64_t free = plat::DiskFree(Radiou.SystemDrive);
    const int64_t units = free / mGaugeUnit;
    // The gauge's own rule: a value outside its range leaves it as it is.
    if (units >= 0 && units <= ui.FreeGauge->maximum())
        ui.FreeGauge->setValue(int(units));
    ui.FreeDisk->setText(QStringLiteral("Free System Disk: ") + QString::number(free / 1024 / 1024)
                         + QStringLiteral(" MB"));
    // The label sizes itself to its text, as a caption label does, so that five or more
    // digits are not cut; the group box clips it at its edge.
    ui.FreeDisk->resize(ui.FreeDisk->sizeHint().width(), ui.FreeDisk->height());
}

} // namespace radio
