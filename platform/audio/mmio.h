#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace plat {

// A four-character code as RIFF files store it ("RIFF", "WAVE", "fmt ").
uint32_t StringToFOURCC(const char* text, bool toUpper);

// A chunk being written: its identifier, size and, for a RIFF chunk, its form type.
struct MmioChunk
{
    uint32_t ckid = 0;
    uint32_t cksize = 0;
    uint32_t fccType = 0;
    int64_t dataOffset = 0; // where the chunk's data starts in the file
};

// The small RIFF writer the wave template is made with: create a file, open chunks, write
// their data, ascend out of them (the size is patched to what was written and an odd
// size gets its pad byte), close. Results are 0 for success, as the chunk calls give them.
class MmioWriter
{
public:
    // Creates or empties the file, never through a symbolic link and never anything but a
    // regular file (a FIFO in its place is refused without waiting); nullptr when it fails.
    static std::unique_ptr<MmioWriter> Create(const QString& hostPath);
    ~MmioWriter();

    uint16_t CreateChunk(MmioChunk& chunk, bool riff);
    // The count written, or -1.
    int32_t Write(const void* data, int32_t count);
    uint16_t Ascend(MmioChunk& chunk);
    uint16_t Close();

private:
    explicit MmioWriter(int fd) : mFd(fd) {}
    bool writeAll(const void* data, size_t count);

    int mFd;
    int64_t mOffset = 0;
};

} // namespace plat
