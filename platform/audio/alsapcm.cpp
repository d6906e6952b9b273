/*
 * Opens an ALSA PCM for playback or capture and turns ALSA errors into wave input result codes.
 * OpenAlsaPcm follows a fixed order: open, hardware parameters, software parameters derived from
 * the period the device granted, then prepare. A checked step that fails ends the sequence and
 * leaves no handle open. On success the caller owns a prepared handle and must close it.
 */
#include "platform/audio/alsapcm.h"
#include "platform/audio/wavein.h"

#include <QByteArray>

#include <cerrno>

#include <alsa/asoundlib.h>

namespace plat {

namespace {
// Wishes, not demands: half a second of buffer in 25 ms periods, about 5512 and 275 frames at
// 11025 Hz.
constexpr unsigned kBufferTimeUs = 500000;
constexpr unsigned kPeriodTimeUs = 25000;

QString stepFailure(const char* step, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(snd_strerror(error)));
}
} // namespace

QString PcmDeviceName()
{
    // Read on each call; unset and empty both select ALSA's default device.
    const QByteArray name = qgetenv("TUNORA_PCM");
    return name.isEmpty() ? QStringLiteral("default") : QString::fromLocal8Bit(name);
}

// Expects the negative codes ALSA returns; a positive errno would end up as kWaveInFailed.
uint16_t WaveResultForAlsaError(int error)
{
    switch (error) {
    case -ENOENT:
    case -ENODEV:
    case -ENXIO:
        return kWaveInNoDevice;
    case -EBUSY:
    case -EAGAIN:
        return kWaveInBusy;
    case -ENOMEM:
        return kWaveInNoMemory;
    default:
        return kWaveInFailed;
    }
}

Expected<snd_pcm_t*> OpenAlsaPcm(bool capture, const PcmWaveFormat& format)
{
    snd_pcm_t* pcm = nullptr;
    const QByteArray name = PcmDeviceName().toLocal8Bit();
    int error = snd_pcm_open(&pcm, name.constData(), capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                             SND_PCM_NONBLOCK);
    if (error < 0)
        return Error{WaveResultForAlsaError(error), stepFailure("cannot open the sound device", error)};
    // The steps that fix the format report a refusal as a bad format; the others as what
    // their error means.
    auto fail = [&](const char* step, int err, bool formatStep) {
        // The handle is closed here, so a failing step only has to return. -EINVAL from a format
        // step gives 32, while -EBUSY from the same step still gives 4.
        snd_pcm_close(pcm);
        return Error{formatStep && err == -EINVAL ? int(kWaveInBadFormat) : int(WaveResultForAlsaError(err)),
                     stepFailure(step, err)};
    };

    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    if ((error = snd_pcm_hw_params_any(pcm, hw)) < 0)
        return fail("no configuration", error, false);
    if ((error = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0)
        return fail("interleaved access refused", error, true);
    const snd_pcm_format_t sampleFormat = format.wBitsPerSample == 16 ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_U8;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return fail("sample size refused", -EINVAL, true);
    if ((error = snd_pcm_hw_params_set_format(pcm, hw, sampleFormat)) < 0)
        return fail("sample format refused", error, true);
    if ((error = snd_pcm_hw_params_set_channels(pcm, hw, format.nChannels)) < 0)
        return fail("channel count refused", error, true);
    // Direction 0 asks for exactly this rate; a merely similar one counts as a refusal, since it
    // would shift pitch and timing.
    if ((error = snd_pcm_hw_params_set_rate(pcm, hw, format.nSamplesPerSec, 0)) < 0)
        return fail("sample rate refused", error, true);
    unsigned bufferTime = kBufferTimeUs;
    unsigned periodTime = kPeriodTimeUs;
    snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr);
    snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr);
    if ((error = snd_pcm_hw_params(pcm, hw)) < 0)
        return fail("cannot set the format", error, true);

    snd_pcm_uframes_t period = 0;
    snd_pcm_uframes_t buffer = 0;
    // The device may have settled on other times than those asked for, so the thresholds below use
    // what it granted. The period stays 0 if this query fails, hence the fallback to 1.
    snd_pcm_get_params(pcm, &buffer, &period);
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    snd_pcm_sw_params_current(pcm, sw);
    snd_pcm_sw_params_set_avail_min(pcm, sw, period > 0 ? period : 1);
    // Playback starts once a period is written (capture is started explicitly).
    snd_pcm_sw_params_set_start_threshold(pcm, sw, capture ? 1 : (period > 0 ? period : 1));
    if ((error = snd_pcm_sw_params(pcm, sw)) < 0)
        return fail("cannot set the start rules", error, false);
    if ((error = snd_pcm_prepare(pcm)) < 0)
        return fail("cannot prepare the device", error, false);
    return pcm;
}

} // namespace plat
