#pragma once

#include <QByteArray>

#include <cstdint>

// Builders for small WAV files in tests: each piece as the file stores it.
namespace wavbytes {

inline QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

inline QByteArray le16(uint16_t v)
{
    return le32(v).left(2);
}

// A chunk with its size field (declared, or the body's) and its pad byte.
inline QByteArray chunk(const char* id, const QByteArray& body, int64_t declared = -1)
{
    QByteArray c = QByteArray(id, 4) + le32(uint32_t(declared >= 0 ? declared : body.size())) + body;
    if (body.size() % 2 != 0)
        c += '\0';
    return c;
}

inline QByteArray fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byteRate, uint16_t align, uint16_t bits)
{
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(byteRate) + le16(align) + le16(bits));
}

inline QByteArray pcm(uint16_t channels, uint32_t rate, uint16_t bits)
{
    const uint16_t align = uint16_t(channels * bits / 8);
    return fmt(1, channels, rate, rate * align, align, bits);
}

inline QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace wavbytes
