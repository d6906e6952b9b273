#pragma once

#include "platform/audio/pcmformat.h"
#include "platform/audio/wavebackend.h"
#include "platform/audio/wavfile.h"

#include <QObject>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <functional>
#include <memory>

namespace plat {

// Error codes of the wave-audio device; 0 is success.
enum WaveDeviceError : uint32_t {
    kWaveOk = 0,
    kWaveNotOpen = 1,
    kWaveCannotOpenFile = 2,
    kWaveOutputFailed = 4,
    kWaveInputFailed = 5,
    kWaveCannotSave = 6,
    kWaveNoSpool = 7,
};

// How a play or a record ended, as its notification tells.
enum class WaveEnd { Successful, Superseded, Aborted, Failure };

// The wave-audio device: a WAV file opened into a private spool, played from the
// position to the end, recorded into at the position (appended at the end, inserted
// before it) in the file's own format, saved whole. Times are milliseconds. A play or
// record that asked for it notifies once when it ends, always through the event loop.
class WaveAudioDevice : public QObject
{
    Q_OBJECT
public:
    enum class Mode { NotOpen, Stopped, Playing, Recording };

    explicit WaveAudioDevice(std::unique_ptr<WaveBackend> backend = nullptr, QObject* parent = nullptr);
    ~WaveAudioDevice() override;

    // Each command returns its error code, which Error() keeps until the next command.
    uint32_t Open(const QString& hostPath);
    void Close();
    uint32_t Play(bool notify);
    uint32_t Record(bool notify);
    uint32_t Stop();
    uint32_t Seek(uint32_t ms);
    // To the first byte. Seek(0) goes to the end of a sound shorter than a millisecond,
    // whose length is 0 as well.
    uint32_t Rewind();
    uint32_t Save(const QString& hostPath);
    // The most sample data a recording may make the sound hold; a recording that reaches
    // it stops as failed. 0, and anything above what a WAV file can hold, mean the
    // latter. Tests set a small one, so that an unpaced input cannot fill the disk.
    void SetRecordLimit(int64_t bytes);
    // The host folder that holds the sound and the running recording while the file is
    // open; empty (the default) is the system's temporary folder. A program that shows
    // the free space of a drive spools there, so that a recording is seen filling it.
    void SetSpoolFolder(const QString& hostFolder) { mSpoolFolder = hostFolder; }
    QString SpoolFolder() const { return mSpoolFolder; }
    // Returns when a running play has ended; the event loop runs meanwhile, since the
    // end is reported through it.
    void WaitWhilePlaying();

    Mode GetMode() const;
    bool IsOpen() const { return mMode != Mode::NotOpen; }
    uint32_t Length() const;
    uint32_t Position() const;
    // The position is past the last byte (a play from there plays nothing).
    bool AtEnd() const { return currentPosition() >= mDataBytes; }
    const PcmWaveFormat& Format() const { return mFormat; }
    uint32_t Error() const { return mError; }
    // The text of the last command's error; empty when there is none.
    QString ErrorText() const { return mErrorText; }

    // Called in the event loop after a play or record that asked to notify has ended.
    std::function<void(WaveEnd end)> OnNotify;

private:
    std::unique_ptr<QTemporaryFile> newSpool() const;
    uint32_t fail(uint32_t code, const QString& text);
    uint32_t succeed();
    void endRunning(WaveEnd end);
    void finishRecording();
    void postNotify(WaveEnd end);
    void playEnded(const Result& end);
    void recordFailed(const QString& failure);
    void captured(const uint8_t* data, size_t size);
    void stopCapturing(const QString& failure);
    int64_t currentPosition() const;
    int64_t frameFloor(int64_t bytes) const;
    int64_t msToBytes(uint32_t ms) const;
    uint32_t bytesToMs(int64_t bytes) const;

    std::unique_ptr<WaveBackend> mBackend;
    Mode mMode = Mode::NotOpen;
    PcmWaveFormat mFormat;
    QString mSpoolFolder;
    std::unique_ptr<QTemporaryFile> mSpool; // the sound's sample data
    std::unique_ptr<QTemporaryFile> mTake;  // what the running recording has captured
    int64_t mDataBytes = 0;
    int64_t mTakeBytes = 0;
    int64_t mRecordLimit = kWavDataLimitBytes; // bytes of sample data
    uint64_t mRecordRun = 0; // a failure noticed in an earlier recording does not end this one
    int64_t mPosition = 0;   // bytes into the data, whole frames
    int64_t mRunStart = 0;   // where the running play or record began
    bool mRunNotify = false;
    bool mTakeFailed = false;
    uint64_t mOpenGeneration = 0; // notices of a file closed since are dropped
    uint32_t mError = 0;
    QString mErrorText;
};

} // namespace plat
