#pragma once

#include "platform/core/result.h"
#include "platform/profile/inidocument.h"

#include <QList>
#include <QString>

#include <cstdint>

// The private-profile functions over our own INI engine. Every read sees the file as it is
// now: it is parsed again whenever its device, inode, size, modification or change time
// differ from those of the parse held from the last read or write. The file name is a DOS
// path; a bare file name lies in the Windows directory, and every part of the name is
// matched without regard to case, so "Radio.INI" and "radio.ini" are one file, also where
// both spellings lie in the folder. A FIFO, device or folder in the file's place reads as
// a file that cannot be read; reads never wait for a writer's lock.
namespace plat {

// One key to write, for WritePrivateProfileKeys.
struct ProfileKey
{
    QString section;
    QString key;
    QString value;
};

// The key's value, or def when the file, the section or the key is missing or the file
// cannot be read; either way cut to 255 characters.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& fileName);

// The key's value as a number: blanks, an optional sign and the decimal digits up to the
// first other character (0 when there are none); def when the key is missing.
int32_t GetPrivateProfileInt(const QString& section, const QString& key, int32_t def,
                             const QString& fileName);

// The section's distinct keys in file order, each with its first value (cut to 255
// characters); empty when the file or the section is missing.
QList<ProfileEntry> GetPrivateProfileSection(const QString& section, const QString& fileName);

// Creates or replaces the key, creating the section and the file when needed, and keeps
// every other line. The file is replaced atomically (a temporary file in its folder,
// fsync, rename) under an advisory lock on the folder, so a writer killed midway leaves
// the old or the new file and two writers lose no update; a lock that another process
// holds for more than 2 s fails the write. The file keeps its mode (a new one gets 0666
// less the umask), and a symbolic link is written through to its target, in the target's
// folder. CR, LF and NUL in the value become blanks. A write that would not change the
// file leaves it untouched. Fails, with nothing changed, when the name has no drive, the file or its folder is not writable (a file or
// folder without any write permission bit counts as read-only even for the superuser),
// the file cannot be read or would grow over 4 MiB, the lock stays taken, or a name is
// not writable as one.
Result WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                 const QString& fileName);

// The same for several keys in one rewrite of the file: all are written, or none.
Result WritePrivateProfileKeys(const QList<ProfileKey>& keys, const QString& fileName);

// The same on WIN.INI in the Windows directory.
QString GetProfileString(const QString& section, const QString& key, const QString& def);
Result WriteProfileString(const QString& section, const QString& key, const QString& value);

// The host path of a profile file name (see above); empty when it names no drive.
QString ProfileHostPath(const QString& fileName);

} // namespace plat
