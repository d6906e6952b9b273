#pragma once

#include "platform/audio/wavfile.h"

#include <QByteArray>
#include <QString>

// The sample data of a WAV file as our reader finds it; error says why it was refused.
inline QByteArray ReadWavData(const QString& path, QString& error)
{
    plat::PcmWaveFormat format;
    QByteArray data;
    error = plat::ReadWavFile(path, format, [&](const uint8_t* d, size_t n) {
        data.append(reinterpret_cast<const char*>(d), qsizetype(n));
        return true;
    }).Text();
    return data;
}
