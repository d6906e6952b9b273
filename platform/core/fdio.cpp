/*
 * Repeats write until the whole buffer is out.
 */
#include "platform/core/fdio.h"

#include <cerrno>
#include <cstdint>

#include <unistd.h>

namespace plat {

bool WriteAll(int fd, const void* data, size_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes fails too, as repeating it might never end; bytes written earlier
        // stay written.
        if (n <= 0)
            return false;
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

} // namespace plat
