/*
 * Simulates sound output and input by arithmetic on the virtual clock, without touching a device
 * or file. A start notes the tick and schedules an action; positions and captured amounts follow
 * from the ticks elapsed. Playing and recording share the format, start tick and generation, and a
 * scheduled action gives up once the generation has moved on.
 */
#include "platform/audio/fakewavebackend.h"

#include "platform/audio/wavein.h"
#include "platform/core/virtualclock.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
constexpr uint32_t kCapturePieceMs = 100;
}

FakeWaveBackend::FakeWaveBackend(VirtualClock& clock) : mClock(clock) {}

int64_t FakeWaveBackend::elapsedBytes() const
{
    const uint32_t ms = mClock.Ticks() - mStartTick;
    // Rounded down to whole frames, but counted from the start tick, so errors do not add up:
    // 11025 Hz 8-bit stereo gives 2204 bytes at 100 ms and 4410 at 200 ms.
    const int64_t frames = int64_t(ms) * mFormat.nSamplesPerSec / 1000;
    return frames * mFormat.nBlockAlign;
}

Result FakeWaveBackend::StartPlay(const PcmWaveFormat& format, int, int64_t, int64_t size)
{
    if (!playFailure.isEmpty())
        return Error{kWaveInFailed, playFailure};
    mFormat = format;
    mPlaying = true;
    mStartTick = mClock.Ticks();
    mPlaySize = size;
    const uint64_t generation = ++mGeneration;
    // Rounded up, so the end does not come early: 22051 bytes at 22050 per second take 1001 ms.
    // The byte rate must not be 0.
    const int64_t durationMs = (size * 1000 + format.nAvgBytesPerSec - 1) / format.nAvgBytesPerSec;
    mClock.At(mStartTick + uint32_t(durationMs), [this, generation] {
        if (generation != mGeneration || !mPlaying)
            return;
        mPlayedAtStop = mPlaySize;
        mPlaying = false;
        if (OnPlayEnded)
            OnPlayEnded({});
    });
    return {};
}

int64_t FakeWaveBackend::PlayedBytes()
{
    return mPlaying ? std::min(elapsedBytes(), mPlaySize) : mPlayedAtStop;
}

void FakeWaveBackend::StopPlay()
{
    if (mPlaying)
        mPlayedAtStop = std::min(elapsedBytes(), mPlaySize);
    mPlaying = false;
    ++mGeneration;
}

Result FakeWaveBackend::StartRecord(const PcmWaveFormat& format)
{
    if (!recordFailure.isEmpty())
        return Error{kWaveInFailed, recordFailure};
    mFormat = format;
    mRecording = true;
    mStartTick = mClock.Ticks();
    mCaptured = 0;
    ++mGeneration;
    scheduleCapture();
    return {};
}

void FakeWaveBackend::scheduleCapture()
{
    const uint64_t generation = mGeneration;
    mClock.After(kCapturePieceMs, [this, generation] {
        if (generation != mGeneration || !mRecording)
            return;
        deliverCaptured();
        scheduleCapture();
    });
}

void FakeWaveBackend::deliverCaptured()
{
    const int64_t due = elapsedBytes();
    if (due <= mCaptured)
        return;
    std::vector<uint8_t> bytes(size_t(due - mCaptured));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(mCaptured + int64_t(i));
    // Advanced before the callback, so a handler that stops the recording does not get the same
    // bytes again.
    mCaptured = due;
    if (OnCaptured)
        OnCaptured(bytes.data(), bytes.size());
}

void FakeWaveBackend::StopRecord()
{
    // Hands on the unfinished piece: stopping at 250 ms still delivers the last 50.
    if (mRecording)
        deliverCaptured();
    mRecording = false;
    ++mGeneration;
}

void FakeWaveBackend::Vanish()
{
    if (mPlaying) {
        // Moves the generation on, so the end already scheduled cannot report a second time.
        StopPlay();
        if (OnPlayEnded)
            OnPlayEnded(Error{kWaveInNoDevice, QStringLiteral("The sound device has gone.")});
    }
    if (mRecording) {
        // What was captured up to now is kept; the input then fails.
        deliverCaptured();
        if (OnRecordFailed)
            OnRecordFailed(QStringLiteral("The sound device has gone."));
    }
}

} // namespace plat
