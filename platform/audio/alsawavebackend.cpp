#include "platform/audio/alsacapture.h"
#include "platform/audio/alsapcm.h"
#include "platform/audio/wavebackend.h"
#include "platform/audio/wavein.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <alsa/asoundlib.h>
#include <unistd.h>

namespace plat {

namespace {
// The worker sleeps until the device will have room for a chunk, or while the end drains;
// a stop wakes it at once. Few wake-ups keep a playback's CPU share low; between them the
// position heard is carried on by the clock.
constexpr int kShortestSleepMs = 5;
constexpr int kLongestSleepMs = 200;
constexpr size_t kChunkFrames = 8192;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Playback runs on a worker thread, which writes the range to the device and keeps the
// count of bytes heard; its end reaches the GUI thread as a queued call. Capture runs in
// the GUI thread on the PCM's poll descriptors.
class AlsaWaveBackend : public WaveBackend
{
public:
    ~AlsaWaveBackend() override
    {
        StopPlay();
        StopRecord();
    }

    Result StartPlay(const PcmWaveFormat& format, int fd, int64_t offset, int64_t size) override
    {
        StopPlay();
        const Expected<snd_pcm_t*> opened = OpenAlsaPcm(false, format);
        if (!opened)
            return opened.Status();
        mFd = ::dup(fd);
        if (mFd < 0) {
            snd_pcm_close(*opened);
            return Error{kWaveInNoMemory, QStringLiteral("no file descriptor is left")};
        }
        mPcm = *opened;
        mStop = false;
        {
            const std::lock_guard<std::mutex> lock(mHeardMutex);
            mHeard = {};
        }
        mBytesPerSec = format.nAvgBytesPerSec;
        mReported = 0;
        const uint64_t generation = ++mGeneration;
        mThread = std::thread([this, format, offset, size, generation] { play(format, offset, size, generation); });
        return {};
    }

    int64_t PlayedBytes() override
    {
        Heard heard;
        {
            const std::lock_guard<std::mutex> lock(mHeardMutex);
            heard = mHeard;
        }
        int64_t played = heard.played;
        if (heard.advancing)
            played = std::min(played + (nowNs() - heard.atNs) * mBytesPerSec / 1000000000, heard.written);
        // Carried on by the clock, the estimate may run a little ahead of the next
        // measurement; the position never goes back for it.
        mReported = std::max(mReported, played);
        return mReported;
    }

