/*
 * Caches the four settings in one optional that Intl fills at first use and ReloadIntl overwrites.
 * The separator functions go through Intl on each call, so they follow a reload; a reference
 * obtained from Intl earlier stays valid and shows the new texts.
 */
#include "platform/core/intl.h"

#include "platform/profile/privateprofile.h"

#include <optional>

namespace plat {

namespace {

const QString kIntlSection = QStringLiteral("intl");

IntlSettings readIntl()
{
    // A default-built struct supplies the fallback for each key, so the defaults are written down
    // once, in the struct itself.
    const IntlSettings defaults;
    IntlSettings values;
    values.sTime = GetProfileString(kIntlSection, QStringLiteral("sTime"), defaults.sTime);
    values.s1159 = GetProfileString(kIntlSection, QStringLiteral("s1159"), defaults.s1159);
    values.s2359 = GetProfileString(kIntlSection, QStringLiteral("s2359"), defaults.s2359);
    values.sDecimal = GetProfileString(kIntlSection, QStringLiteral("sDecimal"), defaults.sDecimal);
    return values;
}

std::optional<IntlSettings>& settings()
{
    static std::optional<IntlSettings> values;
    return values;
}

// A separator is one character: the first of the setting, the default when it is empty.
QChar firstOr(const QString& setting, char fallback)
{
    return setting.isEmpty() ? QLatin1Char(fallback) : setting.at(0);
}

} // namespace

const IntlSettings& Intl()
{
    if (!settings())
        settings() = readIntl();
    return *settings();
}

void ReloadIntl()
{
    settings() = readIntl();
}

QChar DecimalSeparator()
{
    return firstOr(Intl().sDecimal, '.');
}

QChar TimeSeparator()
{
    return firstOr(Intl().sTime, ':');
}

} // namespace plat
