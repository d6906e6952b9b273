// The recorder's part in start-up and shut-down. These keep the start and the close
// whole: the working wave file exists while the program runs, the panel choice is
// written back, and the free space is shown. The recorder, the player, the save question
// and the wave-file menu come with the recorder's own work, which replaces this file.
#include "radio/radiou.h"

#include "platform/core/format.h"
#include "platform/dos/drives.h"
#include "ui_radiou.h"

#include <QStorageInfo>

namespace radio {

namespace {
const QString kWorkingFile = QStringLiteral("c:\\tolmar.~av");
}

void TMainForm::NewWave()
{
    Wave1->CreateWaveFile(kWorkingFile);
}

bool TMainForm::QueryWaveDataChanged()
{
    // Nothing can have been recorded yet, so there is nothing to ask about.
    return true;
}

void TMainForm::WaveRecorderShow()
{
    ui->FreeResource->hide();
    ui->WaveRecorder->show();
    writeIni(QStringLiteral("Basic"), QStringLiteral("Cassette"), QStringLiteral("1"));
}

void TMainForm::FreeResourceShow()
{
    ui->WaveRecorder->hide();
    ui->FreeResource->show();
    writeIni(QStringLiteral("Basic"), QStringLiteral("Cassette"), QStringLiteral("0"));
}

int16_t TMainForm::GetSystemDrive()
{
    const QString windows = plat::WindowsDirectory();
    return windows.isEmpty() ? int16_t(0) : int16_t(windows.at(0).toUpper().unicode() - 'A' + 1);
}

void TMainForm::ShowFreeSpace()
{
    const QStorageInfo storage(plat::DriveRoot(QChar('A' + Radiou.SystemDrive - 1)));
    const qint64 kilobytes = storage.isValid() ? storage.bytesAvailable() / 1000 : 0;
    ui->FreeGauge->setMaximum(int(std::min<qint64>(kilobytes, INT32_MAX)));
    ui->FreeGauge->setValue(ui->FreeGauge->maximum());
    ui->FreeDisk->setText(plat::Format(QStringLiteral("%d KB free"), {kilobytes}));
}

} // namespace radio
