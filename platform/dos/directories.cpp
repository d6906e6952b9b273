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
QString hostFolder(const QString& dosPath)
{
    return hasOnlyValidNames(dosPath) ? ToHostPath(dosPath) : QString();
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

void makeDirectory(const QString& dosPath)
{
    if (!hasOnlyValidNames(dosPath))
        raiseSystemError(EINVAL);
    const QString host = ToHostPath(dosPath);
    if (host.isEmpty())
        raiseSystemError(ENOENT);
    if (::mkdir(QFile::encodeName(host).constData(), 0777) != 0)
        raiseSystemError(errno);
}

} // namespace

bool DirectoryExists(const QString& dosPath)
{
    const QString host = hostFolder(dosPath);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

void ForceDirectories(const QString& dosPath)
{
    QString dir = dosPath;
    if (dir.isEmpty())
        return;
    if (isSeparator(dir.back()))
        dir.chop(1);
    if (dir.size() < 3 || DirectoryExists(dir) || extractFilePath(dir) == dir)
        return;
    ForceDirectories(extractFilePath(dir));
    makeDirectory(dir);
}

} // namespace plat
