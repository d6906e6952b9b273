/*
 * Stores the clock style as a format string in the shared record, then builds each time's text by
 * hand, testing that string only for AMPM.
 */
#include "radio/longtime.h"

#include "platform/core/intl.h"
#include "radio/radiou.h"

#include <QTime>

namespace radio {

void SetLongTimeFormat(TRadiouState& radiou, bool format24)
{
    radiou.LongTimeFormat = format24 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm:ss AMPM");
}

QString TimeToStr(const TRadiouState& radiou, const QTime& time)
{
    const plat::IntlSettings& intl = plat::Intl();
    const bool ampm = radiou.LongTimeFormat.contains(QLatin1String("AMPM"));
    int hour = time.hour();
    if (ampm) {
        // 0 and 12 both become 12, 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QChar separator = plat::TimeSeparator();
    QString text = two(hour) + separator + two(time.minute()) + separator + two(time.second());
    // Needs the unreduced hour: midnight and noon both read 12 by now.
    if (ampm)
        text += QLatin1Char(' ') + (time.hour() < 12 ? intl.s1159 : intl.s2359).left(7);
    return text;
}

} // namespace radio
