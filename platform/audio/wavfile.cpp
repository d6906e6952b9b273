/*
 * Reads and writes PCM wave files, using libsndfile for the coding and its own checks around it.
 * For reading, walkChunks finds the format and data, checkFormat limits the format, and libsndfile
 * then opens the same bytes through the vio callbacks and must agree with the walk before sample
 * data goes to the sink. For writing, bytes are copied from a descriptor through libsndfile into a
 * ReplacingFile, which takes the target's place only at Commit. Problems in a file's content
 * travel as text, an empty string meaning none.
 */
#include "platform/audio/wavfile.h"

#include "platform/core/hostfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {
// The largest piece held in memory while copying in either direction.
constexpr size_t kCopyBytes = 65536;
constexpr uint16_t kFormatPcm = 1;

// The bytes are widened to unsigned before shifting, since a top byte of 0x80 or more shifted by
// 24 does not fit an int. The bytes 44 AC 00 00 (hex) give 44100.
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

// A file whose content is refused.
Error badContent(const QString& why)
{
    return {kBadContent, why};
}

// A file descriptor that closes itself.
class Fd
{
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() { reset(); }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }
    void reset() { if (mFd >= 0) ::close(mFd); mFd = -1; }

private:
    int mFd;
};

// Borrows the descriptor and does not close it, so the owner must outlive this object. pread
// leaves the descriptor's own offset alone.
class FileSource : public WavSource
{
public:
    FileSource(int fd, int64_t size) : mFd(fd), mSize(size) {}
    int64_t Size() const override { return mSize; }
    int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override
    {
        int64_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(mFd, static_cast<char*>(buffer) + done, size_t(count - done), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            // End of file ends the loop with a short count; callers compare it with what they
            // asked for.
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }

private:
    int mFd;
    int64_t mSize;
};

// Where the sample data lies, as the chunk walk found it.
struct WavLayout
{
    PcmWaveFormat format;
    int64_t dataOffset = 0;
    int64_t dataBytes = 0;
};

// Returns the reason for refusing the file, or an empty string once layout is filled. The walk
// ends at the first data chunk, so nothing after that is examined.
QString walkChunks(WavSource& source, WavLayout& layout)
{
    const int64_t size = source.Size();
    uint8_t header[12];
    if (size < 12 || source.ReadAt(0, header, 12) != 12)
        return QStringLiteral("The file is too short to be a wave file.");
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return QStringLiteral("The file is not a RIFF wave file.");

    bool haveFormat = false;
    // Offsets are 64-bit, so adding a 32-bit chunk size to one cannot wrap.
    int64_t at = 12;
    for (;;) {
        uint8_t chunk[8];
        // The difference can be negative: if a last odd-sized chunk lacks its pad byte, at lies
        // one past the end. That too counts as having no further chunk.
        if (size - at < 8 || source.ReadAt(at, chunk, 8) != 8)
            return haveFormat ? QStringLiteral("The wave file has no data chunk.")
                              : QStringLiteral("The wave file has no format chunk.");
        const int64_t chunkSize = le32(chunk + 4);
        const int64_t body = at + 8;
        const bool isFormat = std::memcmp(chunk, "fmt ", 4) == 0;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        if (chunkSize > size - body) {
            if (isData)
                return QStringLiteral("The wave file's data runs past the end of the file.");
            return QStringLiteral("The wave file is cut off inside a chunk.");
        }
        if (isFormat) {
            if (haveFormat)
                return QStringLiteral("The wave file has two format chunks.");
            // The six fields read below take 16 bytes. A longer format chunk is accepted and its
            // extra bytes are skipped with the chunk.
            if (chunkSize < 16)
                return QStringLiteral("The wave file's format chunk is too short.");
            uint8_t f[16];
            if (source.ReadAt(body, f, 16) != 16)
                return QStringLiteral("The wave file's format chunk cannot be read.");
            PcmWaveFormat& format = layout.format;
            format.wFormatTag = le16(f);
            format.nChannels = le16(f + 2);
            format.nSamplesPerSec = le32(f + 4);
            format.nAvgBytesPerSec = le32(f + 8);
            format.nBlockAlign = le16(f + 12);
            format.wBitsPerSample = le16(f + 14);
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat)
                return QStringLiteral("The wave file's data comes before its format.");
            layout.dataOffset = body;
            layout.dataBytes = chunkSize;
            return {};
        }
        // Chunks start at even offsets, and the pad byte is not part of the stored size. A 5-byte
        // chunk at 12 has its body at 20, and the next chunk starts at 20 + 5 + 1 = 26.
        at = body + chunkSize + (chunkSize & 1);
    }
}

