#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The files a program is handed (a user's sound, an INI file, a picture) are opened so that
// nothing but a regular file is ever read or written: a FIFO, a device or a folder in its
// place must neither block the program nor feed it endless bytes.
namespace plat {

// Whether a symbolic link standing at the path itself is followed. A user's files may be
// reached through links; the program's own working files never are.
enum class LinkRule { Follow, Refuse };

// The error of a path that names something other than a regular file; the others are
// errno values.
constexpr int kNotRegularFile = -1;

// Opens path with flags (an access mode, optionally O_CREAT) without waiting for a writer
// or a device, and keeps it only when it is a regular file. Returns the descriptor
// (close-on-exec, in blocking mode) or -1 with error set.
int OpenRegularFile(const QString& path, int flags, LinkRule links, int& error, mode_t createMode = 0666);

// The text of an error of the calls above, for messages ("Permission denied").
QString FileErrorText(int error);

// The file that a save to path must replace: symbolic links followed to their final
// target, which need not exist yet. Empty for a loop of links.
QString FollowLinks(const QString& path);

// The permission bits of a new file: 0666 less the process's umask, as every program's
// new files get them.
mode_t NewFileMode();

} // namespace plat
