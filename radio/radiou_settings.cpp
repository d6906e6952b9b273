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

// The wave file that tests the wave device is made afresh at every start, so that a file
// left broken by an earlier run cannot make the device test fail.
void createDeviceTestFile(TWave& wave, TMediaPlayer& player)
{
    QFile::remove(plat::ToHostPath(kDeviceTestFile));
    wave.CreateWaveFile(kDeviceTestFile);
    player.SetFileName(kDeviceTestFile);
    try {
        player.Open();
    } catch (const std::exception&) {
        try {
            player.Close();
        } catch (const std::exception&) {
            // Closing a player that never opened; the device test copes with a closed one.
        }
    }
}

// The recording format: only the values the recording dialog offers are kept; any other
// goes back to the file as the default.
void loadRecordingFormat(RadioSettings& settings, TWave& wave)
{
    const QString recorder = QStringLiteral("Recorder");
    int16_t channels = int16_t(settings.ReadValue(recorder, QStringLiteral("Channel")));
    if (channels != 1 && channels != 2) {
        channels = 1;
        settings.Write(recorder, QStringLiteral("Channel"), QStringLiteral("1"));
    }
    wave.SetVchannel(channels);
    int32_t rate = settings.ReadValue(recorder, QStringLiteral("SampleRate"));
    if (rate != 11025 && rate != 22050 && rate != 44100) {
        rate = 11025;
        settings.Write(recorder, QStringLiteral("SampleRate"), QStringLiteral("11025"));
    }
    wave.SetVSampleRate(rate);
    int16_t bits = int16_t(settings.ReadValue(recorder, QStringLiteral("SampleBits")));
    if (bits != 8 && bits != 16) {
        bits = 8;
        settings.Write(recorder, QStringLiteral("SampleBits"), QStringLiteral("8"));
    }
    wave.SetVSampleBits(bits);
}

// The About texts and the options of the menus, with the controls that show them.
void loadOptions(RadioSettings& settings, TRadiouState& radiou, Ui::TMainForm& ui)
{
    const QString basic = QStringLiteral("Basic");
    radiou.TitleText = settings.ReadText(basic, QStringLiteral("Title"));
    radiou.VersionText = settings.ReadText(basic, QStringLiteral("Version"));
    radiou.CopyRightText = settings.ReadText(basic, QStringLiteral("CopyRight"));
    radiou.CompanyText = settings.ReadText(basic, QStringLiteral("Company"));
    radiou.ShowLEDWarningFlag = int16_t(settings.ReadValue(basic, QStringLiteral("ShowLEDWarning")));
    // A flag is on for any number but 0 and goes back to the file as "1" or "0".
    auto flag = [&settings, &basic](const QString& key) {
        const bool on = settings.ReadValue(basic, key) != 0;
        settings.WriteFlag(basic, key, on);
        return on;
    };
    radiou.ShowAliasFlag = flag(QStringLiteral("ShowAlias"));
    ui.ShowStationName->setChecked(radiou.ShowAliasFlag);
    radiou.Page = int16_t(settings.ReadValue(basic, QStringLiteral("PageNO")));
    if (radiou.Page < 1)
        radiou.Page = 1;
    else if (radiou.Page > 20)
        radiou.Page = 20;
    radiou.SleepEnabledFlag = flag(QStringLiteral("SleepEnabled"));
    ui.SleepEnabled->setChecked(radiou.SleepEnabledFlag);
    ui.SleepButton->setEnabled(radiou.SleepEnabledFlag);
    radiou.WakeUpEnabledFlag = flag(QStringLiteral("WakeUpEnabled"));
    ui.WakeUpEnabled->setChecked(radiou.WakeUpEnabledFlag);
    ui.WakeUpButton->setEnabled(radiou.WakeUpEnabledFlag);
    radiou.VolumeIndicatorEnabledFlag = flag(QStringLiteral("VolumeIndicatorEnabled"));
    ui.VolumeIndicator->setChecked(radiou.VolumeIndicatorEnabledFlag);
    radiou.AmpView = flag(QStringLiteral("AmpVolumeIndicator"));
    radiou.TurnOffRadioOnExitFlag = flag(QStringLiteral("TurnOffRadioOnExit"));
    ui.TurnOffRadioOnExit1->setChecked(radiou.TurnOffRadioOnExitFlag);
}

// The clock's format, written back as "1" or "0" like the options.
void loadClockFormat(RadioSettings& settings, TRadiouState& radiou, Ui::TMainForm& ui)
{
    const QString timeZone = QStringLiteral("TimeZone");
    radiou.Format24Flag = settings.ReadValue(timeZone, QStringLiteral("Format24")) != 0;
    settings.WriteFlag(timeZone, QStringLiteral("Format24"), radiou.Format24Flag);
    SetLongTimeFormat(radiou, radiou.Format24Flag);
    ui.N24HourFormat1->setChecked(radiou.Format24Flag);
}