    void StopPlay() override
    {
        if (!mPcm)
            return;
        ++mGeneration; // an end already on its way is stale now
        {
            const std::lock_guard<std::mutex> lock(mWakeMutex);
            mStop = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
        // What was heard up to this moment, measured, not carried on.
        {
            const std::lock_guard<std::mutex> lock(mHeardMutex);
            snd_pcm_sframes_t delay = 0;
            if (mHeard.advancing && snd_pcm_delay(mPcm, &delay) == 0 && delay >= 0)
                mHeard.played = std::max<int64_t>(0, mHeard.written - int64_t(delay) * mFrameBytes);
            mHeard.advancing = false;
            mReported = mHeard.played;
        }
        snd_pcm_drop(mPcm);
        snd_pcm_close(mPcm);
        mPcm = nullptr;
        ::close(mFd);
        mFd = -1;
    }

    Result StartRecord(const PcmWaveFormat& format) override
    {
        StopRecord();
        auto opened = AlsaCapture::Open(format);
        if (!opened)
            return opened.Status();
        mCapture = std::move(*opened);
        mCapture->OnData = [this](const uint8_t* data, size_t size) {
            if (OnCaptured)
                OnCaptured(data, size);
        };
        const uint64_t run = ++mRecordRun;
        mCapture->OnFailure = [this, run](const QString& text) {
            // Reported after the capture's own handler has returned, and only to the
            // recording that failed: a stop and a new start may come first.
            QMetaObject::invokeMethod(&mContext, [this, text, run] {
                if (run == mRecordRun && OnRecordFailed)
                    OnRecordFailed(text);
            }, Qt::QueuedConnection);
        };
        if (Result started = mCapture->Start(); !started) {
            mCapture.reset();
            return started;
        }
        return {};
    }

    void StopRecord() override
    {
        if (!mCapture)
            return;
        mCapture->Stop();
        mCapture.reset();
        ++mRecordRun;
    }

private:
    // Sleeps as long as frames take to play, within bounds, unless a stop comes.
    void sleepUnlessStopped(int64_t frames, uint32_t rate)
    {
        const int64_t ms = rate > 0 ? frames * 1000 / rate : kLongestSleepMs;
        std::unique_lock<std::mutex> lock(mWakeMutex);
        mWake.wait_for(lock, std::chrono::milliseconds(std::clamp<int64_t>(ms, kShortestSleepMs, kLongestSleepMs)),
                       [this] { return mStop.load(); });
    }

    // One playback on the worker: the range of the file, and how far it has got.
    struct PlayRun
    {
        PcmWaveFormat format;
        int64_t offset = 0;
        int64_t size = 0;
        int frameBytes = 1;
        snd_pcm_uframes_t bufferFrames = 0;
        std::vector<uint8_t> chunk;
        int64_t written = 0;
        size_t pending = 0;  // bytes of chunk not yet taken by the device
        size_t consumed = 0; // of those, the ones already written
        QString failure;
    };

    void play(const PcmWaveFormat& format, int64_t offset, int64_t size, uint64_t generation)
    {
        PlayRun run;
        run.format = format;
        run.offset = offset;
        run.size = size;
        run.frameBytes = format.nBlockAlign;
        mFrameBytes = run.frameBytes;
        run.chunk.resize(kChunkFrames * size_t(run.frameBytes));
        snd_pcm_uframes_t periodFrames = 0;
        snd_pcm_get_params(mPcm, &run.bufferFrames, &periodFrames);
        while (!mStop && run.failure.isEmpty()) {
            if (run.consumed == run.pending && !readChunk(run))
                break;
            writeSome(run);
            measureHeard(run.written);
        }
        drain(run);
        if (mStop)
            return;
        {
            const std::lock_guard<std::mutex> lock(mHeardMutex);
            mHeard.played = run.written;
            mHeard.advancing = false;
        }
        QMetaObject::invokeMethod(&mContext, [this, failure = run.failure, generation] {
            if (generation == mGeneration && OnPlayEnded)
                OnPlayEnded(failure.isEmpty() ? Result() : Result(Error{kWaveInFailed, failure}));
        }, Qt::QueuedConnection);
    }

    // The next whole frames of the range into the chunk; false at its end or on a failure.
    bool readChunk(PlayRun& run)
    {
        const int64_t left = run.size - run.written;
        if (left <= 0)
            return false;
        const ssize_t n = ::pread(mFd, run.chunk.data(), size_t(std::min<int64_t>(left, int64_t(run.chunk.size()))),
                                  run.offset + run.written);
        if (n <= 0) {
            run.failure = QStringLiteral("the sound data cannot be read");
            return false;
        }
        run.pending = size_t(n) / size_t(run.frameBytes) * size_t(run.frameBytes);
        run.consumed = 0;
        return run.pending > 0;
    }

    // Non-blocking, no more than there is room for, asking the device for the room each
    // time (plugins update their position only then): a stalled device can never hold up
    // a stop. Written when the rest of the chunk fits, or half the buffer where that is
    // less (the other half still playing), not in dribs; else it sleeps until there is.
    void writeSome(PlayRun& run)
    {
        const auto left = snd_pcm_sframes_t((run.pending - run.consumed) / size_t(run.frameBytes));
        snd_pcm_sframes_t want = left;
        if (run.bufferFrames > 1)
            want = std::min<snd_pcm_sframes_t>(want, snd_pcm_sframes_t(run.bufferFrames / 2));
        snd_pcm_sframes_t frames = snd_pcm_avail(mPcm);
        const snd_pcm_sframes_t room = frames;
        if (frames >= 0) {
            // Not started yet, the device plays nothing that would make room.
            const bool started = snd_pcm_state(mPcm) == SND_PCM_STATE_RUNNING;
            frames = std::min(frames, left);
            frames = frames > 0 && (frames >= want || !started)
                         ? snd_pcm_writei(mPcm, run.chunk.data() + run.consumed, snd_pcm_uframes_t(frames))
                         : -EAGAIN;
        }
        if (frames == -EAGAIN) {
            sleepUnlessStopped(want - std::max<snd_pcm_sframes_t>(room, 0), run.format.nSamplesPerSec);
        } else if (frames < 0) {
            if (snd_pcm_recover(mPcm, int(frames), 1) < 0)
                run.failure = QString::fromLocal8Bit(snd_strerror(int(frames)));
        } else {
            run.consumed += size_t(frames) * size_t(run.frameBytes);
            run.written += int64_t(frames) * run.frameBytes;
        }
    }

    // Waits, unless stopped, until the device has played what was written.
    void drain(const PlayRun& run)
    {
        // A sound shorter than the start threshold has not started yet.
        if (run.failure.isEmpty() && snd_pcm_state(mPcm) == SND_PCM_STATE_PREPARED && run.written > 0)
            snd_pcm_start(mPcm);
        for (snd_pcm_sframes_t delay = 0; !mStop && run.failure.isEmpty()
                                          && snd_pcm_state(mPcm) == SND_PCM_STATE_RUNNING
                                          && (delay = measureHeard(run.written)) > 0;)
            sleepUnlessStopped(delay, run.format.nSamplesPerSec);
    }

    // Records what has been heard of the bytes written, for PlayedBytes; returns the
    // device's delay in frames.
    snd_pcm_sframes_t measureHeard(int64_t written)
    {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(mPcm, &delay) < 0 || delay < 0)
            delay = 0;
        const std::lock_guard<std::mutex> lock(mHeardMutex);
        mHeard.played = std::max<int64_t>(0, written - int64_t(delay) * mFrameBytes);
        mHeard.written = written;
        mHeard.atNs = nowNs();
        mHeard.advancing = snd_pcm_state(mPcm) == SND_PCM_STATE_RUNNING;
        return delay;
    }

