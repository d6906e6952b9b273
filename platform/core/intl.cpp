#include "platform/core/intl.h"

#include "platform/profile/privateprofile.h"

#include <optional>

namespace plat {

namespace {

const QString kIntlSection = QStringLiteral("intl");

IntlSettings readIntl()
{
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
    const QString& s = Intl().sDecimal;
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

} // namespace plat
