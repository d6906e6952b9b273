#pragma once

#include "platform/audio/pcmformat.h"

#include <QString>

#include <cstdint>

struct _snd_pcm;

namespace plat {

// A failed ALSA step: the wave input's result code for it and a text for people.
struct AlsaFailure
{
    uint16_t code = 0;
    QString text;
};

// Opens PcmDeviceName() non-blocking for playback or capture in exactly format, step by
// step; on failure nothing stays open and failure says which step failed and why.
_snd_pcm* OpenAlsaPcm(bool capture, const PcmWaveFormat& format, AlsaFailure& failure);

// The wave input's result code for an ALSA error: no device 2, busy 4, no memory 7,
// anything else 1; a refused format is reported by OpenAlsaPcm as 32.
uint16_t WaveResultForAlsaError(int error);

} // namespace plat
