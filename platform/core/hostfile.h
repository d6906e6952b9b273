#pragma once

#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// The files a program is handed (a user's sound, an INI file, a picture) are opened so that
// nothing but a regular file is ever read or written: a FIFO, a device or a folder in its
// place must neither block the program nor feed it endless bytes. The rules for writing
// files and making folders live here once, for every program.
namespace plat {

// Whether a symbolic link standing at the path itself is followed. A user's files may be
// reached through links; the program's own working files never are.
enum class LinkRule { Follow, Refuse };

// The error of a path that names something other than a regular file; the others are
// errno values.
constexpr int kNotRegularFile = -1;

// Opens path with flags (an access mode, optionally O_CREAT) without waiting for a writer
// or a device, and keeps it only when it is a regular file. Returns the descriptor
// (close-on-exec, in blocking mode).
Expected<int> OpenRegularFile(const QString& path, int flags, LinkRule links, mode_t createMode = 0666);

// The text of an error of the calls here, for messages ("Permission denied").
QString FileErrorText(int error);
// The error of an errno value or kNotRegularFile, with its text.
Error FileError(int code);
// The error of the file or folder at path, its name in front of the text.
Error FileErrorAt(const QString& path, const Error& error);

// The file that a save to path must replace: symbolic links followed to their final
// target, which need not exist yet. ELOOP for a loop of links.
Expected<QString> FollowLinks(const QString& path);

// The permission bits of a new file: 0666 less the process's umask, as every program's
// new files get them.
mode_t NewFileMode();

enum class EntryKind { File, Folder };

// The permission bits of the open file fd (07777 of its mode).
Expected<mode_t> DescriptorMode(int fd);

// Whether the programs may write the file, or make and remove entries in the folder, at
// path (links followed): it has at least one write permission bit and the system lets us
// write it (a folder: also enter it). A file or folder without any write bit counts as
// read-only also for the superuser, whom the system would let write it. EACCES or the
// system's error; EISDIR, ENOTDIR or kNotRegularFile when path is of another kind.
Result CheckWritable(const QString& path, EntryKind kind);

// What MakePrivateFolder does with a folder that stands already: take it as it is, or
// insist that it is private (ours, no link, and no permission for anyone else).
enum class ExistingFolder { Keep, MakePrivate };

// A folder only its user can enter. A missing one is made, in a folder that CheckWritable
// allows, with mode 0700 whatever the umask. An existing one is kept (Keep; it must be a
// folder, links followed), or (MakePrivate) must be a folder of our own user that is no
// link, and loses any permission of the group and others.
Result MakePrivateFolder(const QString& path, ExistingFolder existing);

// Appends bytes to the regular file at path, made (with NewFileMode()) when missing, never
// through a symbolic link: opened, written, put on disk and closed, so that what was
// appended survives a crash of the machine that comes next.
Result AppendToFile(const QString& path, const QByteArray& bytes);

// The first maxBytes bytes of the regular file at path (all of a shorter one).
Expected<QByteArray> ReadFileStart(const QString& path, LinkRule links, qint64 maxBytes);

// Deletes what stands at path when it is a regular file (RemoveRegularFile) or a regular
// file or a symbolic link, the link and not what it leads to (RemoveFileOrLink); anything
// else stays and gives kNotRegularFile or EISDIR.
Result RemoveRegularFile(const QString& path);
Result RemoveFileOrLink(const QString& path);

// For ReplacingFile: the replaced file's mode is kept.
constexpr std::optional<mode_t> kKeepReplacedMode = std::nullopt;

// A save that replaces the file at a path only once it is whole: the bytes go to a new
// file beside it, which is flushed to disk and renamed over the old one, so that a failure
// at any step leaves the old file as it was and no part of the new one. The new file's
// name is ".NAME.~" and six letters or digits (see ReplacementPrefix); dropped without a
// successful Commit, it is removed.
class ReplacingFile
{
public:
    // links: Follow saves through a symbolic link into the file it leads to, in that file's
    // folder, and the link stays; Refuse replaces a link at path itself. mode: the new
    // file's permission bits; kKeepReplacedMode keeps the replaced file's mode and, where
    // the system lets us, its owner, and gives a new file NewFileMode().
    ReplacingFile(QString path, LinkRule links, std::optional<mode_t> mode);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the new file. Refused when anything but a regular file (or, under Refuse, a
    // link) stands at the name.
    Result Open();
    // The new file, for writing, after a successful Open.
    int Fd() const { return mFd; }
    // Gives the new file its mode, puts it on disk, renames it over the old one and puts
    // the folder on disk too. The new file's status, taken after the rename.
    Expected<struct stat> Commit();

private:
    void discard();

    QString mPath;
    LinkRule mLinks;
    std::optional<mode_t> mMode;
    QByteArray mTarget;
    QByteArray mTemp;
    std::optional<struct stat> mReplaced;
    int mFd = -1;
};

// The start of the names of ReplacingFile's new files for the file fileName, for finding
// those that a killed save left behind.
QString ReplacementPrefix(const QString& fileName);
// The file that entry (a name in a folder) was to replace, when entry is named as
// ReplacingFile names its new files; otherwise empty.
QString ReplacedFileName(const QString& entry);

} // namespace plat
