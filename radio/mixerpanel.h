#pragma once

#include "radio/deferral.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class TMixer;
class TRotary;

namespace radio {

struct TRadiouState;

// One volume group of the main window: a knob and a mute box on a line of the sound
// card's mixer, under a title with "Min" and "Max" labels.
struct MixerGroup
{
    TMixer* Mixer = nullptr;
    TRotary* Knob = nullptr;
    QCheckBox* Mute = nullptr;
    std::array<QLabel*, 3> Labels{}; // the title, "Min", "Max"
};

// The radio's recording side of the sound card: its recording line, whose level the radio
// knob sets too, and the wave input's destination, whose recording source it chooses.
struct RecordingLines
{
    TMixer* RadioIn = nullptr;
    TMixer* Source = nullptr;
};

// The main window's master, radio and wave groups, the radio's recording lines, and the
// menu item that chooses the lines. Knobs and boxes set their lines; a change of a line,
// by any program, moves its knob and box, whose own handlers then write the same value
// back once and the exchange ends. The radio knob sets the radio's recording level
// together with its listening volume.
class MixerPanel : public QObject
{
    Q_OBJECT
public:
    // radiou: the window's shared record, whose line numbers the panel reads and writes
    // and whose mute ramp silences the radio line's notices; deferDuringScan: the window's
    // deferral of a command while a scan runs.
    MixerPanel(TRadiouState& radiou, const MixerGroup& master, const MixerGroup& radio, const MixerGroup& wave,
               const RecordingLines& recording, QAction* linesSetting, DeferDuringScanFn deferDuringScan,
               QObject* parent = nullptr);
    ~MixerPanel() override;

    // Opens every line; the lines' first notices set the knobs and the boxes before this
    // returns. The radio is audible after every opening.
    void OpenMixer();
    void CloseMixer();

    void MasterVolumeKnobPositionChange();
    void RadioVolumeKnobPositionChange();
    void WaveOutVolumeKnobPositionChange();
    void MasterVolumeMuteClick();
    void RadioVolumeMuteClick();
    void WaveOutVolumeMuteClick();
    void MasterVolumeMixerVolumeChange(int32_t Value);
    void RadioOutVolumeMixerVolumeChange(int32_t Value);
    void WaveOutVolumeMixerVolumeChange(int32_t Value);
    void MasterVolumeMixerMuteChange(bool Value);
    void RadioOutVolumeMixerMuteChange(bool Value);
    void WaveOutVolumeMixerMuteChange(bool Value);
    void VolumeControllersSetting1Click();

private:
    enum Group { Master, Radio, Wave };

    void connectControls(QAction* linesSetting);
    // A line that opens enables its group; one that does not dims it (teal labels and
    // knob face, knob and box disabled), and the teal stays after a later opening
    // succeeds.
    bool open(Group group);
    void knobToLine(Group group);
    void boxToLine(Group group);
    void lineVolumeToKnob(Group group);
    void lineMuteToBox(Group group);
    void setEnabled(const MixerGroup& group, bool enabled);

    TRadiouState& Radiou;
    std::array<MixerGroup, 3> mGroups;
    RecordingLines mRecording;
    DeferDuringScanFn mDeferDuringScan;
};

} // namespace radio