// The specific tests run first so that each cause gets its own message; what IsSupportedPcm still
// refuses is reported as a mismatch. For 16-bit stereo at 44100 the matching values are a block
// alignment of 4 and 176400 bytes a second. ReadWav divides by nBlockAlign, so this check has to
// come before it.
QString checkFormat(const PcmWaveFormat& format)
{
    if (format.wFormatTag != kFormatPcm)
        return QStringLiteral("The wave file does not hold plain PCM sound (format %1).").arg(format.wFormatTag);
    if (format.nChannels != 1 && format.nChannels != 2)
        return QStringLiteral("The wave file has %1 channels; only mono and stereo are played.").arg(format.nChannels);
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return QStringLiteral("The wave file has %1-bit samples; only 8 and 16 bits are played.").arg(format.wBitsPerSample);
    if (format.nSamplesPerSec == 0 || format.nSamplesPerSec > 192000)
        return QStringLiteral("The wave file's sample rate %1 is not usable.").arg(format.nSamplesPerSec);
    if (!IsSupportedPcm(format))
        return QStringLiteral("The wave file's block alignment or byte rate does not match its format.");
    return {};
}

// libsndfile reads through these, so files and memory take one path. It is shown the
// file only up to the end of the sample data: the chunk walk has checked everything
// before that, and what follows (trailing chunks with any sizes) cannot mislead it.
struct VirtualFile
{
    WavSource* source;
    int64_t size;
    int64_t position = 0;
};

sf_count_t vioSize(void* user)
{
    return static_cast<VirtualFile*>(user)->size;
}

sf_count_t vioSeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<VirtualFile*>(user);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->size;
    // With SEEK_SET the base stays 0. A target past the end is accepted, and a read from there
    // yields nothing.
    const int64_t target = base + offset;
    if (target < 0)
        return -1;
    file->position = target;
    return target;
}

sf_count_t vioRead(void* ptr, sf_count_t count, void* user)
{
    auto* file = static_cast<VirtualFile*>(user);
    // The clamp keeps reads inside the visible part: with size 1000 and position 900, a request
    // for 200 bytes reads 100. A position past the end makes the difference negative, which
    // becomes 0.
    const int64_t n = file->source->ReadAt(file->position, ptr, std::clamp<int64_t>(file->size - file->position, 0, count));
    if (n > 0)
        file->position += n;
    // The callback has no error value, so a failed read looks like the end of the file. ReadWav
    // notices it by the short count.
    return n < 0 ? 0 : n;
}

// libsndfile's table has a slot for writing, but the sound is opened for reading only, so nothing
// is accepted here.
sf_count_t vioWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t vioTell(void* user)
{
    return static_cast<VirtualFile*>(user)->position;
}

} // namespace

Result ReadWav(WavSource& source, PcmWaveFormat& format, const WavDataSink& sink)
{
    WavLayout layout;
    QString problem = walkChunks(source, layout);
    if (problem.isEmpty())
        problem = checkFormat(layout.format);
    if (!problem.isEmpty())
        return badContent(problem);

    // The visible size ends with the data: data at offset 44 with 1000 bytes gives 1044.
    VirtualFile file{&source, layout.dataOffset + layout.dataBytes};
    SF_VIRTUAL_IO io{vioSize, vioSeek, vioRead, vioWrite, vioTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        return badContent(QStringLiteral("The wave file cannot be read: %1").arg(QString::fromLocal8Bit(sf_strerror(nullptr))));
    // Declared after file and io, so the sound is closed on each return while the objects it reads
    // through still exist.
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(sound, sf_close);

    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const int expectedSubtype = layout.format.wBitsPerSample == 16 ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_U8;
    // Only whole frames count: 1001 data bytes with a block alignment of 4 make 250 frames, and
    // the last byte is not delivered.
    const int64_t frames = layout.dataBytes / layout.format.nBlockAlign;
    // The amount to read comes from the chunk walk and the bytes from libsndfile, so both must
    // have understood the header alike.
    if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV || subtype != expectedSubtype
        || info.channels != layout.format.nChannels || info.samplerate != int(layout.format.nSamplesPerSec)
        || info.frames != frames)
        return badContent(QStringLiteral("The wave file's header contradicts itself."));

    // Raw reading keeps the bytes as stored: unsigned 8-bit or little-endian 16-bit.
    std::vector<uint8_t> chunk(kCopyBytes / layout.format.nBlockAlign * layout.format.nBlockAlign);
    // sf_read_raw wants whole frames. Both left and the buffer size are multiples of nBlockAlign,
    // so each request is one as well.
    int64_t left = frames * layout.format.nBlockAlign;
    while (left > 0) {
        const sf_count_t want = sf_count_t(std::min<int64_t>(left, int64_t(chunk.size())));
        const sf_count_t got = sf_read_raw(sound, chunk.data(), want);
        if (got != want)
            return badContent(QStringLiteral("The wave file's data cannot be read."));
        if (!sink(chunk.data(), size_t(got)))
            return Error{EIO, QStringLiteral("The wave file's data cannot be kept.")};
        left -= got;
    }
    // Set only after the last piece has reached sink. A failed read leaves the caller's format
    // untouched, though sink may already have received part of the data.
    format = layout.format;
    return {};
}