// The adapter's port; a number that names no COM port becomes COM2, where the adapter is
// usually plugged in.
void loadPort(RadioSettings& settings, TRadiouState& radiou, TVarnelRadio& adapter)
{
    const QString basic = QStringLiteral("Basic");
    int16_t port = int16_t(settings.ReadValue(basic, QStringLiteral("Port")));
    if (port < 1 || port > 4) {
        port = 2;
        settings.Write(basic, QStringLiteral("Port"), QStringLiteral("2"));
    }
    radiou.ConfiguredPort = port;
    adapter.SetPort(uint8_t(port));
}

// Presets: a frequency that is no number takes its place in an even spread over the band;
// every one is held inside the band.
void loadPresets(RadioSettings& settings, TRadiouState& radiou)
{
    const QString presets = QStringLiteral("Preset Channel");
    for (int n = 1; n <= kPresets; ++n) {
        const std::optional<double> read = plat::ParseFloat(settings.ReadText(presets, QStringLiteral("Channel%1").arg(n)));
        double f = read ? *read : BandMinFreq + (BandMaxFreq - BandMinFreq) / 200.0 * (n - 1);
        if (f > BandMaxFreq)
            f = BandMaxFreq;
        else if (f < BandMinFreq)
            f = BandMinFreq;
        radiou.PresetFreq[n] = float(f);
        radiou.PresetAlias[n] = settings.ReadText(presets, QStringLiteral("Alias%1").arg(n)).left(kPresetAliasMax);
    }
}

// Where the miniature window stands and whether it stays on top.
void loadSmallFormPlace(RadioSettings& settings, TSmallForm& form)
{
    const QString small = QStringLiteral("SmallForm");
    form.SmallX = int16_t(settings.ReadValue(small, QStringLiteral("X")));
    form.SmallY = int16_t(settings.ReadValue(small, QStringLiteral("Y")));
    form.TopMostFlag = int16_t(settings.ReadValue(small, QStringLiteral("TopMost")));
}

// Mixer lines: the numbers saved at the last close, or the sound card's own section while
// any of them is still unknown. The mixers are the window's components.
void loadMixerLines(RadioSettings& settings, TRadiouState& radiou, TMainForm& form)
{
    const QString basicUpper = QStringLiteral("BASIC");
    radiou.RadioOutLine = int16_t(settings.ReadValue(basicUpper, QStringLiteral("RadioOut")));
    radiou.RadioInLine = int16_t(settings.ReadValue(basicUpper, QStringLiteral("RadioIn")));
    radiou.WaveOutLine = int16_t(settings.ReadValue(basicUpper, QStringLiteral("WaveOut")));
    form.MixerIn->SetOnOffSwitch(int16_t(settings.ReadValue(basicUpper, QStringLiteral("OnOffSwitch"))));
    if (radiou.RadioOutLine != 0 && radiou.RadioInLine != 0 && radiou.WaveOutLine != 0) {
        form.RadioInVolumeMixer->SetControlNo(radiou.RadioInLine);
        form.RadioOutVolumeMixer->SetControlNo(radiou.RadioOutLine);
        form.WaveOutVolumeMixer->SetControlNo(radiou.WaveOutLine);
        return;
    }
    TMixer& master = *form.MasterVolumeMixer;
    QString card = QStringLiteral("M%1P%2").arg(master.ManufacturerID()).arg(master.ProductID());
    if (settings.ReadText(card, QStringLiteral("Name")).isEmpty()) {
        card = master.MixerName();
        if (settings.ReadValue(card, QStringLiteral("MasterOutControl")) == 0)
            return;
    }
    const auto control = [&settings, &card](const char* key) {
        return int16_t(settings.ReadValue(card, QLatin1String(key)));
    };
    master.SetControlNo(control("MasterOutControl"));
    form.RadioOutVolumeMixer->SetControlNo(control("RadioOutControl"));
    form.RadioInVolumeMixer->SetControlNo(control("RadioInControl"));
    form.WaveOutVolumeMixer->SetControlNo(control("WaveOutControl"));
    form.MixerIn->SetControlNo(control("MixerInControl"));
    form.MixerIn->SetOnOffSwitch(control("MixerOnOffSwitch"));
}

} // namespace

void TMainForm::LoadSettings()
{
    createDeviceTestFile(*Wave1, *MediaPlayer2);
    Radiou.NoAdapterText = LoadStr(1);
    RadioIni->SetFileName(QStringLiteral("radio.ini"));
    loadRecordingFormat(*mSettings, *Wave1);
    loadOptions(*mSettings, Radiou, *ui);
    loadClockFormat(*mSettings, Radiou, *ui);
    Clock->GetSleepAlarm();
    Clock->GetWakeUpAlarm();
    loadPort(*mSettings, Radiou, *VarnelRadio);
    loadPresets(*mSettings, Radiou);
    if (mSettings->ReadValue(QStringLiteral("Basic"), QStringLiteral("Cassette")) != 0)
        mRecorder->WaveRecorderShow();
    else
        mRecorder->FreeResourceShow();
    loadSmallFormPlace(*mSettings, *SmallForm);
    loadMixerLines(*mSettings, Radiou, *this);
}

} // namespace radio
