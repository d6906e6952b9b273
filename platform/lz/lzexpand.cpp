#include "platform/lz/lzexpand.h"

#include "platform/core/fdio.h"
#include "platform/dos/drives.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kMaxHandles = 16;
constexpr size_t kPlainCopyBytes = 64 * 1024;
constexpr size_t kOutputBufferBytes = 64 * 1024;
constexpr unsigned char kSzddSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};

// A slot is free when isOpen is false, whatever fd holds. ownsFd decides whether LZClose closes
// the descriptor.
struct LzFile
{
    int fd = -1;
    bool ownsFd = false;
    bool isOpen = false;
};

std::mutex& tableMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::array<LzFile, kMaxHandles>& handleTable()
{
    static std::array<LzFile, kMaxHandles> files;
    return files;
}

// Takes the lowest free slot, so the number of a closed handle is soon used again. When the table
// is full, fd stays open and remains the caller's to close.
int16_t addHandle(int fd, bool ownsFd)
{
    const std::lock_guard lock(tableMutex());
    auto& files = handleTable();
    for (int16_t h = 0; h < kMaxHandles; ++h) {
        if (!files[h].isOpen) {
            files[h] = {fd, ownsFd, true};
            return h;
        }
    }
    return LZERROR_BADINHANDLE;
}

bool isWriteStyle(uint16_t style)
{
    return (style & (OF_WRITE | OF_CREATE)) != 0;
}

// One side of a copy as libmspack sees it: the source read from its start with pread, so
// that the decoder's seeks are only an offset; the destination written in order, with
// the header's length as a hard limit. The decoder hands out its output a byte at a
// time, so the destination collects it in a buffer of its own.
struct StreamFile
{
    int fd = -1;
    off_t offset = 0;
    int64_t written = 0;      // taken from the decoder, buffered or on disk
    int64_t limit = 0;
    bool passedLimit = false; // the data goes on beyond the declared length
    bool writeFailed = false;
    unsigned char* buffer = nullptr;
    size_t buffered = 0;
};

StreamFile* stream(mspack_file* file)
{
    return reinterpret_cast<StreamFile*>(file);
}

