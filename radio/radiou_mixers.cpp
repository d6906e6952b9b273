// The sound card's mixers: the master, radio and wave groups on their lines, the radio's
// recording source, and the dialog that chooses the lines.
#include "radio/radiou.h"

#include "radio/mixermap.h"
#include "radio/mixerpanel.h"
#include "ui_radiou.h"

namespace radio {

void TMainForm::setUpMixers()
{
    Ui::TMainForm& f = *ui;
    mMixerPanel = std::make_unique<MixerPanel>(
        MixerGroup{MasterVolumeMixer, f.MasterVolumeKnob, f.MasterVolumeMute, {f.Label6, f.Label7, f.Label8}},
        MixerGroup{RadioOutVolumeMixer, f.RadioVolumeKnob, f.RadioVolumeMute, {f.Label3, f.Label19, f.Label20}},
        MixerGroup{WaveOutVolumeMixer, f.WaveOutVolumeKnob, f.WaveOutVolumeMute, {f.Label21, f.Label22, f.Label23}},
        RadioInVolumeMixer);
    f.MasterVolumeKnob->OnPositionChange = [this](QObject*) { MasterVolumeKnobPositionChange(); };
    f.RadioVolumeKnob->OnPositionChange = [this](QObject*) { RadioVolumeKnobPositionChange(); };
    f.WaveOutVolumeKnob->OnPositionChange = [this](QObject*) { WaveOutVolumeKnobPositionChange(); };
    // Toggled, not clicked: a box set by a line's notice writes back too, as the class
    // library's check boxes click on every change of state.
    connect(f.MasterVolumeMute, &QCheckBox::toggled, this, [this] { MasterVolumeMuteClick(); });
    connect(f.RadioVolumeMute, &QCheckBox::toggled, this, [this] { RadioVolumeMuteClick(); });
    connect(f.WaveOutVolumeMute, &QCheckBox::toggled, this, [this] { WaveOutVolumeMuteClick(); });
    MasterVolumeMixer->OnVolumeChange = [this](int32_t v) { MasterVolumeMixerVolumeChange(v); };
    RadioOutVolumeMixer->OnVolumeChange = [this](int32_t v) { RadioOutVolumeMixerVolumeChange(v); };
    WaveOutVolumeMixer->OnVolumeChange = [this](int32_t v) { WaveOutVolumeMixerVolumeChange(v); };
    MasterVolumeMixer->OnMuteChange = [this](bool b) { MasterVolumeMixerMuteChange(b); };
    RadioOutVolumeMixer->OnMuteChange = [this](bool b) { RadioOutVolumeMixerMuteChange(b); };
    WaveOutVolumeMixer->OnMuteChange = [this](bool b) { WaveOutVolumeMixerMuteChange(b); };
    connect(f.VolumeControllersSetting1, &QAction::triggered, this, [this] { VolumeControllersSetting1Click(); });
}

// The line numbers are those of the lines bound, also of a line found by its type (a card
// that calls its wave line "PCM"), so that the dialog shows them and its OK keeps them.
void TMainForm::OpenMixer()
{
    if (mMixerPanel->Open(MixerPanel::Radio)) {
        // The radio is audible after every opening.
        RadioOutVolumeMixer->SetMute(false);
        Radiou.RadioOutLine = RadioOutVolumeMixer->BoundLineNo();
    }
    mMixerPanel->Open(MixerPanel::Master);
    if (mMixerPanel->Open(MixerPanel::Wave))
        Radiou.WaveOutLine = WaveOutVolumeMixer->BoundLineNo();
    // A radio recording line that does not open leaves the recording source as it was.
    if (RadioInVolumeMixer->Open()) {
        Radiou.RadioInLine = RadioInVolumeMixer->BoundLineNo();
        const int16_t source = Radiou.RadioInLine;
        MixerIn->SetMixerSelect(source >= 1 && source <= 16 ? int16_t(1u << (source - 1)) : int16_t(0));
    }
    if (MixerIn->MixerSelect() == 0)
        MixerIn->SetMixerSelect(1);
    // Binding the wave-input destination applies the recording source and the on/off
    // switch; nothing more is wanted of it.
    if (MixerIn->Open())
        MixerIn->Close();
}

void TMainForm::CloseMixer()
{
    mMixerPanel->Close(MixerPanel::Master);
    mMixerPanel->Close(MixerPanel::Wave);
    RadioInVolumeMixer->Close();
    mMixerPanel->Close(MixerPanel::Radio);
}

void TMainForm::MasterVolumeKnobPositionChange()
{
    mMixerPanel->KnobToLine(MixerPanel::Master);
}

void TMainForm::RadioVolumeKnobPositionChange()
{
    mMixerPanel->KnobToLine(MixerPanel::Radio);
}

void TMainForm::WaveOutVolumeKnobPositionChange()
{
    mMixerPanel->KnobToLine(MixerPanel::Wave);
}

void TMainForm::MasterVolumeMuteClick()
{
    mMixerPanel->BoxToLine(MixerPanel::Master);
}

void TMainForm::RadioVolumeMuteClick()
{
    mMixerPanel->BoxToLine(MixerPanel::Radio);
}

void TMainForm::WaveOutVolumeMuteClick()
{
    mMixerPanel->BoxToLine(MixerPanel::Wave);
}

// The line handlers read the line again rather than take the notice's value: a burst of
// changes ends on the line's latest state.
void TMainForm::MasterVolumeMixerVolumeChange(int32_t)
{
    mMixerPanel->LineVolumeToKnob(MixerPanel::Master);
}

void TMainForm::RadioOutVolumeMixerVolumeChange(int32_t)
{
    // The mute ramp's half volume is no setting of the user's.
    if (!Radiou.MixerEventsMuted)
        mMixerPanel->LineVolumeToKnob(MixerPanel::Radio);
}

void TMainForm::WaveOutVolumeMixerVolumeChange(int32_t)
{
    mMixerPanel->LineVolumeToKnob(MixerPanel::Wave);
}

void TMainForm::MasterVolumeMixerMuteChange(bool)
{
    mMixerPanel->LineMuteToBox(MixerPanel::Master);
}

void TMainForm::RadioOutVolumeMixerMuteChange(bool)
{
    if (!Radiou.MixerEventsMuted)
        mMixerPanel->LineMuteToBox(MixerPanel::Radio);
}

void TMainForm::WaveOutVolumeMixerMuteChange(bool)
{
    mMixerPanel->LineMuteToBox(MixerPanel::Wave);
}

void TMainForm::VolumeControllersSetting1Click()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { VolumeControllersSetting1Click(); }))
        return;
    TMixerMapFm dialog({Radiou.RadioOutLine, Radiou.RadioInLine, Radiou.WaveOutLine});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MixerLines& lines = dialog.Lines();
    Radiou.RadioOutLine = lines.RadioOut;
    Radiou.RadioInLine = lines.RadioIn;
    Radiou.WaveOutLine = lines.WaveOut;
    CloseMixer();
    RadioInVolumeMixer->SetControlNo(Radiou.RadioInLine);
    RadioOutVolumeMixer->SetControlNo(Radiou.RadioOutLine);
    WaveOutVolumeMixer->SetControlNo(Radiou.WaveOutLine);
    OpenMixer();
}

} // namespace radio
