#include "platform/audio/alsacapture.h"
#include "platform/audio/alsapcm.h"
#include "platform/audio/wavebackend.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <alsa/asoundlib.h>
#include <unistd.h>

namespace plat {

namespace {
constexpr int kWaitStepMs = 10;
constexpr size_t kChunkFrames = 2048;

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

    QString StartPlay(const PcmWaveFormat& format, int fd, int64_t offset, int64_t size) override
    {
        StopPlay();
        AlsaFailure failure;
        mPcm = OpenAlsaPcm(false, format, failure);
        if (!mPcm)
            return failure.text;
        mFd = ::dup(fd);
        if (mFd < 0) {
            snd_pcm_close(mPcm);
            mPcm = nullptr;
            return QStringLiteral("no file descriptor is left");
        }
        mStop = false;
        mPlayed = 0;
        const uint64_t generation = ++mGeneration;
        mThread = std::thread([this, format, offset, size, generation] { play(format, offset, size, generation); });
        return {};
    }

    int64_t PlayedBytes() override { return mPlayed; }

    void StopPlay() override
    {
        if (!mPcm)
            return;
        ++mGeneration; // an end already on its way is stale now
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        snd_pcm_drop(mPcm);
        snd_pcm_close(mPcm);
        mPcm = nullptr;
        ::close(mFd);
        mFd = -1;
    }

    QString StartRecord(const PcmWaveFormat& format) override
    {
        StopRecord();
        AlsaFailure failure;
        mCapture = AlsaCapture::Open(format, failure);
        if (!mCapture)
            return failure.text;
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
        if (!mCapture->Start(failure)) {
            mCapture.reset();
            return failure.text;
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
    void play(const PcmWaveFormat& format, int64_t offset, int64_t size, uint64_t generation)
    {
        const int frameBytes = format.nBlockAlign;
        std::vector<uint8_t> chunk(kChunkFrames * size_t(frameBytes));
        int64_t written = 0;
        size_t pending = 0;  // bytes of chunk not yet taken by the device
        size_t consumed = 0; // of those, the ones already written
        QString failure;
        auto heard = [&] {
            snd_pcm_sframes_t delay = 0;
            if (snd_pcm_delay(mPcm, &delay) < 0 || delay < 0)
                delay = 0;
            mPlayed = std::max<int64_t>(0, written - int64_t(delay) * frameBytes);
            return delay;
        };
        while (!mStop && failure.isEmpty()) {
            if (consumed == pending) {
                const int64_t left = size - written;
                if (left <= 0)
                    break;
                const ssize_t n = ::pread(mFd, chunk.data(), size_t(std::min<int64_t>(left, int64_t(chunk.size()))),
                                          offset + written);
                if (n <= 0) {
                    failure = QStringLiteral("the sound data cannot be read");
                    break;
                }
                pending = size_t(n) / size_t(frameBytes) * size_t(frameBytes);
                consumed = 0;
                if (pending == 0)
                    break;
            }
            // Non-blocking, no more than there is room for, asking the device for the room
            // each time (plugins update their position only then): a stalled device can
            // never hold up a stop.
            snd_pcm_sframes_t frames = snd_pcm_avail(mPcm);
            if (frames >= 0) {
                frames = std::min<snd_pcm_sframes_t>(frames, snd_pcm_sframes_t((pending - consumed) / size_t(frameBytes)));
                frames = frames > 0 ? snd_pcm_writei(mPcm, chunk.data() + consumed, snd_pcm_uframes_t(frames)) : -EAGAIN;
            }
            if (frames == -EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
            } else if (frames < 0) {
                if (snd_pcm_recover(mPcm, int(frames), 1) < 0)
                    failure = QString::fromLocal8Bit(snd_strerror(int(frames)));
            } else {
                consumed += size_t(frames) * size_t(frameBytes);
                written += int64_t(frames) * frameBytes;
            }
            heard();
        }
        // A sound shorter than the start threshold has not started yet.
        if (failure.isEmpty() && snd_pcm_state(mPcm) == SND_PCM_STATE_PREPARED && written > 0)
            snd_pcm_start(mPcm);
        while (!mStop && failure.isEmpty() && snd_pcm_state(mPcm) == SND_PCM_STATE_RUNNING && heard() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
        if (mStop)
            return;
        mPlayed = written;
        QMetaObject::invokeMethod(&mContext, [this, failure, generation] {
            if (generation == mGeneration && OnPlayEnded)
                OnPlayEnded(failure);
        }, Qt::QueuedConnection);
    }

    QObject mContext; // lives in the GUI thread: queued calls from the worker land there
    snd_pcm_t* mPcm = nullptr;
    int mFd = -1;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::atomic<int64_t> mPlayed{0};
    std::atomic<uint64_t> mGeneration{0};
    std::unique_ptr<AlsaCapture> mCapture;
    uint64_t mRecordRun = 0; // a failure reported late belongs to this recording only
};

WaveBackendFactory& factory()
{
    static WaveBackendFactory installed;
    return installed;
}
} // namespace

std::unique_ptr<WaveBackend> CreateAlsaWaveBackend()
{
    return std::make_unique<AlsaWaveBackend>();
}

void SetDefaultWaveBackend(WaveBackendFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<WaveBackend> CreateDefaultWaveBackend()
{
    return factory() ? factory()() : CreateAlsaWaveBackend();
}

} // namespace plat
