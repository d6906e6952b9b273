/*
 * Captures sound from a wave input device, hands the filled buffers to OnWaveIN, and separately
 * writes a short WAV file. SetRecordOn only opens the device; its notices then arrive as Qt
 * events, and WndProc queues the buffers, starts the capture and keeps it supplied. Switching off
 * closes the device and processes messages until the Closed notice sets FState to Empty. The
 * channel, rate and bit setters shape FRecordFormat, which goes into the file, while the capture
 * runs in the fixed FMeterFormat.
 */
#include "devices/wave.h"

#include "platform/audio/mmio.h"
#include "platform/vcl/messages.h"
#include "platform/core/ticks.h"
#include "platform/core/wait.h"
#include "platform/dos/drives.h"

#include <QCoreApplication>

#include <exception>

namespace {
constexpr uint32_t kBufferBytes = 1024;
constexpr int kMaxFileNameLength = 255;
constexpr uint32_t kStopWaitStepMs = 100;
} // namespace

TWave::TWave(QObject* owner) : QObject(owner)
{
    SetChannel(TChannel::Wave_Mono);
    SetSampleRate(TSampleRate::Wave_11025);
    SetSampleBits(TSampleBits::Wave_8bit);
    // These assignments win over the setters above, so a new object starts with two channels;
    // writing the fields directly makes the UpdateFormat call below necessary.
    FVchannel = 2;
    FVSampleBits = 8;
    FVSampleRate = 11025;
    UpdateFormat();
    FWaveFileName = QStringLiteral("c:\\radio.wav");
    FRecordMedia = TRecordMedia::Memory;
    FMeterFormat = plat::MakePcmFormat(2, 11025, 8);
}

TWave::~TWave()
{
    // The owner may be half destroyed: close the device without running the event loop
    // and without handing it any buffer; the notices still queued go with their buffers.
    mDestroying = true;
    if (FWaveIn) {
        FWaveIn->Close();
        FWaveIn.reset();
    }
    QCoreApplication::removePostedEvents(this, plat::WaveInEvent::EventType());
}

TChannel TWave::Channel() const
{
    return FVchannel == 2 ? TChannel::Wave_Stereo : TChannel::Wave_Mono;
}

void TWave::SetChannel(TChannel value)
{
    if (value == TChannel::Wave_Mono)
        FVchannel = 1;
    else if (value == TChannel::Wave_Stereo)
        FVchannel = 2;
    UpdateFormat();
}

TSampleBits TWave::SampleBits() const
{
    return FVSampleBits == 16 ? TSampleBits::Wave_16bit : TSampleBits::Wave_8bit;
}

void TWave::SetSampleBits(TSampleBits value)
{
    if (value == TSampleBits::Wave_8bit)
        FVSampleBits = 8;
    else if (value == TSampleBits::Wave_16bit)
        FVSampleBits = 16;
    UpdateFormat();
}

TSampleRate TWave::SampleRate() const
{
    if (FVSampleRate == 22050)
        return TSampleRate::Wave_22050;
    if (FVSampleRate == 44100)
        return TSampleRate::Wave_44100;
    return TSampleRate::Wave_11025;
}

void TWave::SetSampleRate(TSampleRate value)
{
    switch (value) {
    case TSampleRate::Wave_11025: FVSampleRate = 11025; break;
    case TSampleRate::Wave_22050: FVSampleRate = 22050; break;
    case TSampleRate::Wave_44100: FVSampleRate = 44100; break;
    }
    UpdateFormat();
}

void TWave::UpdateFormat()
{
    FRecordFormat.wFormatTag = 1;
    FRecordFormat.nChannels = uint16_t(FVchannel);
    FRecordFormat.nSamplesPerSec = uint32_t(FVSampleRate);
    FRecordFormat.wBitsPerSample = uint16_t(FVSampleBits);
    // The product first, one division at the end (in 64 bits, so that odd field values
    // cannot overflow); the block alignment in 16 bits.
    FRecordFormat.nAvgBytesPerSec = uint32_t(int64_t(FVchannel) * FVSampleRate * FVSampleBits / 8);
    // Two channels at 16 bits give 32 / 8 = 4 bytes; at 44100 samples a second the average above
    // is 176400.
    FRecordFormat.nBlockAlign = uint16_t(int16_t(FVchannel * FVSampleBits) / 8);
}

void TWave::SetRecordOn(bool Value)
{
    if (Value == FRecordOn)
        return;
    if (!Value) {
        // FRecordOn stays true while StopCapture waits, so handlers run by that wait still see
        // recording as on.
        StopCapture();
        FRecordOn = false;
        return;
    }
    try {
        OpenCapture();
        // Zero means the opening was accepted; recording itself begins later, with the Opened
        // notice.
        FRecordOn = FError == 0;
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        // With a zero code a device may be open despite the exception, so it is closed;
        // StopCapture also copes with there being none.
        if (FError == 0)
            StopCapture();
        FRecordOn = false;
        plat::MessageDlg(message, plat::TMsgDlgType::mtInformation, plat::mbOK);
    }
}

void TWave::OpenCapture()
{
    FMeterFormat = plat::MakePcmFormat(2, 11025, 8);
    FError = int16_t(plat::WaveIn::Open(FWaveIn, FMeterFormat, this));
}

