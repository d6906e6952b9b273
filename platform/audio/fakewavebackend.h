#pragma once

#include "platform/audio/wavebackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace plat {

class VirtualClock;

// A sound output and input that keep time on the virtual clock, for timing tests: a play
// ends when the clock has moved on by the sound's duration, and a recording captures the
// clock's elapsed time worth of bytes (a counting pattern) in 100 ms pieces.
class FakeWaveBackend : public WaveBackend
{
public:
    explicit FakeWaveBackend(VirtualClock& clock);

    Result StartPlay(const PcmWaveFormat& format, int fd, int64_t offset, int64_t size) override;
    int64_t PlayedBytes() override;
    void StopPlay() override;
    Result StartRecord(const PcmWaveFormat& format) override;
    void StopRecord() override;

    // While set, starts fail with these texts, as a missing or busy device would.
    QString playFailure;
    QString recordFailure;
    // The device disappears: a running play or recording fails at once.
    void Vanish();

    bool isPlaying() const { return mPlaying; }
    bool isRecording() const { return mRecording; }

private:
    int64_t elapsedBytes() const;
    void deliverCaptured();
    void scheduleCapture();

    VirtualClock& mClock;
    PcmWaveFormat mFormat;
    bool mPlaying = false;
    bool mRecording = false;
    uint32_t mStartTick = 0;
    int64_t mPlaySize = 0;
    int64_t mPlayedAtStop = 0;
    int64_t mCaptured = 0;
    uint64_t mGeneration = 0; // scheduled actions of an earlier start do nothing
};

// For tests: the backends a wave-audio device gets when it is given none, made by a
// function (a fake on the test's clock, say) while this lives.
class ScriptedWaveBackends : public WaveBackendFactory
{
public:
    explicit ScriptedWaveBackends(std::function<std::unique_ptr<WaveBackend>()> make) : mMake(std::move(make)) {}
    std::unique_ptr<WaveBackend> Create() override { return mMake(); }

private:
    std::function<std::unique_ptr<WaveBackend>()> mMake;
    Service<WaveBackendFactory>::Override mInstalled{*this};
};

} // namespace plat
