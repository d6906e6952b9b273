#include "platform/audio/alsacapture.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>

#include <alsa/asoundlib.h>
#include <poll.h>

namespace plat {

namespace {
constexpr size_t kChunkBytes = 16384;
}

std::unique_ptr<AlsaCapture> AlsaCapture::Open(const PcmWaveFormat& format, AlsaFailure& failure)
{
    snd_pcm_t* pcm = OpenAlsaPcm(true, format, failure);
    if (!pcm)
        return nullptr;
    return std::unique_ptr<AlsaCapture>(new AlsaCapture(pcm, format.nBlockAlign));
}

AlsaCapture::AlsaCapture(snd_pcm_t* pcm, unsigned frameBytes)
    : mPcm(pcm), mFrameBytes(frameBytes), mChunk(kChunkBytes)
{
    const int count = snd_pcm_poll_descriptors_count(mPcm);
    std::vector<pollfd> fds(size_t(std::max(count, 0)));
    if (count > 0)
        snd_pcm_poll_descriptors(mPcm, fds.data(), unsigned(count));
    mPollFds = fds;
    for (size_t i = 0; i < fds.size(); ++i) {
        const auto type = (fds[i].events & POLLOUT) ? QSocketNotifier::Write : QSocketNotifier::Read;
        auto notifier = std::make_unique<QSocketNotifier>(fds[i].fd, type);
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
    if (revents & POLLERR) {
        readAvailable(); // an overrun shows as an error; reading recovers from it
        return;
    }
    if (revents & POLLIN)
        readAvailable();
}

AlsaCapture::~AlsaCapture()
{
    mNotifiers.clear();
    snd_pcm_close(mPcm);
}

bool AlsaCapture::Start(AlsaFailure& failure)
{
    const int error = snd_pcm_start(mPcm);
    if (error < 0) {
        failure = {WaveResultForAlsaError(error), QString::fromLocal8Bit(snd_strerror(error))};
        return false;
    }
    mRunning = true;
    setWatching(true);
    return true;
}

void AlsaCapture::Stop()
{
    if (!mRunning)
        return;
    readAvailable();
    mRunning = false;
    setWatching(false);
    snd_pcm_drop(mPcm);
}

void AlsaCapture::RoomChanged()
{
    if (mRunning)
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
    setWatching(false);
    snd_pcm_drop(mPcm);
    if (OnFailure)
        OnFailure(QString::fromLocal8Bit(snd_strerror(error)));
}

void AlsaCapture::readAvailable()
{
    if (!mRunning)
        return;
    for (;;) {
        const size_t room = Room ? Room() : mChunk.size();
        if (room < mFrameBytes) {
            // Nobody can take data now: stop listening instead of waking up for nothing.
            setWatching(false);
            return;
        }
        const size_t bytes = std::min(room, mChunk.size()) / mFrameBytes * mFrameBytes;
        const snd_pcm_sframes_t frames = snd_pcm_readi(mPcm, mChunk.data(), bytes / mFrameBytes);
        if (frames == -EAGAIN)
            return;
        if (frames == -EPIPE || frames == -ESTRPIPE) {
            // An overrun loses sound, not the capture: start again.
            if (snd_pcm_recover(mPcm, int(frames), 1) < 0 || snd_pcm_start(mPcm) < 0) {
                fail(int(frames));
                return;
            }
            continue;
        }
        if (frames < 0) {
            fail(int(frames));
            return;
        }
        if (frames == 0)
            return;
        if (OnData)
            OnData(mChunk.data(), size_t(frames) * mFrameBytes);
        if (!mRunning)
            return;
    }
}

} // namespace plat
