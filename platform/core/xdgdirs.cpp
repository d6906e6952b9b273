/*
 * Each base folder comes from its environment variable when that holds an absolute path, otherwise
 * from a fixed path below the home folder; an empty string from AbsoluteFolderFromEnv selects the
 * second case.
 */
#include "platform/core/xdgdirs.h"

#include <QDir>

namespace plat {

QString AbsoluteFolderFromEnv(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || !QDir::isAbsolutePath(value))
        return {};
    return QDir::cleanPath(value);
}

QString XdgDataHome()
{
    const QString folder = AbsoluteFolderFromEnv("XDG_DATA_HOME");
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : folder;
}

QString XdgConfigHome()
{
    const QString folder = AbsoluteFolderFromEnv("XDG_CONFIG_HOME");
    return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : folder;
}

} // namespace plat
