#include "platform/core/intl.h"

namespace plat {

namespace {
IntlSettings& settings()
{
    static IntlSettings values;
    return values;
}
} // namespace

const IntlSettings& Intl()
{
    return settings();
}

void ReloadIntl()
{
    settings() = IntlSettings();
}

QChar DecimalSeparator()
{
    const QString& s = Intl().sDecimal;
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

} // namespace plat
