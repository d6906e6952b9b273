// radio.ini: reading every setting at start, normalising the options and writing them
// back, the per-sound-card mixer lines and the device-test wave file.
#include "radio/radiou.h"
#include "radio/settingsfile.h"

#include "platform/core/format.h"
#include "platform/dos/drives.h"
#include "radio/clock.h"
#include "radio/formtexts.h"
#include "radio/longtime.h"
#include "radio/presetdialog.h"
#include "radio/recorder.h"
#include "radio/small.h"
#include "radio/strings.h"
#include "radio/wavefiles.h"
#include "ui_radiou.h"

#include <QFile>

namespace radio {

namespace {

constexpr int kPresets = 200;

} // namespace

void TMainForm::LoadSettings()
{
    // The wave file that tests the wave device is made afresh at every start, so that a
    // file left broken by an earlier run cannot make the device test fail.
    QFile::remove(plat::ToHostPath(kDeviceTestFile));
    Wave1->CreateWaveFile(kDeviceTestFile);
    MediaPlayer2->SetFileName(kDeviceTestFile);
    try {
        MediaPlayer2->Open();
    } catch (const std::exception&) {
        try {
            MediaPlayer2->Close();
        } catch (const std::exception&) {
            // Closing a player that never opened; the device test copes with a closed one.
        }
    }

    Radiou.NoAdapterText = LoadStr(1);
    RadioIni->SetFileName(QStringLiteral("radio.ini"));

    // The recording format: only the values the recording dialog offers are kept; any
    // other goes back to the file as the default.
    const QString recorder = QStringLiteral("Recorder");
    int16_t channels = int16_t(mSettings->ReadValue(recorder, QStringLiteral("Channel")));
    if (channels != 1 && channels != 2) {
        channels = 1;
        mSettings->Write(recorder, QStringLiteral("Channel"), QStringLiteral("1"));
    }
    Wave1->SetVchannel(channels);
    int32_t rate = mSettings->ReadValue(recorder, QStringLiteral("SampleRate"));
    if (rate != 11025 && rate != 22050 && rate != 44100) {
        rate = 11025;
        mSettings->Write(recorder, QStringLiteral("SampleRate"), QStringLiteral("11025"));
    }
    Wave1->SetVSampleRate(rate);
    int16_t bits = int16_t(mSettings->ReadValue(recorder, QStringLiteral("SampleBits")));
    if (bits != 8 && bits != 16) {
        bits = 8;
        mSettings->Write(recorder, QStringLiteral("SampleBits"), QStringLiteral("8"));
    }
    Wave1->SetVSampleBits(bits);

    // The About texts and the options of the menus.
    const QString basic = QStringLiteral("Basic");
    Radiou.TitleText = mSettings->ReadText(basic, QStringLiteral("Title"));
    Radiou.VersionText = mSettings->ReadText(basic, QStringLiteral("Version"));
    Radiou.CopyRightText = mSettings->ReadText(basic, QStringLiteral("CopyRight"));
    Radiou.CompanyText = mSettings->ReadText(basic, QStringLiteral("Company"));
    Radiou.ShowLEDWarningFlag = int16_t(mSettings->ReadValue(basic, QStringLiteral("ShowLEDWarning")));
    // A flag is on for any number but 0 and goes back to the file as "1" or "0".
    auto flag = [this, &basic](const QString& key) {
        const bool on = mSettings->ReadValue(basic, key) != 0;
        mSettings->WriteFlag(basic, key, on);
        return on;
    };
    Radiou.ShowAliasFlag = flag(QStringLiteral("ShowAlias"));
    ui->ShowStationName->setChecked(Radiou.ShowAliasFlag);
    Radiou.Page = int16_t(mSettings->ReadValue(basic, QStringLiteral("PageNO")));
    if (Radiou.Page < 1)
        Radiou.Page = 1;
    else if (Radiou.Page > 20)
        Radiou.Page = 20;
    Radiou.SleepEnabledFlag = flag(QStringLiteral("SleepEnabled"));
    ui->SleepEnabled->setChecked(Radiou.SleepEnabledFlag);
    ui->SleepButton->setEnabled(Radiou.SleepEnabledFlag);
    Radiou.WakeUpEnabledFlag = flag(QStringLiteral("WakeUpEnabled"));
    ui->WakeUpEnabled->setChecked(Radiou.WakeUpEnabledFlag);
    ui->WakeUpButton->setEnabled(Radiou.WakeUpEnabledFlag);
    Radiou.VolumeIndicatorEnabledFlag = flag(QStringLiteral("VolumeIndicatorEnabled"));
    ui->VolumeIndicator->setChecked(Radiou.VolumeIndicatorEnabledFlag);
    Radiou.AmpView = flag(QStringLiteral("AmpVolumeIndicator"));
    Radiou.TurnOffRadioOnExitFlag = flag(QStringLiteral("TurnOffRadioOnExit"));
    ui->TurnOffRadioOnExit1->setChecked(Radiou.TurnOffRadioOnExitFlag);

    // The clock's format, written back as "1" or "0" like the options.
    const QString timeZone = QStringLiteral("TimeZone");
    Radiou.Format24Flag = mSettings->ReadValue(timeZone, QStringLiteral("Format24")) != 0;
    mSettings->WriteFlag(timeZone, QStringLiteral("Format24"), Radiou.Format24Flag);
    SetLongTimeFormat(Radiou.Format24Flag);
    ui->N24HourFormat1->setChecked(Radiou.Format24Flag);

    Clock->GetSleepAlarm();
    Clock->GetWakeUpAlarm();

    // The adapter's port; a number that names no COM port becomes COM2, where the
    // adapter is usually plugged in.
    int16_t port = int16_t(mSettings->ReadValue(basic, QStringLiteral("Port")));
    if (port < 1 || port > 4) {
        port = 2;
        mSettings->Write(basic, QStringLiteral("Port"), QStringLiteral("2"));
    }
    Radiou.ConfiguredPort = port;
    VarnelRadio->SetPort(uint8_t(port));

    // Presets: a frequency that is no number takes its place in an even spread over the
    // band; every one is held inside the band.
    const QString presets = QStringLiteral("Preset Channel");
    for (int n = 1; n <= kPresets; ++n) {
        const std::optional<double> read = plat::ParseFloat(mSettings->ReadText(presets, QStringLiteral("Channel%1").arg(n)));
        double f = read ? *read : BandMinFreq + (BandMaxFreq - BandMinFreq) / 200.0 * (n - 1);
        if (f > BandMaxFreq)
            f = BandMaxFreq;
        else if (f < BandMinFreq)
            f = BandMinFreq;
        Radiou.PresetFreq[n] = float(f);
        Radiou.PresetAlias[n] = mSettings->ReadText(presets, QStringLiteral("Alias%1").arg(n)).left(kPresetAliasMax);
    }

    if (mSettings->ReadValue(basic, QStringLiteral("Cassette")) != 0)
        mRecorder->WaveRecorderShow();
    else
        mRecorder->FreeResourceShow();

    const QString small = QStringLiteral("SmallForm");
    SmallForm->SmallX = int16_t(mSettings->ReadValue(small, QStringLiteral("X")));
    SmallForm->SmallY = int16_t(mSettings->ReadValue(small, QStringLiteral("Y")));
    SmallForm->TopMostFlag = int16_t(mSettings->ReadValue(small, QStringLiteral("TopMost")));

    // Mixer lines: the numbers saved at the last close, or the sound card's own section
    // while any of them is still unknown.
    const QString basicUpper = QStringLiteral("BASIC");
    Radiou.RadioOutLine = int16_t(mSettings->ReadValue(basicUpper, QStringLiteral("RadioOut")));
    Radiou.RadioInLine = int16_t(mSettings->ReadValue(basicUpper, QStringLiteral("RadioIn")));
    Radiou.WaveOutLine = int16_t(mSettings->ReadValue(basicUpper, QStringLiteral("WaveOut")));
    MixerIn->SetOnOffSwitch(int16_t(mSettings->ReadValue(basicUpper, QStringLiteral("OnOffSwitch"))));
    if (Radiou.RadioOutLine != 0 && Radiou.RadioInLine != 0 && Radiou.WaveOutLine != 0) {
        RadioInVolumeMixer->SetControlNo(Radiou.RadioInLine);
        RadioOutVolumeMixer->SetControlNo(Radiou.RadioOutLine);
        WaveOutVolumeMixer->SetControlNo(Radiou.WaveOutLine);
        return;
    }
    QString card = QStringLiteral("M%1P%2").arg(MasterVolumeMixer->ManufacturerID()).arg(MasterVolumeMixer->ProductID());
    if (mSettings->ReadText(card, QStringLiteral("Name")).isEmpty()) {
        card = MasterVolumeMixer->MixerName();
        if (mSettings->ReadValue(card, QStringLiteral("MasterOutControl")) == 0)
            return;
    }
    MasterVolumeMixer->SetControlNo(int16_t(mSettings->ReadValue(card, QStringLiteral("MasterOutControl"))));
    RadioOutVolumeMixer->SetControlNo(int16_t(mSettings->ReadValue(card, QStringLiteral("RadioOutControl"))));
    RadioInVolumeMixer->SetControlNo(int16_t(mSettings->ReadValue(card, QStringLiteral("RadioInControl"))));
    WaveOutVolumeMixer->SetControlNo(int16_t(mSettings->ReadValue(card, QStringLiteral("WaveOutControl"))));
    MixerIn->SetControlNo(int16_t(mSettings->ReadValue(card, QStringLiteral("MixerInControl"))));
    MixerIn->SetOnOffSwitch(int16_t(mSettings->ReadValue(card, QStringLiteral("MixerOnOffSwitch"))));
}

} // namespace radio
