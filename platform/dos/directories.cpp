#include "platform/dos/directories.h"

#include "platform/core/exceptions.h"
#include "platform/dos/drives.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace plat {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// The parts after the drive ("C:") must be names DOS could make.
bool hasOnlyValidNames(const QString& dosPath)
{
    static const QString kRefused = QStringLiteral(":*?\"<>|");
    const bool hasDrive = dosPath.size() >= 2 && dosPath.at(1) == QLatin1Char(':');
    for (qsizetype i = hasDrive ? 2 : 0; i < dosPath.size(); ++i)
        if (kRefused.contains(dosPath.at(i)))
            return false;
    return true;
}

// The host folder of a valid DOS path, else empty.
QString hostFolder(const QString& dosPath, NameMatch match)
{
    return hasOnlyValidNames(dosPath) ? ToHostPath(dosPath, match) : QString();
}

// The path up to and including its last separator or colon, as ExtractFilePath gives it.
QString extractFilePath(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)) || path.at(i) == QLatin1Char(':'))
            return path.left(i + 1);
    return QString();
}

[[noreturn]] void raiseSystemError(int error)
{
    throw EInOutError(QString::fromLocal8Bit(std::strerror(error)));
}

void makeDirectory(const QString& dosPath, NameMatch match)
{
    if (!hasOnlyValidNames(dosPath))
        raiseSystemError(EINVAL);
    const QString host = ToHostPath(dosPath, match);
    if (host.isEmpty())
        raiseSystemError(ENOENT);
    if (::mkdir(QFile::encodeName(host).constData(), 0777) != 0)
        raiseSystemError(errno);
}

} // namespace

bool DirectoryExists(const QString& dosPath, NameMatch match)
{
    const QString host = hostFolder(dosPath, match);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

void ForceDirectories(const QString& dosPath, NameMatch match)
{
    QString dir = dosPath;
    if (dir.isEmpty())
        return;
    if (isSeparator(dir.back()))
        dir.chop(1);
    if (dir.size() < 3 || DirectoryExists(dir, match) || extractFilePath(dir) == dir)
        return;
    // Only the folder asked for is taken as written; those leading to it are the ones
    // that stand there (see NameMatch).
    ForceDirectories(extractFilePath(dir), NameMatch::AnyCase);
    makeDirectory(dir, match);
}

} // namespace plat
