#pragma once

#include <cstdint>

namespace plat {

// A PCM format as the wave calls and the WAV "fmt " chunk carry it (16 bytes on disk,
// little-endian, in this order).
struct PcmWaveFormat
{
    uint16_t wFormatTag = 1; // 1 = PCM
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
};

// A consistent PCM format of channels, rate and bits.
PcmWaveFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

// The formats the sound device and the WAV files here handle: PCM, 1 or 2 channels,
// 8 or 16 bits, 1..192000 samples a second, block alignment and byte rate that match.
bool IsSupportedPcm(const PcmWaveFormat& format);

} // namespace plat
