// Opening the sound card's mixer lines. This covers what tuning needs: the five lines
// bound with their types and names, so that the mute ramp works on the radio's playback
// line, and the line numbers that the close writes back. The knobs, mute boxes and
// their notices, closing, and the line dialog come with the mixer panel's own work,
// which replaces this file.
#include "radio/radiou.h"

namespace radio {

void TMainForm::OpenMixer()
{
    if (RadioOutVolumeMixer->Open()) {
        // The radio is audible after every opening.
        RadioOutVolumeMixer->SetMute(false);
        Radiou.RadioOutLine = RadioOutVolumeMixer->ControlNo();
    }
    MasterVolumeMixer->Open();
    if (WaveOutVolumeMixer->Open())
        Radiou.WaveOutLine = WaveOutVolumeMixer->ControlNo();
    if (RadioInVolumeMixer->Open()) {
        Radiou.RadioInLine = RadioInVolumeMixer->ControlNo();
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

} // namespace radio
