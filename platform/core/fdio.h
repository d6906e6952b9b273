#pragma once

#include "platform/core/result.h"

#include <cstddef>

namespace plat {

// Writes all count bytes to the descriptor, going on after short writes and signals;
// fails with the system's error when it refuses a write (a full disk, a file size limit).
Result WriteAll(int fd, const void* data, size_t count);

} // namespace plat
