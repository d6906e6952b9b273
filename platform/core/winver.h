#pragma once

#include <cstdint>

namespace plat {

// The Windows version the programs see: 3.10, or what TUNORA_WINVER says ("3.95"; one
// digit after the point counts as tens, so "3.1" is 3.10). A value that is no version is
// ignored.
struct WindowsVersion
{
    uint8_t major = 3;
    uint8_t minor = 10;
};

WindowsVersion GetWindowsVersion();

// GetVersion's layout: the major version in the low byte of the low word, the minor
// version in its high byte.
uint32_t GetVersion();

} // namespace plat
