#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// How many files this process holds open in folder. The wave device's spool files have
// no name there (made with O_TMPFILE), but their descriptors tell where they lie.
inline int OpenFilesIn(const QString& folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        count += fd.symLinkTarget().startsWith(prefix) ? 1 : 0;
    return count;
}
