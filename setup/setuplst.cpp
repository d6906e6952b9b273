/*
 * Reads disk lines and folder codes into names and folders, and checks them in two stages. The
 * first looks at the text alone: IsPlainName judges one name, IsRelativeFolder applies it to each
 * part of a path. The second, ResolvesWithin, asks the file system where a folder really leads.
 * TargetDirOf only reports its verdict in IsRelative, so the caller has to act on it.
 */
#include "setup/setuplst.h"

#include "platform/dos/drives.h"
#include "platform/profile/inifile.h"
#include "setup/filecopy.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace setup {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// The host path with every symbolic link resolved; empty when it cannot be.
QString realPath(const QString& hostPath)
{
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(hostPath).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

// The added slash keeps /a/bc from counting as inside /a/b. The root already ends in one.
bool isInside(const QString& path, const QString& base)
{
    return path == base || path.startsWith(base == QLatin1String("/") ? base : base + QLatin1Char('/'));
}

// lstat looks at the link itself, so a dangling link counts as existing. ResolvesWithin then fails
// to resolve it and answers false instead of climbing past it.
bool entryExists(const QString& hostPath)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(hostPath).constData(), &st) == 0;
}

} // namespace

TListValues::TListValues(const QList<plat::ProfileEntry>& list)
{
    mValues.reserve(list.size());
    for (const plat::ProfileEntry& entry : list) {
        const QString name = entry.key.toCaseFolded();
        if (!mValues.contains(name))
            mValues.insert(name, entry.value);
    }
}

QString TListValues::Value(const QString& name) const
{
    return mValues.value(name.toCaseFolded());
}

TDiskLine DiskLineOf(const TListValues& values, const plat::ProfileEntry& line)
{
    TDiskLine file;
    file.Name = line.key.left(kMaxListName);
    const QString value = values.Value(file.Name);
    file.Code = value.isEmpty() ? QChar() : value.at(0);
    // The second character is skipped unchecked: "s,RADIO.DLL" gives the code s and the target
    // RADIO.DLL. A shorter value gives an empty target.
    file.Target = value.mid(2).left(kMaxListName);
    return file;
}

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (isSeparator(c) || c == QLatin1Char(':') || c.isNull())
            return false;
    }
    return true;
}

bool IsRelativeFolder(const QString& folder)
{
    if (folder.isEmpty())
        return true;
    QString parts = folder;
    // Only one separator is dropped, so "A\\" with two of them leaves an empty last part and is
    // refused, as is a lone separator.
    if (isSeparator(parts.back()))
        parts.chop(1);
    qsizetype start = 0;
    // Runs one step past the end to close the last part: "A\B" is checked at i = 1 and i = 3.
    for (qsizetype i = 0; i <= parts.size(); ++i) {
        if (i < parts.size() && !isSeparator(parts.at(i)))
            continue;
        if (!IsPlainName(parts.mid(start, i - start)))
            return false;
        start = i + 1;
    }
    return true;
}

TTargetDir TargetDirOf(const plat::TIniFile& list, const TTargetFolders& folders, QChar code)
{
    // Codes are compared with regard to case here, so "I" is looked up in [SubDirs].
    if (code == QLatin1Char('i'))
        return {folders.TargetBase, folders.TargetBase, true};
    if (code == QLatin1Char('w'))
        return {folders.WinDir, folders.WinDir, true};
    if (code == QLatin1Char('s'))
        return {folders.SysDir, folders.SysDir, true};
    // A null code (a line without a value) has no [SubDirs] key.
    const QString sub = code.isNull() ? QString() : list.ReadString(QStringLiteral("SubDirs"), QString(code), QString());
    return {AddBackslash(AddBackslash(folders.TargetBase) + sub), folders.TargetBase, IsRelativeFolder(sub)};
}

bool ResolvesWithin(const QString& folder, const QString& base)
{
    const QString hostBase = plat::ToHostPath(base);
    QString hostFolder = plat::ToHostPath(folder);
    // Being inside by text also ends the climb below: each step shortens the path until it reaches
    // hostBase at the latest.
    if (hostBase.isEmpty() || hostFolder.isEmpty() || !isInside(hostFolder, hostBase))
        return false;
    const QString realBase = realPath(hostBase);
    if (realBase.isEmpty())
        return false;
    // What does not exist yet is made below the deepest part that does.
    while (hostFolder != hostBase && !entryExists(hostFolder))
        hostFolder = QFileInfo(hostFolder).path();
    const QString realFolder = realPath(hostFolder);
    // Both sides are resolved, so a base that is itself reached through a link still matches,
    // while a subfolder linked to /etc does not.
    return !realFolder.isEmpty() && isInside(realFolder, realBase);
}

} // namespace setup
