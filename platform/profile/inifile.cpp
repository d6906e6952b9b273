/*
 * Forwards the read to GetPrivateProfileString, passing the stored file name on every call.
 */
#include "platform/profile/inifile.h"

#include "platform/profile/privateprofile.h"

namespace plat {

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    return GetPrivateProfileString(section, key, def, mFileName);
}

} // namespace plat