Result ReadWavFile(const QString& hostPath, PcmWaveFormat& format, const WavDataSink& sink)
{
    if (hostPath.isEmpty())
        return Error{ENOENT, QStringLiteral("No file name was given.")};
    const Expected<int> opened = OpenRegularFile(hostPath, O_RDONLY, LinkRule::Follow);
    if (!opened)
        return FileErrorAt(hostPath, opened.Failure());
    // Takes ownership at once, so the returns below close the descriptor.
    Fd fd(*opened);
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0)
        return FileErrorAt(hostPath, FileError(errno));
    FileSource source(fd.get(), st.st_size);
    return ReadWav(source, format, sink);
}

Result WriteWavFile(const QString& hostPath, const PcmWaveFormat& format, int fd, int64_t offset, int64_t size)
{
    if (!IsSupportedPcm(format))
        return Error{EINVAL, QStringLiteral("The sound's format cannot be saved.")};
    if (size > kWavDataLimitBytes)
        return Error{EFBIG, QStringLiteral("%1: the sound is too long for a wave file").arg(hostPath)};
    // Saved through a symbolic link into the file it points at, in that file's folder: the
    // link stays a link.
    ReplacingFile out(hostPath, LinkRule::Follow, kKeepReplacedMode);
    if (Result opened = out.Open(); !opened)
        return FileErrorAt(hostPath, opened.Failure());

    SF_INFO info{};
    info.samplerate = int(format.nSamplesPerSec);
    info.channels = format.nChannels;
    info.format = SF_FORMAT_WAV | (format.wBitsPerSample == 16 ? SF_FORMAT_PCM_16 : SF_FORMAT_PCM_U8);
    // SF_FALSE leaves the descriptor open after sf_close, because out still needs it for Commit.
    SNDFILE* sound = sf_open_fd(out.Fd(), SFM_WRITE, &info, SF_FALSE);
    if (!sound)
        return FileErrorAt(hostPath, {EIO, QString::fromLocal8Bit(sf_strerror(nullptr))});

    std::vector<uint8_t> chunk(kCopyBytes);
    int64_t done = 0;
    std::optional<Error> problem;
    while (done < size && !problem) {
        const size_t want = size_t(std::min<int64_t>(size - done, int64_t(chunk.size())));
        // Reading at an explicit offset leaves the position of fd where its owner had it.
        const ssize_t got = ::pread(fd, chunk.data(), want, offset + done);
        if (got <= 0) {
            problem = got < 0 ? FileError(errno) : Error{EIO, QStringLiteral("the sound data ended early")};
            break;
        }
        if (sf_write_raw(sound, chunk.data(), got) != got)
            problem = Error{EIO, QString::fromLocal8Bit(sf_strerror(sound))};
        done += got;
    }
    // Closing writes the final chunk sizes, so its failure is a failed save too.
    if (sf_close(sound) != 0 && !problem)
        problem = Error{EIO, QStringLiteral("the file could not be completed")};
    // Returning before Commit keeps an incomplete file from replacing the old one.
    if (problem)
        return FileErrorAt(hostPath, *problem);
    if (const Expected<struct stat> committed = out.Commit(); !committed)
        return FileErrorAt(hostPath, committed.Failure());
    return {};
}

} // namespace plat
