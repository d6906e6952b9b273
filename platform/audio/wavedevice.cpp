/*
 * Plays, records, seeks and saves one wave sound held in a temporary spool file. Open copies the
 * file's PCM data into the spool, and playing and saving work from that copy. A recording gathers
 * in a separate take file and is joined to the spool when it ends. Calls that interrupt a running
 * operation go through endRunning, while the backend's own endings arrive in playEnded and
 * recordFailed. Notices are queued and are dropped if the sound has been closed in the meantime.
 */
#include "platform/audio/wavedevice.h"
#include "platform/audio/wavfile.h"

#include "platform/core/ticks.h"
#include "platform/core/wait.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace plat {

namespace {
constexpr size_t kCopyBytes = 65536;

// Works at explicit offsets and leaves the descriptor's file position untouched. A short write
// continues with the remainder.
bool writeAt(int fd, const uint8_t* data, size_t size, int64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

bool copyRange(int from, int64_t fromOffset, int to, int64_t toOffset, int64_t size)
{
    std::vector<uint8_t> chunk(kCopyBytes);
    while (size > 0) {
        const ssize_t n = ::pread(from, chunk.data(), size_t(std::min<int64_t>(size, int64_t(chunk.size()))), fromOffset);
        // Reaching the end of the source before size bytes are copied counts as a failure, so a
        // shortened source is not taken for a full copy.
        if (n <= 0 || !writeAt(to, chunk.data(), size_t(n), toOffset))
            return false;
        fromOffset += n;
        toOffset += n;
        size -= n;
    }
    return true;
}
} // namespace

WaveAudioDevice::WaveAudioDevice(std::unique_ptr<WaveBackend> backend, QObject* parent)
    : QObject(parent), mBackend(backend ? std::move(backend) : CreateDefaultWaveBackend())
{
    mBackend->OnPlayEnded = [this](const Result& end) { playEnded(end); };
    mBackend->OnRecordFailed = [this](const QString& failure) { recordFailed(failure); };
    mBackend->OnCaptured = [this](const uint8_t* data, size_t size) { captured(data, size); };
}

WaveAudioDevice::~WaveAudioDevice()
{
    Close();
}

std::unique_ptr<QTemporaryFile> WaveAudioDevice::newSpool() const
{
    // Created exclusively and readable by the user only; removed when closed.
    const QString folder = mSpoolFolder.isEmpty() ? QDir::tempPath() : mSpoolFolder;
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/tunora-wave-XXXXXX"));
    if (!file->open())
        return nullptr;
    return file;
}

uint32_t WaveAudioDevice::fail(uint32_t code, const QString& text)
{
    mError = code;
    mErrorText = text;
    return code;
}

uint32_t WaveAudioDevice::succeed()
{
    mError = kWaveOk;
    mErrorText.clear();
    return kWaveOk;
}

void WaveAudioDevice::SetRecordLimit(int64_t bytes)
{
    // Zero or a negative number selects the largest size a wave file can hold, and larger requests
    // are cut to it.
    mRecordLimit = bytes > 0 ? std::min(bytes, kWavDataLimitBytes) : kWavDataLimitBytes;
}

void WaveAudioDevice::captured(const uint8_t* data, size_t size)
{
    if (mMode != Mode::Recording || mTakeFailed)
        return;
    // Only whole frames fit below the limit, so the kept sound ends on a frame.
    const int64_t room = std::max<int64_t>(frameFloor(mRecordLimit - mDataBytes) - mTakeBytes, 0);
    // With 4-byte frames, a limit of 1003, 400 bytes of data and 596 already taken, the room is
    // 600 - 596 = 4. Of a 10-byte block 4 bytes are kept and the recording is then stopped.
    const size_t fits = size_t(std::min<int64_t>(int64_t(size), room));
    if (!writeAt(int(mTake->handle()), data, fits, mTakeBytes)) {
        stopCapturing(QStringLiteral("The recording stopped: %1.").arg(QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    mTakeBytes += int64_t(fits);
    if (fits < size)
        stopCapturing(QStringLiteral("The recording stopped: the sound has reached the largest size a wave file can hold."));
}

void WaveAudioDevice::stopCapturing(const QString& failure)
{
    // Whatever the input still hands over is dropped; the recording ends outside the
    // backend's callback, which may be reading in a loop.
    mTakeFailed = true;
    // The run number keeps a failure queued by one recording from ending a later one that started
    // before the call was delivered.
    QMetaObject::invokeMethod(this, [this, failure, run = mRecordRun] {
        if (run == mRecordRun)
            recordFailed(failure);
    }, Qt::QueuedConnection);
}

uint32_t WaveAudioDevice::Open(const QString& hostPath)
{
    // The previous sound is closed first, so the device is left not open when the new file cannot
    // be read.
    Close();
    auto spool = newSpool();
    if (!spool)
        return fail(kWaveNoSpool, QStringLiteral("No temporary file can be made for the sound."));
    const int fd = int(spool->handle());
    int64_t bytes = 0;
    PcmWaveFormat format;
    const Result read = ReadWavFile(hostPath, format, [&](const uint8_t* data, size_t size) {
        if (!writeAt(fd, data, size, bytes))
            return false;
        bytes += int64_t(size);
        return true;
    });
    if (!read)
        return fail(kWaveCannotOpenFile, read.Text());
    // The members change only after the whole file has been read; on failure the new spool is
    // simply discarded.
    mSpool = std::move(spool);
    mFormat = format;
    mDataBytes = bytes;
    mPosition = 0;
    mMode = Mode::Stopped;
    return succeed();
}

void WaveAudioDevice::Close()
{
    // The backend is stopped before the files are released, because it plays from the spool's
    // descriptor and StopRecord may still hand over sound that is written to the take. Unlike
    // Stop, closing discards an unfinished recording.
    if (mMode == Mode::Playing)
        mBackend->StopPlay();
    else if (mMode == Mode::Recording)
        mBackend->StopRecord();
    // Notices of what ran on the closed file are dropped with it.
    ++mOpenGeneration;
    mMode = Mode::NotOpen;
    mTake.reset();
    mSpool.reset();
    mDataBytes = 0;
    mPosition = 0;
    succeed();
}

uint32_t WaveAudioDevice::Play(bool notify)
{
    if (!IsOpen())
        return fail(kWaveNotOpen, QStringLiteral("The device is not open."));
    if (mMode != Mode::Stopped)
        endRunning(WaveEnd::Superseded);
    // At the end of the data there is nothing to play, so the call succeeds without starting the
    // backend and the notice still comes.
    if (mPosition >= mDataBytes) {
        if (notify)
            postNotify(WaveEnd::Successful);
        return succeed();
    }
    const Result started = mBackend->StartPlay(mFormat, int(mSpool->handle()), mPosition, mDataBytes - mPosition);
    if (!started) {
        if (notify)
            postNotify(WaveEnd::Failure);
        return fail(kWaveOutputFailed, started.Text());
    }
    mMode = Mode::Playing;
    // PlayedBytes counts from the start of the range, so the position is worked out as this offset
    // plus what was heard.
    mRunStart = mPosition;
    mRunNotify = notify;
    return succeed();
}

uint32_t WaveAudioDevice::Record(bool notify)
{
    if (!IsOpen())
        return fail(kWaveNotOpen, QStringLiteral("The device is not open."));
    if (mMode != Mode::Stopped)
        endRunning(WaveEnd::Superseded);
    mTake = newSpool();
    if (!mTake) {
        if (notify)
            postNotify(WaveEnd::Failure);
        return fail(kWaveNoSpool, QStringLiteral("No temporary file can be made for the recording."));
    }
    mTakeBytes = 0;
    mTakeFailed = false;
    ++mRecordRun;
    // Set before the start, since a backend may hand over sound at once.
    mMode = Mode::Recording;
    mRunStart = mPosition;
    mRunNotify = notify;
    const Result started = mBackend->StartRecord(mFormat);
    if (!started) {
        // The take is dropped without finishRecording, so a failed start leaves the sound and the
        // position unchanged.
        mMode = Mode::Stopped;
        mTake.reset();
        if (notify)
            postNotify(WaveEnd::Failure);
        return fail(kWaveInputFailed, started.Text());
    }
    return succeed();
}

uint32_t WaveAudioDevice::Stop()
{
    if (!IsOpen())
        return fail(kWaveNotOpen, QStringLiteral("The device is not open."));
    if (mMode != Mode::Stopped)
        endRunning(WaveEnd::Aborted);
    return succeed();
}

// Example: 1000 bytes of 8-bit mono at 11025 Hz report a length of 90 ms. Converting 90 ms gives
// byte 993, but since 90 equals the length the position becomes 1000.
uint32_t WaveAudioDevice::Seek(uint32_t ms)
{
    if (!IsOpen())
        return fail(kWaveNotOpen, QStringLiteral("The device is not open."));
    if (mMode != Mode::Stopped)
        endRunning(WaveEnd::Superseded);
    // The reported length stands for the very end, so a recording there follows all data.
    mPosition = ms >= Length() ? mDataBytes : std::min(msToBytes(ms), mDataBytes);
    return succeed();
}

uint32_t WaveAudioDevice::Rewind()
{
    if (!IsOpen())
        return fail(kWaveNotOpen, QStringLiteral("The device is not open."));
    if (mMode != Mode::Stopped)
        endRunning(WaveEnd::Superseded);
    mPosition = 0;
    return succeed();
}

uint32_t WaveAudioDevice::Save(const QString& hostPath)
{
    if (!IsOpen())
        return fail(kWaveNotOpen, QStringLiteral("The device is not open."));
    // A running recording is ended first so that its take is part of the saved data. Playback
    // carries on.
    if (mMode == Mode::Recording)
        endRunning(WaveEnd::Superseded);
    if (const Result written = WriteWavFile(hostPath, mFormat, int(mSpool->handle()), 0, mDataBytes); !written)
        return fail(kWaveCannotSave, written.Text());
    return succeed();
}

WaveAudioDevice::Mode WaveAudioDevice::GetMode() const
{
    return mMode;
}

uint32_t WaveAudioDevice::Length() const
{
    // While recording, the take is not yet in the spool, so its whole frames are added here.
    return bytesToMs(mDataBytes + (mMode == Mode::Recording ? frameFloor(mTakeBytes) : 0));
}

uint32_t WaveAudioDevice::Position() const
{
    return bytesToMs(currentPosition());
}

int64_t WaveAudioDevice::currentPosition() const
{
    switch (mMode) {
    case Mode::Playing:
        return std::min(mRunStart + frameFloor(mBackend->PlayedBytes()), mDataBytes);
    case Mode::Recording:
        return mRunStart + frameFloor(mTakeBytes);
    default:
        return mPosition;
    }
}

// The mode changes last. currentPosition needs it to ask the backend, and captured accepts the
// final sound handed over inside StopRecord only while the mode is still Recording. For the same
// reason the take is joined after StopRecord.
void WaveAudioDevice::endRunning(WaveEnd end)
{
    if (mMode == Mode::Playing) {
        mPosition = currentPosition();
        mBackend->StopPlay();
    } else if (mMode == Mode::Recording) {
        mBackend->StopRecord();
        finishRecording();
    }
    mMode = Mode::Stopped;
    if (mRunNotify)
        postNotify(end);
}

// Recording inserts and does not overwrite. With 100 bytes of data, a start at 40 and a take of
// 20, the old bytes 0 to 39 stay, the take fills 40 to 59 and the old remainder moves to 60. The
// size becomes 120 and the position 60.
void WaveAudioDevice::finishRecording()
{
    const int64_t take = frameFloor(mTakeBytes);
    const int spool = int(mSpool->handle());
    const int takeFd = int(mTake->handle());
    bool spliced;
    if (mRunStart >= mDataBytes) {
        // If this append fails midway, the extra bytes lie beyond mDataBytes and are not treated
        // as part of the sound.
        spliced = copyRange(takeFd, 0, spool, mDataBytes, take);
    } else {
        // Inserting before the end: the data after the position moves up behind the take.
        auto joined = newSpool();
        const int out = joined ? int(joined->handle()) : -1;
        spliced = joined && copyRange(spool, 0, out, 0, mRunStart) && copyRange(takeFd, 0, out, mRunStart, take)
                  && copyRange(spool, mRunStart, out, mRunStart + take, mDataBytes - mRunStart);
        // The joined file replaces the spool only after all three copies succeed, so the old spool
        // stays whole until then.
        if (spliced)
            mSpool = std::move(joined);
    }
    mTake.reset();
    if (!spliced) {
        // What was there before stays; the take is lost.
        mPosition = mRunStart;
        fail(kWaveNoSpool, QStringLiteral("The recording cannot be kept: the temporary disk is full."));
        return;
    }
    mDataBytes += take;
    mPosition = mRunStart + take;
}

void WaveAudioDevice::postNotify(WaveEnd end)
{
    // Close advances the generation, so a notice queued before closing or reopening does not reach
    // OnNotify. Queuing also lets the calling method return before the handler runs.
    const uint64_t generation = mOpenGeneration;
    QMetaObject::invokeMethod(this, [this, end, generation] {
        if (generation == mOpenGeneration && OnNotify)
            OnNotify(end);
    }, Qt::QueuedConnection);
}

void WaveAudioDevice::playEnded(const Result& end)
{
    // An ending that arrives after playback was already stopped is ignored, which avoids a second
    // notice.
    if (mMode != Mode::Playing)
        return;
    // A successful end is placed exactly at the end of the data, whatever PlayedBytes reports.
    // After a failure the position is what was heard, which must be read while the mode is still
    // Playing.
    mPosition = end ? mDataBytes : currentPosition();
    mBackend->StopPlay();
    mMode = Mode::Stopped;
    if (!end)
        fail(kWaveOutputFailed, end.Text());
    if (mRunNotify)
        postNotify(end ? WaveEnd::Successful : WaveEnd::Failure);
}

void WaveAudioDevice::recordFailed(const QString& failure)
{
    if (mMode != Mode::Recording)
        return;
    // Sound captured before the input failed is kept: StopRecord delivers the rest, then the take
    // is joined. The failure is stored afterwards, so it replaces an error set by finishRecording.
    mBackend->StopRecord();
    finishRecording();
    mMode = Mode::Stopped;
    fail(kWaveInputFailed, failure);
    if (mRunNotify)
        postNotify(WaveEnd::Failure);
}

void WaveAudioDevice::WaitWhilePlaying()
{
    MessageWaitScope waiting;
    // The mode changes through callbacks that run while messages are processed, so it is tested
    // again after each slice of at most about 100 ms.
    while (mMode == Mode::Playing)
        ProcessMessagesUntil(GetTickCount() + 100);
}

int64_t WaveAudioDevice::frameFloor(int64_t bytes) const
{
    // The minimum of 1 avoids dividing by zero while no format is set. With 4-byte frames, 10
    // bytes become 8.
    const int64_t align = std::max<int64_t>(mFormat.nBlockAlign, 1);
    return bytes / align * align;
}

// At 44100 Hz with 4-byte frames, 1 ms rounds up to 45 frames or 180 bytes, which bytesToMs turns
// back into 1. Rounding down to 44 frames would report 0.
int64_t WaveAudioDevice::msToBytes(uint32_t ms) const
{
    // The first frame at or after the time, so that Position reports the time sought.
    const int64_t frames = (int64_t(ms) * mFormat.nSamplesPerSec + 999) / 1000;
    return frames * std::max<int64_t>(mFormat.nBlockAlign, 1);
}

// Rounds down, gives 0 while no format is set, and stops at the largest 32-bit value instead of
// wrapping.
uint32_t WaveAudioDevice::bytesToMs(int64_t bytes) const
{
    if (mFormat.nAvgBytesPerSec == 0)
        return 0;
    return uint32_t(std::min<int64_t>(bytes * 1000 / mFormat.nAvgBytesPerSec, UINT32_MAX));
}

} // namespace plat
