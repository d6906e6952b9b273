#pragma once

#include "platform/audio/pcmformat.h"
#include "platform/audio/wavein.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

enum class TState { Empty, Recording, Sampling, Playing, Pausing, Testing, Stoping };
enum class TChannel { Wave_Mono, Wave_Stereo };
enum class TSampleRate { Wave_11025, Wave_22050, Wave_44100 };
enum class TSampleBits { Wave_8bit, Wave_16bit };
enum class TRecordMedia { Memory, Disk };

// Called for every buffer the wave input hands back; dataPtr is valid during the call only.
using TOnWaveINEvent = std::function<void(const uint8_t* dataPtr, int32_t Len)>;

// Live capture of the sound card's input in a small fixed format for the level meter and
// the device test, and the 48-byte template WAV file the recorder records into.
class TWave : public QObject
{
    Q_OBJECT
public:
    explicit TWave(QObject* owner = nullptr);
    ~TWave() override;

    int16_t Error() const { return FError; }
    // The template format; plain values, read again by CreateWaveFile.
    int16_t Vchannel() const { return FVchannel; }
    void SetVchannel(int16_t value) { FVchannel = value; }
    int32_t VSampleRate() const { return FVSampleRate; }
    void SetVSampleRate(int32_t value) { FVSampleRate = value; }
    int16_t VSampleBits() const { return FVSampleBits; }
    void SetVSampleBits(int16_t value) { FVSampleBits = value; }

    TChannel Channel() const;
    void SetChannel(TChannel value);
    TSampleBits SampleBits() const;
    void SetSampleBits(TSampleBits value);
    TSampleRate SampleRate() const;
    void SetSampleRate(TSampleRate value);

    TState State() const { return FState; }
    void SetState(TState value) { FState = value; }
    bool RecordOn() const { return FRecordOn; }
    void SetRecordOn(bool Value);

    QString WaveFileName() const { return FWaveFileName; }
    void SetWaveFileName(const QString& name) { FWaveFileName = name.left(79); }
    TRecordMedia RecordMedia() const { return FRecordMedia; }
    void SetRecordMedia(TRecordMedia value) { FRecordMedia = value; }

    // Writes the template in the current format; false when any step fails.
    bool CreateWaveFile(const QString& FileName);

    TOnWaveINEvent OnWaveIN;

protected:
    bool event(QEvent* event) override;

private:
    void OpenCapture();
    void StopCapture();
    void AddBuffer();
    void UpdateFormat();
    void WndProc(QEvent* event);

    int16_t FVchannel = 2;
    int16_t FVSampleBits = 8;
    int32_t FVSampleRate = 11025;
    plat::PcmWaveFormat FRecordFormat;
    plat::PcmWaveFormat FMeterFormat;
    std::unique_ptr<plat::WaveIn> FWaveIn;
    int16_t FError = 0;
    TRecordMedia FRecordMedia = TRecordMedia::Memory;
    bool FRecordOn = false;
    TState FState = TState::Empty;
    QString FWaveFileName;
    bool mDestroying = false; // buffers are no longer handed out
};
