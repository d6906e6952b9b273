/*
 * Turns a DOS file name and folder into host paths and starts the result detached. The checks go
 * from the folder to the file's path to its existence, and the first that fails decides the error
 * code. Only then is the file run itself or handed to the opener.
 */
#include "platform/shell/shellexecute.h"

#include "platform/dos/drives.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

bool hasDrive(const QString& path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// With directory C:\APP, README.TXT gives C:\APP\README.TXT and \README.TXT gives C:\README.TXT; a
// name with its own drive is returned unchanged.
QString dosPathIn(const QString& file, const QString& directory)
{
    if (hasDrive(file) || directory.isEmpty())
        return file;
    if (!file.isEmpty() && isSeparator(file.front()))
        return hasDrive(directory) ? directory.left(2) + file : file;
    return isSeparator(directory.back()) ? directory + file : directory + QLatin1Char('\\') + file;
}

} // namespace

int32_t ShellExecute(const QString& file, const QString& directory)
{
    const QString folder = directory.isEmpty() ? QString() : ToHostPath(directory);
    if (!directory.isEmpty() && !QFileInfo(folder).isDir())
        return SE_ERR_PNF;
    const QString target = ToHostPath(dosPathIn(file, directory));
    if (target.isEmpty())
        return SE_ERR_PNF;
    struct stat st{};
    const QByteArray native = QFile::encodeName(target);
    if (::stat(native.constData(), &st) != 0)
        return SE_ERR_FNF;
    // access asks whether this process may execute the file; a program without that permission
    // goes to the opener instead.
    if (S_ISREG(st.st_mode) && ::access(native.constData(), X_OK) == 0)
        return QProcess::startDetached(target, {}, folder) ? kShellExecuteStarted : ERROR_BAD_FORMAT;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return SE_ERR_NOASSOC;
    return QProcess::startDetached(opener, {target}, folder) ? kShellExecuteStarted : SE_ERR_NOASSOC;
}

} // namespace plat
