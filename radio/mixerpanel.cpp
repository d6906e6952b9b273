#include "radio/mixerpanel.h"

#include "controls/rotary.h"
#include "devices/mixer.h"
#include "platform/vcl/fontcolor.h"
#include "radio/mixermap.h"
#include "radio/radiou.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

namespace radio {

MixerPanel::MixerPanel(TRadiouState& radiou, const MixerGroup& master, const MixerGroup& radio,
                       const MixerGroup& wave, const RecordingLines& recording, QAction* linesSetting,
                       DeferDuringScanFn deferDuringScan, QObject* parent)
    : QObject(parent)
    , Radiou(radiou)
    , mGroups{master, radio, wave}
    , mRecording(recording)
    , mDeferDuringScan(std::move(deferDuringScan))
{
    for (const MixerGroup& group : mGroups) {
        plat::SetFontColor(group.Labels[0], plat::clBlue);
        plat::SetFontColor(group.Labels[1], plat::clPurple);
        plat::SetFontColor(group.Labels[2], plat::clPurple);
        plat::SetFontColor(group.Mute, plat::clPurple, plat::DisabledText::Greyed);
    }
    connectControls(linesSetting);
}

MixerPanel::~MixerPanel()
{
    // The lines outlive the panel in the window's teardown; their notices end here.
    for (const MixerGroup& group : mGroups) {
        group.Mixer->OnVolumeChange = nullptr;
        group.Mixer->OnMuteChange = nullptr;
    }
}

void MixerPanel::connectControls(QAction* linesSetting)
{
    MixerGroup& master = mGroups[Master];
    MixerGroup& radio = mGroups[Radio];
    MixerGroup& wave = mGroups[Wave];
    master.Knob->OnPositionChange = [this](QObject*) { MasterVolumeKnobPositionChange(); };
    radio.Knob->OnPositionChange = [this](QObject*) { RadioVolumeKnobPositionChange(); };
    wave.Knob->OnPositionChange = [this](QObject*) { WaveOutVolumeKnobPositionChange(); };
    // Toggled, not clicked: a box set by a line's notice writes back too, as the class
    // library's check boxes click on every change of state.
    connect(master.Mute, &QCheckBox::toggled, this, [this] { MasterVolumeMuteClick(); });
    connect(radio.Mute, &QCheckBox::toggled, this, [this] { RadioVolumeMuteClick(); });
    connect(wave.Mute, &QCheckBox::toggled, this, [this] { WaveOutVolumeMuteClick(); });
    master.Mixer->OnVolumeChange = [this](int32_t v) { MasterVolumeMixerVolumeChange(v); };
    radio.Mixer->OnVolumeChange = [this](int32_t v) { RadioOutVolumeMixerVolumeChange(v); };
    wave.Mixer->OnVolumeChange = [this](int32_t v) { WaveOutVolumeMixerVolumeChange(v); };
    master.Mixer->OnMuteChange = [this](bool b) { MasterVolumeMixerMuteChange(b); };
    radio.Mixer->OnMuteChange = [this](bool b) { RadioOutVolumeMixerMuteChange(b); };
    wave.Mixer->OnMuteChange = [this](bool b) { WaveOutVolumeMixerMuteChange(b); };
    connect(linesSetting, &QAction::triggered, this, [this] { VolumeControllersSetting1Click(); });
}

// The line numbers are those of the lines bound, also of a line found by its type (a card
// that calls its wave line "PCM"), so that the dialog shows them and its OK keeps them.
void MixerPanel::OpenMixer()
{
    TMixer* radioOut = mGroups[Radio].Mixer;
    if (open(Radio)) {
        radioOut->SetMute(false);
        Radiou.RadioOutLine = radioOut->BoundLineNo();
    }
    open(Master);
    if (open(Wave))
        Radiou.WaveOutLine = mGroups[Wave].Mixer->BoundLineNo();
    // A radio recording line that does not open leaves the recording source as it was.
    TMixer* source = mRecording.Source;
    if (mRecording.RadioIn->Open()) {
        Radiou.RadioInLine = mRecording.RadioIn->BoundLineNo();
        const int16_t line = Radiou.RadioInLine;
        source->SetMixerSelect(line >= 1 && line <= 16 ? int16_t(1u << (line - 1)) : int16_t(0));
    }
    if (source->MixerSelect() == 0)
        source->SetMixerSelect(1);
    // Binding the wave-input destination applies the recording source and the on/off
    // switch; nothing more is wanted of it.
    if (source->Open())
        source->Close();
}

void MixerPanel::CloseMixer()
{
    mGroups[Master].Mixer->Close();
    mGroups[Wave].Mixer->Close();
    mRecording.RadioIn->Close();
    mGroups[Radio].Mixer->Close();
}

void MixerPanel::MasterVolumeKnobPositionChange()
{
    knobToLine(Master);
}

void MixerPanel::RadioVolumeKnobPositionChange()
{
    knobToLine(Radio);
}

void MixerPanel::WaveOutVolumeKnobPositionChange()
{
    knobToLine(Wave);
}

void MixerPanel::MasterVolumeMuteClick()
{
    boxToLine(Master);
}

void MixerPanel::RadioVolumeMuteClick()
{
    boxToLine(Radio);
}

void MixerPanel::WaveOutVolumeMuteClick()
{
    boxToLine(Wave);
}

// The line handlers read the line again rather than take the notice's value: a burst of
// changes ends on the line's latest state.
void MixerPanel::MasterVolumeMixerVolumeChange(int32_t)
{
    lineVolumeToKnob(Master);
}

void MixerPanel::RadioOutVolumeMixerVolumeChange(int32_t)
{
    // The mute ramp's half volume is no setting of the user's.
    if (!Radiou.MixerEventsMuted)
        lineVolumeToKnob(Radio);
}

void MixerPanel::WaveOutVolumeMixerVolumeChange(int32_t)
{
    lineVolumeToKnob(Wave);
}

void MixerPanel::MasterVolumeMixerMuteChange(bool)
{
    lineMuteToBox(Master);
}

void MixerPanel::RadioOutVolumeMixerMuteChange(bool)
{
    if (!Radiou.MixerEventsMuted)
        lineMuteToBox(Radio);
}

void MixerPanel::WaveOutVolumeMixerMuteChange(bool)
{
    lineMuteToBox(Wave);
}

void MixerPanel::VolumeControllersSetting1Click()
{
    if (mDeferDuringScan(Deferred::OpenWindow, nullptr, [this] { VolumeControllersSetting1Click(); }))
        return;
    TMixerMapFm dialog({Radiou.RadioOutLine, Radiou.RadioInLine, Radiou.WaveOutLine});
    if (dialog.exec() != QDialog::Accepted)
        return;
    const MixerLines& lines = dialog.Lines();
    Radiou.RadioOutLine = lines.RadioOut;
    Radiou.RadioInLine = lines.RadioIn;
    Radiou.WaveOutLine = lines.WaveOut;
    CloseMixer();
    mRecording.RadioIn->SetControlNo(Radiou.RadioInLine);
    mGroups[Radio].Mixer->SetControlNo(Radiou.RadioOutLine);
    mGroups[Wave].Mixer->SetControlNo(Radiou.WaveOutLine);
    OpenMixer();
}

bool MixerPanel::open(Group group)
{
    const MixerGroup& g = mGroups[group];
    if (g.Mixer->Open()) {
        setEnabled(g, true);
        return true;
    }
    for (QLabel* label : g.Labels)
        plat::SetFontColor(label, plat::clTeal);
    g.Knob->SetFaceColor(plat::clTeal);
    setEnabled(g, false);
    return false;
}

void MixerPanel::knobToLine(Group group)
{
    const MixerGroup& g = mGroups[group];
    const int32_t position = g.Knob->Position();
    g.Mixer->SetVolume(position);
    if (group == Radio)
        mRecording.RadioIn->SetVolume(position);
}

void MixerPanel::boxToLine(Group group)
{
    const MixerGroup& g = mGroups[group];
    g.Mixer->SetMute(g.Mute->isChecked());
}

void MixerPanel::lineVolumeToKnob(Group group)
{
    const MixerGroup& g = mGroups[group];
    g.Knob->SetPosition(g.Mixer->GetVolume());
}

void MixerPanel::lineMuteToBox(Group group)
{
    const MixerGroup& g = mGroups[group];
    g.Mute->setChecked(g.Mixer->GetMute());
}

void MixerPanel::setEnabled(const MixerGroup& group, bool enabled)
{
    group.Knob->setEnabled(enabled);
    group.Mute->setEnabled(enabled);
}

} // namespace radio
