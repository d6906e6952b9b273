#pragma once

#include <array>

class QCheckBox;
class QLabel;
class TMixer;
class TRotary;

namespace radio {

// One volume group of the main window: a knob and a mute box on a line of the sound
// card's mixer, under a title with "Min" and "Max" labels.
struct MixerGroup
{
    TMixer* Mixer = nullptr;
    TRotary* Knob = nullptr;
    QCheckBox* Mute = nullptr;
    std::array<QLabel*, 3> Labels{}; // the title, "Min", "Max"
};

// The main window's master, radio and wave groups. Knobs and boxes set their lines; a
// change of a line, by any program, moves its knob and box, whose own handlers then write
// the same value back once and the exchange ends. The radio knob sets the radio's
// recording level together with its listening volume.
class MixerPanel
{
public:
    enum Group { Master, Radio, Wave };

    MixerPanel(const MixerGroup& master, const MixerGroup& radio, const MixerGroup& wave, TMixer* radioRecording);

    // Opens the group's line; the line's first notices set the knob and the box before
    // this returns. A line that opens enables the group; one that does not dims it (teal
    // labels and knob face, knob and box disabled), and the teal stays after a later
    // opening succeeds.
    bool Open(Group group);
    void Close(Group group);

    void KnobToLine(Group group);
    void BoxToLine(Group group);
    void LineVolumeToKnob(Group group);
    void LineMuteToBox(Group group);

private:
    void setEnabled(const MixerGroup& group, bool enabled);

    std::array<MixerGroup, 3> mGroups;
    TMixer* mRadioRecording;
};

} // namespace radio