    QObject mContext; // lives in the GUI thread: queued calls from the worker land there
    snd_pcm_t* mPcm = nullptr;
    int mFd = -1;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mWakeMutex; // with mWake: a stop ends the worker's sleep
    std::condition_variable mWake;
    // The worker's last measurement of what has been heard, and when it was taken.
    struct Heard
    {
        int64_t played = 0;
        int64_t written = 0;
        int64_t atNs = 0;
        bool advancing = false; // the device plays on from there
    };
    std::mutex mHeardMutex;
    Heard mHeard;
    uint32_t mBytesPerSec = 0;
    int mFrameBytes = 1;
    int64_t mReported = 0; // in the GUI thread: the last position handed out
    std::atomic<uint64_t> mGeneration{0};
    std::unique_ptr<AlsaCapture> mCapture;
    uint64_t mRecordRun = 0; // a failure reported late belongs to this recording only
};

class AlsaWaveBackendFactory : public WaveBackendFactory
{
public:
    std::unique_ptr<WaveBackend> Create() override { return CreateAlsaWaveBackend(); }
};

} // namespace

std::unique_ptr<WaveBackend> CreateAlsaWaveBackend()
{
    return std::make_unique<AlsaWaveBackend>();
}

template <>
WaveBackendFactory& Service<WaveBackendFactory>::Real()
{
    static AlsaWaveBackendFactory alsa;
    return alsa;
}

} // namespace plat
