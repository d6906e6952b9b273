#pragma once

#include "platform/audio/pcmformat.h"

#include <QEvent>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QObject;

namespace plat {

class AlsaCapture;

// Results of the wave input calls.
enum WaveInResult : uint16_t {
    kWaveInOk = 0,
    kWaveInFailed = 1,
    kWaveInNoDevice = 2,
    kWaveInBusy = 4,
    kWaveInNoMemory = 7,
    kWaveInBadFormat = 32,
    kWaveInUnprepared = 34,
};

// One capture buffer: its bytes, how many of them were filled, whether it is prepared.
struct WaveInBuffer
{
    explicit WaveInBuffer(uint32_t length) : data(length) {}
    std::vector<uint8_t> data;
    uint32_t bytesRecorded = 0;
    bool prepared = false;
};

// A notice of the wave input, posted to the target given at open: the device has opened,
// a buffer has come back (owned by the event until the target takes it), the device has
// closed. Notices are always queued, never sent inside a call.
class WaveInEvent : public QEvent
{
public:
    enum Kind { Opened, Data, Closed };
    static QEvent::Type EventType();

    WaveInEvent(Kind kind, std::unique_ptr<WaveInBuffer> buffer = nullptr);
    Kind kind() const { return mKind; }
    std::unique_ptr<WaveInBuffer> takeBuffer() { return std::move(mBuffer); }

private:
    Kind mKind;
    std::unique_ptr<WaveInBuffer> mBuffer;
};

// Wave input on ALSA capture: the PCM "default", or the one named by TUNORA_PCM. Buffers
// are filled in the order they were added; the ALSA poll descriptors are watched in the
// GUI thread, so every notice reaches the target in the event loop.
class WaveIn
{
public:
    // Opens capture in format and posts Opened to target; on failure handle stays empty
    // and the result says why.
    static uint16_t Open(std::unique_ptr<WaveIn>& handle, const PcmWaveFormat& format, QObject* target);
    ~WaveIn();

    uint16_t PrepareHeader(WaveInBuffer& buffer);
    uint16_t UnprepareHeader(WaveInBuffer& buffer);
    uint16_t AddBuffer(std::unique_ptr<WaveInBuffer> buffer);
    uint16_t Start();
    // Stops capturing; a partly filled buffer comes back with what it holds.
    uint16_t Stop();
    // Stops and returns every queued buffer, in order, with its byte count.
    uint16_t Reset();
    // Returns what is still queued, closes the device and posts Closed.
    uint16_t Close();

    size_t QueuedBuffers() const { return mQueue.size(); }
    // The ALSA text of the last failure, for messages and logs.
    QString LastErrorText() const { return mLastErrorText; }

private:
    WaveIn(QObject* target, std::unique_ptr<AlsaCapture> capture);
    void captured(const uint8_t* data, size_t size);
    void returnHead();
    void post(WaveInEvent::Kind kind, std::unique_ptr<WaveInBuffer> buffer = nullptr);

    QObject* mTarget;
    std::unique_ptr<AlsaCapture> mCapture;
    std::deque<std::unique_ptr<WaveInBuffer>> mQueue;
    bool mStarted = false;
    bool mClosed = false;
    QString mLastErrorText;
};

// The PCM that wave input, playback and recording use.
QString PcmDeviceName();

} // namespace plat
