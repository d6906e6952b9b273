#pragma once

#include <QString>

namespace plat {

// WIN.INI [intl]: read once, at first use, from WIN.INI in the Windows directory.
struct IntlSettings
{
    QString sTime = QStringLiteral(":");
    QString s1159 = QStringLiteral("am");
    QString s2359 = QStringLiteral("pm");
    QString sDecimal = QStringLiteral(".");
};

const IntlSettings& Intl();
// Reads WIN.INI again (tests that write it, a program told of a change).
void ReloadIntl();

// The decimal separator as one character ('.' when sDecimal is empty).
QChar DecimalSeparator();
// The time separator as one character (':' when sTime is empty).
QChar TimeSeparator();

} // namespace plat
