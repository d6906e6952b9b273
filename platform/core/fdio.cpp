#include "platform/core/fdio.h"

#include "platform/core/hostfile.h"

#include <cerrno>
#include <cstdint>

#include <unistd.h>

namespace plat {

Result WriteAll(int fd, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing and names no error is as good as a full disk.
            return FileError(n < 0 ? errno : ENOSPC);
        }
        bytes += n;
        count -= size_t(n);
    }
    return {};
}

} // namespace plat
