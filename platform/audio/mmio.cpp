/*
 * Writes RIFF files one chunk at a time through a file descriptor. CreateChunk puts out a header
 * with a provisional size, Write appends data, and Ascend corrects the size once the data is
 * complete. Every write goes through writeAll, which advances the running offset that the size
 * calculation relies on, so nested chunks must be ascended innermost first.
 */
#include "platform/audio/mmio.h"

#include "platform/core/fdio.h"
#include "platform/core/hostfile.h"

#include <QFile>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {
constexpr uint16_t kMmioCannotWrite = 0x10D; // a chunk call could not write its bytes

void putLe32(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(value >> (8 * i));
}
} // namespace

// The first character lands in the lowest byte, so "RIFF" gives 0x46464952 and putLe32 stores it
// in reading order.
uint32_t StringToFOURCC(const char* text, bool toUpper)
{
    uint32_t code = 0;
    // Once the terminator is met, no further characters are read from text.
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        if (!ended && text[i] == '\0')
            ended = true;
        // A short text is filled with blanks, as "fmt " needs its trailing one.
        unsigned char c = ended ? ' ' : static_cast<unsigned char>(text[i]);
        if (toUpper)
            c = static_cast<unsigned char>(std::toupper(c));
        code |= uint32_t(c) << (8 * i);
    }
    return code;
}

std::unique_ptr<MmioWriter> MmioWriter::Create(const QString& hostPath)
{
    if (hostPath.isEmpty())
        return nullptr;
    // Emptied only once it is known to be a regular file of its own name.
    const Expected<int> opened = OpenRegularFile(hostPath, O_WRONLY | O_CREAT, LinkRule::Refuse);
    if (!opened)
        return nullptr;
    const int fd = *opened;
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<MmioWriter>(new MmioWriter(fd));
}

MmioWriter::~MmioWriter()
{
    Close();
}

bool MmioWriter::writeAll(const void* data, size_t count)
{
    if (!plat::WriteAll(mFd, data, count))
        return false;
    mOffset += int64_t(count);
    return true;
}

uint16_t MmioWriter::CreateChunk(MmioChunk& chunk, bool riff)
{
    if (mFd < 0)
        return kMmioCannotWrite;
    uint8_t header[12];
    if (riff)
        chunk.ckid = StringToFOURCC("RIFF", false);
    putLe32(header, chunk.ckid);
    putLe32(header + 4, chunk.cksize);
    putLe32(header + 8, chunk.fccType);
    // The form type counts as data: a RIFF header at offset 0 gives dataOffset 8 while writing
    // continues at 12.
    chunk.dataOffset = mOffset + 8;
    return writeAll(header, riff ? 12 : 8) ? 0 : kMmioCannotWrite;
}

int32_t MmioWriter::Write(const void* data, int32_t count)
{
    if (mFd < 0 || count < 0)
        return -1;
    return writeAll(data, size_t(count)) ? count : -1;
}

uint16_t MmioWriter::Ascend(MmioChunk& chunk)
{
    if (mFd < 0)
        return kMmioCannotWrite;
    const int64_t size = mOffset - chunk.dataOffset;
    if (size < 0 || size > int64_t(UINT32_MAX))
        return kMmioCannotWrite;
    if (uint32_t(size) != chunk.cksize) {
        chunk.cksize = uint32_t(size);
        uint8_t field[4];
        putLe32(field, chunk.cksize);
        // pwrite leaves the file position alone, so later writes still append at the end.
        if (::pwrite(mFd, field, 4, chunk.dataOffset - 4) != 4)
            return kMmioCannotWrite;
    }
    // The pad byte is left out of this chunk's size but advances mOffset, so the enclosing chunk
    // counts it: 5 data bytes add 8 + 5 + 1 = 14 to the parent.
    if (size % 2 != 0) {
        const uint8_t pad = 0;
        if (!writeAll(&pad, 1))
            return kMmioCannotWrite;
    }
    return 0;
}

uint16_t MmioWriter::Close()
{
    if (mFd < 0)
        return 0;
    const int result = ::close(mFd);
    // Cleared even when close fails, so the destructor cannot close a descriptor number that has
    // since been reused.
    mFd = -1;
    return result == 0 ? 0 : kMmioCannotWrite;
}

} // namespace plat
