#pragma once

#include "platform/audio/pcmformat.h"
#include "platform/core/result.h"

#include <QString>

#include <cstdint>

struct _snd_pcm;

namespace plat {

// Opens PcmDeviceName() non-blocking for playback or capture in exactly format, step by
// step; on failure nothing stays open and the error holds the wave input's result code
// for the failed step and a text that says which step failed and why.
Expected<_snd_pcm*> OpenAlsaPcm(bool capture, const PcmWaveFormat& format);

// The wave input's result code for an ALSA error: no device 2, busy 4, no memory 7,
// anything else 1; a refused format is reported by OpenAlsaPcm as 32.
uint16_t WaveResultForAlsaError(int error);

} // namespace plat
