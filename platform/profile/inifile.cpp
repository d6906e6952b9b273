#include "platform/profile/inifile.h"

#include "platform/core/format.h"
#include "platform/profile/privateprofile.h"

namespace plat {

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return GetPrivateProfileString(section, key, def, mFileName);
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t def) const
{
    QString text = ReadString(section, key, QString());
    if (text.size() > 2 && text.at(0) == QLatin1Char('0') && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X')))
        text.replace(0, 2, QLatin1Char('$'));
    return ParseInt(text).value_or(def);
}

QList<ProfileEntry> TIniFile::ReadSectionValues(const QString& section) const
{
    QList<ProfileEntry> lines = GetPrivateProfileSection(section, mFileName);
    lines.removeIf([](const ProfileEntry& line) { return line.value.isEmpty(); });
    return lines;
}

} // namespace plat
