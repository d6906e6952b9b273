/*
 * Fills caller-supplied buffers with captured PCM and hands each one back in an event posted to
 * the target. A buffer goes from AddBuffer into mQueue, is filled at the head by captured, and
 * leaves through returnHead. Its ownership moves along, from caller to queue to event. Closing
 * drains the queue before the Closed notice is posted.
 */
#include "platform/audio/wavein.h"
#include "platform/audio/alsacapture.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace plat {

QEvent::Type WaveInEvent::EventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

WaveInEvent::WaveInEvent(Kind kind, std::unique_ptr<WaveInBuffer> buffer)
    : QEvent(EventType()), mKind(kind), mBuffer(std::move(buffer))
{
}

uint16_t WaveIn::Open(std::unique_ptr<WaveIn>& handle, const PcmWaveFormat& format, QObject* target)
{
    // An input still held here is closed first, which releases its device before capture opens
    // again.
    handle.reset();
    if (!IsSupportedPcm(format))
        return kWaveInBadFormat;
    auto capture = AlsaCapture::Open(format);
    if (!capture)
        return uint16_t(capture.Code());
    handle.reset(new WaveIn(target, std::move(*capture)));
    handle->post(WaveInEvent::Opened);
    return kWaveInOk;
}

WaveIn::WaveIn(QObject* target, std::unique_ptr<AlsaCapture> capture)
    : mTarget(target), mCapture(std::move(capture))
{
    // Room is the free space over the whole queue: two buffers of 4096 bytes, the first holding
    // 1000, give 7192.
    mCapture->Room = [this] {
        size_t room = 0;
        for (const auto& buffer : mQueue)
            room += buffer->data.size() - buffer->bytesRecorded;
        return room;
    };
    mCapture->OnData = [this](const uint8_t* data, size_t size) { captured(data, size); };
    mCapture->OnFailure = [this](const QString& text) { mLastErrorText = text; };
}

WaveIn::~WaveIn()
{
    Close();
}

uint16_t WaveIn::PrepareHeader(WaveInBuffer& buffer)
{
    if (buffer.data.empty())
        return kWaveInFailed;
    buffer.prepared = true;
    return kWaveInOk;
}

uint16_t WaveIn::UnprepareHeader(WaveInBuffer& buffer)
{
    buffer.prepared = false;
    return kWaveInOk;
}

uint16_t WaveIn::AddBuffer(std::unique_ptr<WaveInBuffer> buffer)
{
    if (mClosed)
        return kWaveInFailed;
    if (!buffer->prepared)
        return kWaveInUnprepared;
    buffer->bytesRecorded = 0;
    mQueue.push_back(std::move(buffer));
    mCapture->RoomChanged();
    return kWaveInOk;
}

uint16_t WaveIn::Start()
{
    if (mClosed)
        return kWaveInFailed;
    if (mStarted)
        return kWaveInOk;
    if (const Result started = mCapture->Start(); !started) {
        mLastErrorText = started.Text();
        return uint16_t(started.Code());
    }
    mStarted = true;
    return kWaveInOk;
}

void WaveIn::captured(const uint8_t* data, size_t size)
{
    while (size > 0 && !mQueue.empty()) {
        WaveInBuffer& head = *mQueue.front();
        // A piece may span buffers: of 1000 bytes arriving when the head has 300 free, 300
        // complete it and 700 go into the next. Bytes that find the queue empty are dropped.
        const size_t n = std::min(size, head.data.size() - head.bytesRecorded);
        std::memcpy(head.data.data() + head.bytesRecorded, data, n);
        head.bytesRecorded += uint32_t(n);
        data += n;
        size -= n;
        if (head.bytesRecorded == head.data.size())
            returnHead();
    }
}

void WaveIn::returnHead()
{
    std::unique_ptr<WaveInBuffer> buffer = std::move(mQueue.front());
    mQueue.pop_front();
    post(WaveInEvent::Data, std::move(buffer));
}

uint16_t WaveIn::Stop()
{
    if (mClosed)
        return kWaveInFailed;
    if (mStarted) {
        mCapture->Stop();
        mStarted = false;
    }
    // Only the head can be partly filled, since captured moves on when it is full. Untouched
    // buffers stay queued for a later Start.
    if (!mQueue.empty() && mQueue.front()->bytesRecorded > 0)
        returnHead();
    return kWaveInOk;
}

uint16_t WaveIn::Reset()
{
    if (mClosed)
        return kWaveInFailed;
    Stop();
    while (!mQueue.empty())
        returnHead();
    return kWaveInOk;
}

uint16_t WaveIn::Close()
{
    if (mClosed)
        return kWaveInOk;
    // Reset must run while mClosed is still false and mCapture exists, otherwise it would refuse
    // and the queued buffers would not come back.
    Reset();
    mCapture.reset();
    mClosed = true;
    post(WaveInEvent::Closed);
    return kWaveInOk;
}

void WaveIn::post(WaveInEvent::Kind kind, std::unique_ptr<WaveInBuffer> buffer)
{
    // Without a target the notice is dropped, and a buffer passed in is freed on return.
    if (mTarget)
        QCoreApplication::postEvent(mTarget, new WaveInEvent(kind, std::move(buffer)));
}

} // namespace plat