// Repeats a read that a signal interrupted. The result may still be shorter than count, and is 0
// at the end of the file.
ssize_t readAt(int fd, void* buffer, size_t count, off_t offset)
{
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, count, offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// libmspack hands our "file names" to open unchanged: they are the StreamFiles of the
// copy, so nothing is opened by name and nothing is allocated per file.
mspack_file* streamOpen(mspack_system*, const char* filename, int)
{
    return reinterpret_cast<mspack_file*>(const_cast<char*>(filename));
}

// Nothing to release: the StreamFiles are locals of expand, and the descriptors belong to the
// handle table or its callers.
void streamClose(mspack_file*) {}

int streamRead(mspack_file* file, void* buffer, int bytes)
{
    StreamFile* s = stream(file);
    if (bytes < 0)
        return -1;
    const ssize_t n = readAt(s->fd, buffer, size_t(bytes), s->offset);
    if (n < 0)
        return -1;
    // pread leaves the descriptor's position alone, so the next read depends on this step.
    s->offset += n;
    return int(n);
}

// Empties the buffer even when the write fails. writeFailed then stays set, so every later call
// reports failure too.
bool flush(StreamFile* s)
{
    if (s->buffered > 0 && !WriteAll(s->fd, s->buffer, s->buffered))
        s->writeFailed = true;
    s->buffered = 0;
    return !s->writeFailed;
}

int streamWrite(mspack_file* file, void* buffer, int bytes)
{
    StreamFile* s = stream(file);
    if (bytes < 0 || s->writeFailed)
        return -1;
    size_t take = size_t(bytes);
    // With a limit of 100 and 98 bytes written, a block of 5 keeps its first 2 and sets
    // passedLimit.
    if (s->written + bytes > s->limit) {
        take = size_t(s->limit - s->written);
        s->passedLimit = true;
    }
    const auto* bytesIn = static_cast<const unsigned char*>(buffer);
    for (size_t done = 0; done < take;) {
        // Flushed only when more data arrives for a full buffer, so the last bytes always wait for
        // the final flush in expand.
        if (s->buffered == kOutputBufferBytes && !flush(s))
            return -1;
        const size_t n = std::min(take - done, kOutputBufferBytes - s->buffered);
        std::memcpy(s->buffer + s->buffered, bytesIn + done, n);
        s->buffered += n;
        done += n;
    }
    s->written += int64_t(take);
    // A short count stops the decoder at the limit.
    return s->passedLimit ? -1 : bytes;
}

int streamSeek(mspack_file* file, off_t offset, int mode)
{
    StreamFile* s = stream(file);
    off_t base = 0;
    if (mode == MSPACK_SYS_SEEK_CUR) {
        base = s->offset;
    } else if (mode == MSPACK_SYS_SEEK_END) {
        struct stat st{};
        if (::fstat(s->fd, &st) != 0)
            return -1;
        base = st.st_size;
    }
    // Refuses a position before the start: from offset 10, a move of -11 fails and one of -10
    // gives 0. A position past the end is accepted, and reads there return 0 bytes.
    if (offset < 0 && base < -offset)
        return -1;
    s->offset = base + offset;
    return 0;
}

off_t streamTell(mspack_file* file)
{
    return stream(file)->offset;
}

void streamMessage(mspack_file*, const char*, ...) {}

void* memAlloc(mspack_system*, size_t bytes)
{
    return std::malloc(bytes);
}

void memFree(void* p)
{
    std::free(p);
}

// libmspack passes the source first, the reverse of memmove's order.
void memCopy(void* source, void* destination, size_t bytes)
{
    std::memmove(destination, source, bytes);
}

// The entries must follow the field order of mspack_system, whose last field has to be null.
mspack_system streamSystem = {streamOpen, streamClose, streamRead, streamWrite, streamSeek,
                              streamTell, streamMessage, memAlloc, memFree, memCopy, nullptr};

// The counterpart of streamOpen, which casts the pointer back. The result is not text and must
// never be read as a string.
const char* asName(StreamFile* file)
{
    return reinterpret_cast<const char*>(file);
}

int64_t expand(int sourceFd, int destinationFd)
{
    int selftest = MSPACK_ERR_OK;
    MSPACK_SYS_SELFTEST(selftest);
    if (selftest != MSPACK_ERR_OK)
        return LZERROR_GLOBALLOC;
    msszdd_decompressor* decoder = mspack_create_szdd_decompressor(&streamSystem);
    if (!decoder)
        return LZERROR_GLOBALLOC;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kOutputBufferBytes]);
    if (!buffer) {
        mspack_destroy_szdd_decompressor(decoder);
        return LZERROR_GLOBALLOC;
    }
    StreamFile in{sourceFd};
    StreamFile out{destinationFd};
    out.buffer = buffer.get();
    int64_t result = LZERROR_READ;
    if (msszddd_header* header = decoder->open(decoder, asName(&in))) {
        // The decoder stops quietly where the data ends and would go on decoding whatever
        // follows the data, so the declared length is checked here: short output is a
        // cut file, and bytes after the declared length are not part of the file. Our
        // write refuses them, which is how the decoder is stopped there.
        out.limit = int64_t(uint32_t(header->length));
        const int error = decoder->extract(decoder, header, asName(&out));
        flush(&out);
        const bool stoppedAtLimit = out.passedLimit && error == MSPACK_ERR_WRITE;
        if (out.writeFailed)
            result = LZERROR_WRITE;
        else if (error == MSPACK_ERR_NOMEMORY)
            result = LZERROR_GLOBALLOC;
        else if ((error == MSPACK_ERR_OK || stoppedAtLimit) && out.written == out.limit)
            result = out.written;
        decoder->close(decoder, header);
    } else if (decoder->last_error(decoder) == MSPACK_ERR_NOMEMORY) {
        result = LZERROR_GLOBALLOC;
    }
    mspack_destroy_szdd_decompressor(decoder);
    return result;
}

