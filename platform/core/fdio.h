#pragma once

#include <cstddef>

namespace plat {

// Writes all count bytes to the descriptor, going on after short writes and signals;
// false when the system refuses a write (a full disk, a file size limit).
bool WriteAll(int fd, const void* data, size_t count);

} // namespace plat
