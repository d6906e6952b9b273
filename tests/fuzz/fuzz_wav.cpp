// The WAV reading path on arbitrary bytes: a refusal is fine, a crash or a hang is not.
#include "platform/audio/wavfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
class MemorySource : public plat::WavSource
{
public:
    MemorySource(const uint8_t* data, size_t size) : mData(data), mSize(int64_t(size)) {}
    int64_t Size() const override { return mSize; }
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override
    {
        if (offset < 0 || count < 0 || offset >= mSize)
            return 0;
        const int64_t n = std::min(count, mSize - offset);
        std::memcpy(buffer, mData + offset, size_t(n));
        return n;
    }

private:
    const uint8_t* mData;
    int64_t mSize;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source(data, size);
    plat::PcmWaveFormat format;
    size_t total = 0;
    const plat::Result read = plat::ReadWav(source, format, [&](const uint8_t* bytes, size_t n) {
        // Touch every byte handed out, so a read past the buffer shows under ASan.
        for (size_t i = 0; i < n; ++i)
            total += bytes[i];
        return true;
    });
    if (read && !plat::IsSupportedPcm(format))
        __builtin_trap(); // accepted a format that was to be refused
    return 0;
}