int64_t copyPlain(int sourceFd, int destinationFd)
{
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kPlainCopyBytes]);
    if (!buffer)
        return LZERROR_GLOBALLOC;
    // Serves as both the read offset and the returned length, so an empty source gives 0.
    int64_t done = 0;
    for (;;) {
        const ssize_t n = readAt(sourceFd, buffer.get(), kPlainCopyBytes, off_t(done));
        if (n < 0)
            return LZERROR_READ;
        if (n == 0)
            return done;
        if (!WriteAll(destinationFd, buffer.get(), size_t(n)))
            return LZERROR_WRITE;
        done += n;
    }
}

bool hasSignature(int fd)
{
    // A file shorter than eight bytes fails the count test and is copied plain. A read error also
    // gives false, leaving copyPlain to try the read again.
    unsigned char head[sizeof kSzddSignature] = {};
    return readAt(fd, head, sizeof head, 0) == ssize_t(sizeof head)
        && std::memcmp(head, kSzddSignature, sizeof head) == 0;
}

} // namespace

int16_t LZOpenFile(const QString& fileName, uint16_t style)
{
    const QString hostPath = ToHostPath(fileName);
    if (hostPath.isEmpty())
        return LZERROR_BADINHANDLE;
    // Non-blocking, so that a FIFO at the name cannot stall the opening; only regular
    // files are kept.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // OF_CREATE makes or empties the file. OF_WRITE without it needs an existing file and keeps
    // its contents.
    if (isWriteStyle(style))
        flags |= O_WRONLY | ((style & OF_CREATE) ? O_CREAT | O_TRUNC : 0);
    else
        flags |= O_RDONLY;
    const int fd = ::open(QFile::encodeName(hostPath).constData(), flags, 0666);
    if (fd < 0)
        return LZERROR_BADINHANDLE;
    // Checked on the open descriptor, not by name, so the file tested is the very one that is
    // kept. O_NONBLOCK has done its work by then and is cleared.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return LZERROR_BADINHANDLE;
    }
    // The table owns the descriptor from here on, unless no slot was free; then it is closed
    // below.
    const int16_t handle = addHandle(fd, true);
    if (handle < 0)
        ::close(fd);
    return handle;
}

// The style is ignored, as the descriptor already has its access mode. The caller keeps ownership,
// and LZClose only frees the slot.
int16_t LZOpenDescriptor(int fd, uint16_t)
{
    return fd < 0 ? LZERROR_BADINHANDLE : addHandle(fd, false);
}

// The descriptor is lent, not duplicated. The lock covers just the lookup, so a handle must stay
// open while its descriptor is in use, including throughout LZCopy.
int LZDescriptor(int16_t handle)
{
    const std::lock_guard lock(tableMutex());
    if (handle < 0 || handle >= kMaxHandles || !handleTable()[handle].isOpen)
        return -1;
    return handleTable()[handle].fd;
}

int64_t LZCopy(int16_t source, int16_t destination)
{
    // Looked up first, so two bad handles give LZERROR_BADINHANDLE.
    const int sourceFd = LZDescriptor(source);
    if (sourceFd < 0)
        return LZERROR_BADINHANDLE;
    const int destinationFd = LZDescriptor(destination);
    if (destinationFd < 0)
        return LZERROR_BADOUTHANDLE;
    return hasSignature(sourceFd) ? expand(sourceFd, destinationFd) : copyPlain(sourceFd, destinationFd);
}

// A handle that is out of range or already closed is ignored. Closing and clearing happen under
// one lock, so no other thread can take the slot in between.
void LZClose(int16_t handle)
{
    const std::lock_guard lock(tableMutex());
    if (handle < 0 || handle >= kMaxHandles || !handleTable()[handle].isOpen)
        return;
    LzFile& file = handleTable()[handle];
    if (file.ownsFd)
        ::close(file.fd);
    file = {};
}

} // namespace plat
