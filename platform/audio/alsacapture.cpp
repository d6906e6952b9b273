#include "platform/audio/alsacapture.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>

#include <alsa/asoundlib.h>
#include <poll.h>

namespace plat {

namespace {
constexpr size_t kChunkBytes = 16384;
constexpr int kRestMs = 10;
}

Expected<std::unique_ptr<AlsaCapture>> AlsaCapture::Open(const PcmWaveFormat& format)
{
    const Expected<snd_pcm_t*> opened = OpenAlsaPcm(true, format);
    if (!opened)
        return opened.Failure();
    snd_pcm_t* pcm = *opened;
    // Without its descriptors the capture would never hear of a buffer: it would open and
    // then deliver nothing, silently.
    const int count = snd_pcm_poll_descriptors_count(pcm);
    std::vector<pollfd> fds(size_t(std::max(count, 0)));
    const int got = count > 0 ? snd_pcm_poll_descriptors(pcm, fds.data(), unsigned(count)) : count;
    if (count <= 0 || got != count) {
        const int error = count < 0 ? count : got < 0 ? got : -EIO;
        snd_pcm_close(pcm);
        return Error{WaveResultForAlsaError(error),
                     QStringLiteral("snd_pcm_poll_descriptors: %1").arg(QString::fromLocal8Bit(snd_strerror(error)))};
    }
    return std::unique_ptr<AlsaCapture>(new AlsaCapture(pcm, format.nBlockAlign, std::move(fds)));
}

AlsaCapture::AlsaCapture(snd_pcm_t* pcm, unsigned frameBytes, std::vector<pollfd> fds)
    : mPcm(pcm), mFrameBytes(frameBytes), mPollFds(std::move(fds)), mChunk(kChunkBytes)
{
    mRestTimer.setSingleShot(true);
    mRestTimer.setInterval(kRestMs);
    QObject::connect(&mRestTimer, &QTimer::timeout, &mRestTimer, [this] {
        if (mRunning)
            setWatching(true);
    });
    for (size_t i = 0; i < mPollFds.size(); ++i) {
        const auto type = (mPollFds[i].events & POLLOUT) ? QSocketNotifier::Write : QSocketNotifier::Read;
        auto notifier = std::make_unique<QSocketNotifier>(mPollFds[i].fd, type);
        notifier->setEnabled(false);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this, i] { wokeUp(i); });
        mNotifiers.push_back(std::move(notifier));
    }
}

void AlsaCapture::wokeUp(size_t index)
{
    // Plugins (the sound server's among them) signal through descriptors of their own;
    // asking ALSA what the wake-up means also clears it, so the notifier does not spin.
    for (size_t i = 0; i < mPollFds.size(); ++i)
        mPollFds[i].revents = i == index ? mPollFds[i].events : 0;
    unsigned short revents = 0;
    if (snd_pcm_poll_descriptors_revents(mPcm, mPollFds.data(), unsigned(mPollFds.size()), &revents) < 0)
        revents = POLLIN;
    // An overrun shows as an error; reading recovers from it.
    if ((revents & (POLLIN | POLLERR)) && readAvailable())
        return;
    // Some plugins keep their descriptor readable while too little has arrived: rest
    // for a moment instead of spinning on it.
    setWatching(false);
    mRestTimer.start();
}

AlsaCapture::~AlsaCapture()
{
    mNotifiers.clear();
    snd_pcm_close(mPcm);
}

Result AlsaCapture::Start()
{
    const int error = snd_pcm_start(mPcm);
    if (error < 0)
        return Error{WaveResultForAlsaError(error), QString::fromLocal8Bit(snd_strerror(error))};
    mRunning = true;
    setWatching(true);
    return {};
}

void AlsaCapture::Stop()
{
    if (!mRunning)
        return;
    readAvailable();
    mRunning = false;
    mRestTimer.stop();
    setWatching(false);
    snd_pcm_drop(mPcm);
}

void AlsaCapture::RoomChanged()
{
    if (mRunning && !mRestTimer.isActive())
        setWatching(true);
}

void AlsaCapture::setWatching(bool on)
{
    for (auto& notifier : mNotifiers)
        notifier->setEnabled(on);
}

void AlsaCapture::fail(int error)
{
    mRunning = false;
    mRestTimer.stop();
    setWatching(false);
    snd_pcm_drop(mPcm);
    if (OnFailure)
        OnFailure(QString::fromLocal8Bit(snd_strerror(error)));
}

bool AlsaCapture::readAvailable()
{
    bool readSome = false;
    // One wake-up reads at most what was there when it began, so that a device that
    // never runs dry (an unpaced one) still lets the event loop run.
    snd_pcm_sframes_t budget = -1;
    while (mRunning && budget != 0) {
        const size_t room = Room ? Room() : mChunk.size();
        if (room < mFrameBytes) {
            // Nobody can take data now: stop listening instead of waking up for nothing.
            setWatching(false);
            return true;
        }
        snd_pcm_sframes_t frames = snd_pcm_avail_update(mPcm);
        if (frames >= 0) {
            if (budget < 0)
                budget = frames;
            // Asking for no more than is there: plugins refuse larger reads that find too little.
            frames = std::min({frames, budget, snd_pcm_sframes_t(std::min(room, mChunk.size()) / mFrameBytes)});
            if (frames == 0)
                return readSome;
            frames = snd_pcm_readi(mPcm, mChunk.data(), snd_pcm_uframes_t(frames));
        }
        if (frames == -EAGAIN)
            return readSome;
        if (frames == -EPIPE || frames == -ESTRPIPE) {
            // An overrun loses sound, not the capture: start again, and read what comes
            // next at the next wake-up, so that a device that overruns on every read
            // cannot keep this loop from ending.
            if (snd_pcm_recover(mPcm, int(frames), 1) < 0 || snd_pcm_start(mPcm) < 0)
                fail(int(frames));
            return true;
        }
        if (frames < 0) {
            fail(int(frames));
            return true;
        }
        if (frames == 0)
            return readSome;
        readSome = true;
        budget -= std::min(budget, frames);
        if (OnData)
            OnData(mChunk.data(), size_t(frames) * mFrameBytes);
    }
    return true;
}

} // namespace plat
