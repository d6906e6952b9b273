/*
 * Ties each group's knob and mute box to its mixer line, in both directions. The ToLine methods
 * push a control's state to the line; the Line methods read the mixer afresh and set the control.
 * All work through pointers in mGroups, which are never freed here and must outlive the panel.
 */
#include "radio/mixerpanel.h"

#include "controls/rotary.h"
#include "devices/mixer.h"
#include "platform/vcl/fontcolor.h"

#include <QCheckBox>
#include <QLabel>

namespace radio {

// The order in mGroups must match the Group enum, since every method indexes by it.
MixerPanel::MixerPanel(const MixerGroup& master, const MixerGroup& radio, const MixerGroup& wave,
                       TMixer* radioRecording)
    : mGroups{master, radio, wave}, mRadioRecording(radioRecording)
{
    for (const MixerGroup& group : mGroups) {
        plat::SetFontColor(group.Labels[0], plat::clBlue);
        plat::SetFontColor(group.Labels[1], plat::clPurple);
        plat::SetFontColor(group.Labels[2], plat::clPurple);
        plat::SetFontColor(group.Mute, plat::clPurple, plat::DisabledText::Greyed);
    }
}

bool MixerPanel::Open(Group group)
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

void MixerPanel::Close(Group group)
{
    // Knob and box stay enabled and keep their colours; only Open changes them.
    mGroups[group].Mixer->Close();
}

void MixerPanel::KnobToLine(Group group)
{
    const MixerGroup& g = mGroups[group];
    const int32_t position = g.Knob->Position();
    g.Mixer->SetVolume(position);
    // Volume alone is mirrored: BoxToLine leaves the recording line's mute untouched, and
    // LineVolumeToKnob never reads its level back.
    if (group == Radio)
        mRadioRecording->SetVolume(position);
}

void MixerPanel::BoxToLine(Group group)
{
    const MixerGroup& g = mGroups[group];
    g.Mixer->SetMute(g.Mute->isChecked());
}

void MixerPanel::LineVolumeToKnob(Group group)
{
    const MixerGroup& g = mGroups[group];
    g.Knob->SetPosition(g.Mixer->GetVolume());
}

void MixerPanel::LineMuteToBox(Group group)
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
