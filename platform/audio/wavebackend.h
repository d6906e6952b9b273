#pragma once

#include "platform/audio/pcmformat.h"
#include "platform/core/result.h"
#include "platform/core/service.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// The sound output and input behind the wave-audio device. Calls and callbacks happen
// in the GUI thread; a backend that plays on a worker thread hands its news over queued.
class WaveBackend
{
public:
    virtual ~WaveBackend() = default;

    // Opens the output in format and starts playing size bytes of the file fd from offset.
    // A failure holds the wave device's result code and why the output could not be opened.
    virtual Result StartPlay(const PcmWaveFormat& format, int fd, int64_t offset, int64_t size) = 0;
    // Bytes of the range that have been heard so far (written less the device's delay).
    virtual int64_t PlayedBytes() = 0;
    // Stops at once and closes the output; PlayedBytes keeps what was heard.
    virtual void StopPlay() = 0;

    // Opens the input in format and starts capturing; a failure as for StartPlay.
    virtual Result StartRecord(const PcmWaveFormat& format) = 0;
    // Stops and closes the input; what was captured is handed to OnCaptured before it returns.
    virtual void StopRecord() = 0;

    // Set by the device.
    std::function<void(const Result& end)> OnPlayEnded; // success: played to the end
    std::function<void(const uint8_t* data, size_t size)> OnCaptured;
    std::function<void(const QString& failure)> OnRecordFailed;
};

// ALSA playback and capture on PcmDeviceName().
std::unique_ptr<WaveBackend> CreateAlsaWaveBackend();

// What a wave-audio device uses when it is given no backend: ALSA, unless a test installed
// another factory (Service).
class WaveBackendFactory
{
public:
    virtual ~WaveBackendFactory() = default;
    virtual std::unique_ptr<WaveBackend> Create() = 0;
};
template <>
WaveBackendFactory& Service<WaveBackendFactory>::Real();
inline std::unique_ptr<WaveBackend> CreateDefaultWaveBackend() { return Service<WaveBackendFactory>::Get().Create(); }

} // namespace plat
