#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The ALSA setup of the sound tests: the system's configuration plus a PCM
// "tunora_capture" that captures the bytes of a generated file, unpaced and without a
// sound card. Install it before the first ALSA call of the process (ALSA reads its
// configuration once); then choose which PCM the code under test opens.
class AlsaTestConfig
{
public:
    explicit AlsaTestConfig(int inputBytes = 1 << 18);

    // The bytes the capture PCM delivers first (after them it delivers silence).
    const QByteArray& input() const { return mInput; }

    void useCapture();
    void useMissingDevice();
    // The sound server the test script started, through ALSA's "pulse" PCM; false when
    // there is none.
    bool usePulse();

private:
    QTemporaryDir mDir;
    QByteArray mInput;
};
