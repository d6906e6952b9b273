// The LZ copy on arbitrary bytes: a refusal is fine; a crash, a hang, output past the
// declared length, or a plain file not copied as it is, is not.
#include "platform/core/fdio.h"
#include "platform/lz/lzexpand.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};

std::vector<uint8_t> contents(int fd)
{
    struct stat st{};
    std::vector<uint8_t> bytes;
    if (::fstat(fd, &st) != 0)
        return bytes;
    bytes.resize(size_t(st.st_size));
    if (!bytes.empty() && ::pread(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
        bytes.clear();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int in = ::memfd_create("szdd-in", MFD_CLOEXEC);
    const int out = ::memfd_create("szdd-out", MFD_CLOEXEC);
    if (in < 0 || out < 0 || !plat::WriteAll(in, data, size))
        __builtin_trap();
    const int16_t source = plat::LZOpenDescriptor(in, plat::OF_READ);
    const int16_t destination = plat::LZOpenDescriptor(out, plat::OF_WRITE);
    const int64_t result = plat::LZCopy(source, destination);
    plat::LZClose(destination);
    plat::LZClose(source);

    const std::vector<uint8_t> written = contents(out);
    const bool compressed = size >= 8 && std::memcmp(data, kSignature, 8) == 0;
    if (!compressed && (result != int64_t(size) || (size > 0 && std::memcmp(written.data(), data, size) != 0)))
        __builtin_trap(); // a plain file must come out as it went in
    if (compressed && size >= 14) {
        const uint32_t declared = uint32_t(data[10]) | uint32_t(data[11]) << 8 | uint32_t(data[12]) << 16
            | uint32_t(data[13]) << 24;
        if (written.size() > declared || (result >= 0 && written.size() != declared))
            __builtin_trap(); // output past, or a success short of, the declared length
    }
    if (compressed && result < 0 && result != plat::LZERROR_READ && result != plat::LZERROR_GLOBALLOC)
        __builtin_trap(); // a memory file cannot be full
    ::close(in);
    ::close(out);
    return 0;
}
