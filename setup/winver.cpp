#include "setup/winver.h"

#include "platform/core/winver.h"

#include <cstdint>

namespace {

constexpr uint8_t kLastMajor = 3;
constexpr uint8_t kFirstLaterMinor = 15; // 3.95 reports itself as a 3.x that is none

} // namespace

TWinVersion::TWinVersion(QObject* owner) : QObject(owner)
{
    const uint32_t version = plat::GetVersion();
    const auto major = uint8_t(version & 0xFF);
    const auto minor = uint8_t((version >> 8) & 0xFF);
    FWin31 = major <= kLastMajor && minor < kFirstLaterMinor;
}
