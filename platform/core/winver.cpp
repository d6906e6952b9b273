/*
 * Reads the version from the environment on each call, falls back to 3.10 unless it finds two
 * numbers up to 255 around one point, and packs the result for GetVersion.
 */
#include "platform/core/winver.h"

#include <QString>
#include <QStringList>

namespace plat {

namespace {

bool parseByte(const QString& digits, uint8_t& value)
{
    if (digits.isEmpty() || digits.size() > 3)
        return false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int number = digits.toInt();
    if (number > 255)
        return false;
    value = uint8_t(number);
    return true;
}

} // namespace

WindowsVersion GetWindowsVersion()
{
    const QString text = qEnvironmentVariable("TUNORA_WINVER").trimmed();
    const QStringList parts = text.split(QLatin1Char('.'));
    WindowsVersion version;
    if (parts.size() != 2)
        return version;
    WindowsVersion parsed;
    if (!parseByte(parts.at(0), parsed.major) || !parseByte(parts.at(1), parsed.minor))
        return version;
    // "3.1" parses as minor 1 and becomes 10; "3.10" and "3.05" have two digits and stay 10 and 5.
    if (parts.at(1).size() == 1)
        parsed.minor = uint8_t(parsed.minor * 10);
    return parsed;
}

uint32_t GetVersion()
{
    const WindowsVersion version = GetWindowsVersion();
    // 3.10 packs to 3 | (10 << 8) = 0x0A03.
    return uint32_t(version.major) | (uint32_t(version.minor) << 8);
}

} // namespace plat
