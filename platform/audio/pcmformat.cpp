/*
 * Builds PCM formats, and checks a given one by rebuilding it from its channels, rate and bits and
 * comparing the derived fields.
 */
#include "platform/audio/pcmformat.h"

namespace plat {

namespace {
constexpr uint32_t kMaxRate = 192000;
}

PcmWaveFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits)
{
    PcmWaveFormat format;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // Stereo at 44100 Hz and 16 bits gives 2 * 16 / 8 = 4 bytes a frame and 44100 * 4 = 176400
    // bytes a second.
    format.nBlockAlign = uint16_t(channels * bits / 8);
    format.nAvgBytesPerSec = uint32_t(uint64_t(rate) * format.nBlockAlign);
    return format;
}

bool IsSupportedPcm(const PcmWaveFormat& format)
{
    if (format.wFormatTag != 1 || (format.nChannels != 1 && format.nChannels != 2)
        || (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        || format.nSamplesPerSec == 0 || format.nSamplesPerSec > kMaxRate)
        return false;
    const PcmWaveFormat expected = MakePcmFormat(format.nChannels, format.nSamplesPerSec, format.wBitsPerSample);
    return format.nBlockAlign == expected.nBlockAlign && format.nAvgBytesPerSec == expected.nAvgBytesPerSec;
}

} // namespace plat
