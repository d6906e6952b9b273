#pragma once

#include "platform/audio/alsapcm.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include <poll.h>

class QSocketNotifier;

namespace plat {

// ALSA capture read in the GUI thread: the PCM's poll descriptors sit on socket
// notifiers, and each wake-up reads what is there, as much as the consumer has room for.
class AlsaCapture
{
public:
    // The error holds the wave input's result code and its text.
    static Expected<std::unique_ptr<AlsaCapture>> Open(const PcmWaveFormat& format);
    ~AlsaCapture();

    // Starts capturing; fails when the device refuses.
    Result Start();
    // Reads what the device holds now, then stops capturing; what was read is handed on.
    void Stop();
    // Tells that the consumer has room again after Room() was 0.
    void RoomChanged();

    // Bytes the consumer can take now; 0 pauses reading.
    std::function<size_t()> Room;
    std::function<void(const uint8_t* data, size_t size)> OnData;
    // Reading failed for good (the device vanished); capture has stopped.
    std::function<void(const QString& failure)> OnFailure;

private:
    AlsaCapture(_snd_pcm* pcm, unsigned frameBytes, std::vector<pollfd> fds);
    void wokeUp(size_t index);
    // True when something was read or reading has ended.
    bool readAvailable();
    void setWatching(bool on);
    void fail(int error);

    _snd_pcm* mPcm;
    unsigned mFrameBytes;
    bool mRunning = false;
    std::vector<pollfd> mPollFds;
    std::vector<std::unique_ptr<QSocketNotifier>> mNotifiers;
    std::vector<uint8_t> mChunk;
    QTimer mRestTimer;
};

} // namespace plat
