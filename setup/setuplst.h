#pragma once

#include "platform/profile/inidocument.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QString>

namespace plat {
class TIniFile;
}

// The rules of the install list SETUP.LST: the parts of a disk line, the folder a folder
// code names, and the checks that keep every file the setup writes or deletes inside the
// folder its code names. The list comes from a disk and is outside input: a name could
// otherwise climb out with "..", name another drive, or lead through a symbolic link.
namespace setup {

// Source and target names are cut to this many characters.
constexpr qsizetype kMaxListName = 13;

// The values of a section read as a list, by name: names compared without regard to
// case, the first one found wins, a missing name gives the empty text. Built once per
// list, so that looking up every line of a long list costs no more than reading it.
class TListValues
{
public:
    explicit TListValues(const QList<plat::ProfileEntry>& list);
    QString Value(const QString& name) const;

private:
    QHash<QString, QString> mValues; // by case-folded name
};

// A line of a Disk section as the copy takes it: Name is the key cut to 13 characters;
// the value, looked up again under that name, gives Code (its first character, or a null
// character for none) and Target (from its third character on, cut to 13). A key longer
// than 13 characters thus finds the value of a line whose key is its cut name, and
// without one no value and an empty target.
struct TDiskLine
{
    QString Name;
    QChar Code;
    QString Target;
};
TDiskLine DiskLineOf(const TListValues& values, const plat::ProfileEntry& line);

// A plain file name: not empty, not "." or "..", without "\", "/", ":" or NUL.
bool IsPlainName(const QString& name);

// A [SubDirs] value: empty, or plain names separated by "\" or "/", with a separator
// allowed at its end only.
bool IsRelativeFolder(const QString& folder);

// The folders the codes name, each ending in a backslash.
struct TTargetFolders
{
    QString TargetBase;
    QString WinDir;
    QString SysDir;
};

// Where a folder code puts its files: Dir as the copy names it, Base the folder it must
// stay inside, and whether the [SubDirs] value between them is a relative folder.
struct TTargetDir
{
    QString Dir;
    QString Base;
    bool IsRelative = true;
};

// "i", "w" and "s" name the installation, Windows and system folders; any other code
// the installation folder followed by its [SubDirs] value (matched without regard to
// case) and a backslash, or the installation folder itself when there is none.
TTargetDir TargetDirOf(const plat::TIniFile& list, const TTargetFolders& folders, QChar code);

// True when the DOS folder lies inside the DOS folder base also with symbolic links
// followed: the part of folder that exists resolves to base or below it. False when base
// does not exist or either path names no drive.
bool ResolvesWithin(const QString& folder, const QString& base);

} // namespace setup