void TWave::AddBuffer()
{
    auto buffer = std::make_unique<plat::WaveInBuffer>(kBufferBytes);
    FWaveIn->PrepareHeader(*buffer);
    // Ownership moves to the device here, after the header is prepared; the buffer comes back with
    // a Data notice.
    FWaveIn->AddBuffer(std::move(buffer));
}

void TWave::StopCapture()
{
    // A device whose open notice has not come yet is closed too (State is still Empty
    // then); without a device there is no close notice to wait for.
    if (!FWaveIn) {
        FState = TState::Empty;
        return;
    }
    // Set before Reset hands back the queued buffers: their Data notices then find a state other
    // than Recording and add no new ones.
    FState = TState::Stoping;
    try {
        FWaveIn->Stop();
        FWaveIn->Reset();
        FWaveIn->Close();
        FWaveIn.reset();
        plat::MessageWaitScope waiting;
        // The notices are posted events, so only processing messages lets Closed arrive; buffers
        // still on their way reach OnWaveIN during this wait.
        while (FState != TState::Empty)
            plat::ProcessMessagesUntil(plat::GetTickCount() + kStopWaitStepMs);
    } catch (const std::exception&) {
        // A stop must not fail: what a handler run by the wait raised (our errors, a
        // lack of memory) ends the wait and nothing else.
    }
}

bool TWave::event(QEvent* event)
{
    if (event->type() == plat::WaveInEvent::EventType()) {
        WndProc(event);
        return true;
    }
    return QObject::event(event);
}

void TWave::WndProc(QEvent* event)
{
    // The cast relies on event() passing on nothing but this event type.
    auto* notice = static_cast<plat::WaveInEvent*>(event);
    switch (notice->kind()) {
    case plat::WaveInEvent::Opened:
        if (!FWaveIn)
            return; // the device was switched off before it reported its opening
        if (FState == TState::Testing) {
            FState = TState::Empty;
            FWaveIn->Close();
            FWaveIn.reset();
            return;
        }
        // Two buffers are queued before the start, so one can fill while the other is being
        // handled.
        AddBuffer();
        AddBuffer();
        FWaveIn->Start();
        FState = TState::Recording;
        return;
    case plat::WaveInEvent::Data: {
        // The buffer is freed when this case ends, so the pointer given to OnWaveIN is valid only
        // during the call.
        std::unique_ptr<plat::WaveInBuffer> buffer = notice->takeBuffer();
        // The replacement is queued before the handler runs, so a slow handler does not hold up
        // the supply.
        if (FState == TState::Recording && FWaveIn)
            AddBuffer();
        if (FWaveIn)
            FWaveIn->UnprepareHeader(*buffer);
        if (OnWaveIN && !mDestroying)
            OnWaveIN(buffer->data.data(), int32_t(buffer->bytesRecorded));
        return;
    }
    case plat::WaveInEvent::Closed:
        FState = TState::Empty;
        return;
    }
}

bool TWave::CreateWaveFile(const QString& FileName)
{
    // Silence is the middle of the range: 0x80 for unsigned 8-bit samples, 0 for signed 16-bit
    // ones.
    const uint8_t silence = FVSampleBits == 16 ? 0x00 : 0x80;
    const uint8_t data[4] = {silence, silence, silence, silence};
    UpdateFormat();
    auto file = plat::MmioWriter::Create(plat::ToHostPath(FileName.left(kMaxFileNameLength)));
    if (!file)
        return false;

    plat::MmioChunk riff;
    riff.fccType = plat::StringToFOURCC("wave", true);
    if (file->CreateChunk(riff, true) != 0)
        return false;

    plat::MmioChunk chunk;
    chunk.ckid = plat::StringToFOURCC("fmt ", false);
    chunk.cksize = 16;
    uint8_t format[16];
    const plat::PcmWaveFormat& f = FRecordFormat;
    const uint32_t fields[6] = {f.wFormatTag, f.nChannels, f.nSamplesPerSec, f.nAvgBytesPerSec, f.nBlockAlign, f.wBitsPerSample};
    const int widths[6] = {2, 2, 4, 4, 2, 2};
    // Fields are laid out low byte first whatever the host's order: 11025 is 0x2B11 and becomes 11
    // 2B 00 00. The offset grows by the current width before i moves on, giving 0, 2, 4, 8, 12 and
    // 14.
    for (int i = 0, at = 0; i < 6; at += widths[i], ++i)
        for (int b = 0; b < widths[i]; ++b)
            format[at + b] = uint8_t(fields[i] >> (8 * b));
    if (file->CreateChunk(chunk, false) != 0 || file->Write(format, 16) != 16 || file->Ascend(chunk) != 0)
        return false;

    chunk.ckid = plat::StringToFOURCC("data", false);
    chunk.cksize = 0;
    if (file->CreateChunk(chunk, false) != 0 || file->Write(data, 4) != 4 || file->Ascend(chunk) != 0)
        return false;

    // The outer chunk is left last because its size covers both inner chunks.
    if (file->Ascend(riff) != 0)
        return false;
    // A failed close also counts as failure, since buffered data may only reach the disk then.
    return file->Close() == 0;
}
