#pragma once

#include "platform/audio/pcmformat.h"
#include "platform/core/result.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace plat {

// The most sample data a WAV file can hold: its RIFF size field (32 bits) counts the
// 36 bytes of the header after it, the data and a pad byte after odd-sized data.
constexpr int64_t kWavDataLimitBytes = int64_t(UINT32_MAX) - 36 - 1;

// Where WAV bytes are read from: a file or, for the fuzzer, memory.
class WavSource
{
public:
    virtual ~WavSource() = default;
    virtual int64_t Size() const = 0;
    // Reads up to count bytes at offset; the number read, or -1.
    virtual int64_t ReadAt(int64_t offset, void* buffer, int64_t count) = 0;
};

// Receives the sample data of a WAV file in pieces; false stops the reading.
using WavDataSink = std::function<bool(const uint8_t* data, size_t size)>;

// Reads a whole PCM WAV file (1 or 2 channels, 8 or 16 bits, 1..192000 samples a second,
// block alignment and byte rate matching), checking its chunks before anything is
// trusted. Hands the sample data, exactly as stored, to sink. A refused file gives
// kBadContent and the reason.
Result ReadWav(WavSource& source, PcmWaveFormat& format, const WavDataSink& sink);
// The same for a file (a symbolic link is followed); anything but a regular file is refused
// without waiting on it.
Result ReadWavFile(const QString& hostPath, PcmWaveFormat& format, const WavDataSink& sink);

// Writes a PCM WAV file of format holding size bytes of fd from offset. The file is
// replaced atomically: a new file in the same folder, flushed to disk, renamed over the
// old one, which stays whole when any step fails. A symbolic link is saved through into
// the file it points at; a new file gets 0666 less the umask, an old one keeps its mode.
// More than kWavDataLimitBytes is refused.
Result WriteWavFile(const QString& hostPath, const PcmWaveFormat& format, int fd, int64_t offset, int64_t size);

} // namespace plat
