#include "platform/profile/privateprofile.h"

#include "platform/core/fdio.h"
#include "platform/core/hostfile.h"
#include "platform/dos/drives.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr qsizetype kMaxValueChars = 255;
// INI files here hold a few hundred short lines; anything far larger is not one of ours
// and is neither read nor rewritten.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// Another process holding the folder lock longer than this (a stuck writer, a hostile
// one) makes a write fail instead of freezing the program.
constexpr int kLockWaitMs = 2000;
constexpr int kLockPollMs = 10;
const QString kWinIni = QStringLiteral("WIN.INI");

QString cut(const QString& text)
{
    if (text.size() <= kMaxValueChars)
        return text;
    qsizetype size = kMaxValueChars;
    if (text.at(size - 1).isHighSurrogate())
        --size;
    return text.left(size);
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// What identifies one state of a file: a rename puts another inode in its place, an
// edit changes its size or times (ctime also when mtime is set back).
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileIdentity Of(const struct stat& st)
    {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// The last parse of each file read or written, so that a read of an unchanged file costs
// one stat instead of a read and a parse: the main window reads a few hundred keys at
// start. Every read still compares the file as it is now with the parse it holds.
class ParseCache
{
public:
    std::optional<IniDocument> find(const QString& path, const FileIdentity& identity)
    {
        QMutexLocker lock(&mMutex);
        const auto it = mEntries.constFind(path);
        if (it == mEntries.constEnd() || !(it->identity == identity))
            return std::nullopt;
        return it->document;
    }
    void keep(const QString& path, const FileIdentity& identity, const IniDocument& document)
    {
        QMutexLocker lock(&mMutex);
        if (mEntries.size() >= kMaxEntries && !mEntries.contains(path))
            mEntries.clear();
        mEntries.insert(path, {identity, document});
    }
    void forget(const QString& path)
    {
        QMutexLocker lock(&mMutex);
        mEntries.remove(path);
    }

private:
    static constexpr qsizetype kMaxEntries = 8;
    struct Entry
    {
        FileIdentity identity;
        IniDocument document;
    };
    QMutex mMutex;
    QHash<QString, Entry> mEntries;
};

ParseCache& parseCache()
{
    static ParseCache cache;
    return cache;
}

enum class ReadStatus { Ok, Missing, Failed };

// The file's lines, from the held parse when the file has not changed since.
ReadStatus readDocumentAt(const QString& path, IniDocument& document, int& error)
{
    struct stat st {};
    error = 0;
    if (::stat(native(path).constData(), &st) != 0) {
        error = errno;
        parseCache().forget(path);
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    }
    if (S_ISREG(st.st_mode)) {
        if (auto held = parseCache().find(path, FileIdentity::Of(st))) {
            document = std::move(*held);
            return ReadStatus::Ok;
        }
    }
    const Expected<int> opened = OpenRegularFile(path, O_RDONLY, LinkRule::Follow);
    if (!opened) {
        error = opened.Code();
        return error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    const int fd = *opened;
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        error = errno;
    else if (st.st_size > kMaxFileBytes)
        error = EFBIG;
    ok = ok && error == 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        if (n < 0 || bytes.size() + n > kMaxFileBytes) {
            error = n < 0 ? errno : EFBIG;
            ok = false;
        } else {
            bytes.append(buffer, n);
        }
    }
    // Taken after the read: a change during it makes the next read parse again.
    struct stat after {};
    const bool unchanged = ok && ::fstat(fd, &after) == 0 && FileIdentity::Of(after) == FileIdentity::Of(st);
    ::close(fd);
    if (!ok)
        return ReadStatus::Failed;
    document = IniDocument::Parse(bytes);
    if (unchanged)
        parseCache().keep(path, FileIdentity::Of(after), document);
    return ReadStatus::Ok;
}

std::optional<IniDocument> readDocument(const QString& fileName)
{
    const QString path = ProfileHostPath(fileName);
    IniDocument document;
    int error = 0;
    if (path.isEmpty() || readDocumentAt(path, document, error) == ReadStatus::Failed)
        return std::nullopt;
    return document;
}

// An exclusive advisory lock on a folder for one read-modify-write of a file in it. The
// folder, not the file, is locked because the rename puts a new file in the old one's
// place. It is waited for until the deadline at most.
class FolderLock
{
public:
    FolderLock(const QString& folder, const QDeadlineTimer& deadline)
        : mFd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (mFd < 0) {
            mError = errno;
            return;
        }
        while (::flock(mFd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            if ((busy && deadline.hasExpired()) || (!busy && errno != EINTR)) {
                mError = busy ? EWOULDBLOCK : errno;
                ::close(mFd);
                mFd = -1;
                return;
            }
            if (busy)
                QThread::msleep(kLockPollMs);
        }
    }
    ~FolderLock()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isLocked() const { return mFd >= 0; }
    int error() const { return mError; }

private:
    int mFd;
    int mError = 0;
};

Error lockFailure(const FolderLock& lock)
{
    return lock.error() == EWOULDBLOCK ? Error{EWOULDBLOCK, QStringLiteral("Another program keeps it locked")}
                                       : FileError(lock.error());
}

// Temporary files of writers that were killed midway; only called under the folder lock,
// when no writer of ours is busy with one.
void removeStaleTemps(const QString& folder, const QString& fileName)
{
    const QString prefix = ReplacementPrefix(fileName);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix))
            ::unlink(native(folder + QLatin1Char('/') + entry).constData());
    }
}

// Puts a new file with bytes in the place of target, which keeps its mode; the identity
// of the new file.
Expected<FileIdentity> replaceFile(const QString& target, const QByteArray& bytes)
{
    ReplacingFile file(target, LinkRule::Follow, kKeepReplacedMode);
    if (Result opened = file.Open(); !opened)
        return opened.Failure();
    if (Result written = WriteAll(file.Fd(), bytes.constData(), size_t(bytes.size())); !written)
        return written.Failure();
    const Expected<struct stat> written = file.Commit();
    if (!written)
        return written.Failure();
    return FileIdentity::Of(*written);
}

} // namespace

QString ProfileHostPath(const QString& fileName)
{
    const bool bare = !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QLatin1Char('/'))
        && !fileName.contains(QLatin1Char(':'));
    const QString dosPath = bare ? WindowsDirectory() + QLatin1Char('\\') + fileName : fileName;
    // The programs spell one file differently ("radio.ini", "Radio.INI"). Of several case
    // variants each spelling finds the same: the lower-case one, else the first; a file not
    // there yet is made as spelled.
    qsizetype nameStart = 0;
    for (qsizetype i = 0; i < dosPath.size(); ++i)
        if (dosPath.at(i) == QLatin1Char('\\') || dosPath.at(i) == QLatin1Char('/') || dosPath.at(i) == QLatin1Char(':'))
            nameStart = i + 1;
    const QString name = dosPath.mid(nameStart);
    const QString lowered = name.toLower();
    const QString alike = ToHostPath(dosPath.left(nameStart) + lowered);
    // Spelled in lower case already, the spelling is its own lower-case variant.
    return lowered == name || QFileInfo::exists(alike) ? alike : ToHostPath(dosPath);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                const QString& fileName)
{
    const auto document = readDocument(fileName);
    if (!document)
        return cut(def);
    return cut(document->Value(section, key).value_or(def));
}

int32_t GetPrivateProfileInt(const QString& section, const QString& key, int32_t def,
                             const QString& fileName)
{
    const auto document = readDocument(fileName);
    const auto text = document ? document->Value(section, key) : std::nullopt;
    if (!text)
        return def;
    qsizetype i = 0;
    while (i < text->size() && (text->at(i) == QLatin1Char(' ') || text->at(i) == QLatin1Char('\t')))
        ++i;
    qsizetype end = i;
    if (end < text->size() && (text->at(end) == QLatin1Char('-') || text->at(end) == QLatin1Char('+')))
        ++end;
    while (end < text->size() && text->at(end) >= QLatin1Char('0') && text->at(end) <= QLatin1Char('9'))
        ++end;
    const qint64 value = QStringView(*text).sliced(i, end - i).toLongLong();
    return int32_t(std::clamp<qint64>(value, INT32_MIN, INT32_MAX));
}

QList<ProfileEntry> GetPrivateProfileSection(const QString& section, const QString& fileName)
{
    const auto document = readDocument(fileName);
    if (!document)
        return {};
    QList<ProfileEntry> entries = document->Section(section);
    for (ProfileEntry& entry : entries)
        entry.value = cut(entry.value);
    return entries;
}

Result WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                 const QString& fileName)
{
    return WritePrivateProfileKeys({{section, key, value}}, fileName);
}

Result WritePrivateProfileKeys(const QList<ProfileKey>& keys, const QString& fileName)
{
    const QString before = ProfileHostPath(fileName);
    if (before.isEmpty())
        return Error{ENOENT, QStringLiteral("The name has no drive")};
    const QDeadlineTimer deadline(kLockWaitMs);
    const QString linkFolder = QFileInfo(before).absolutePath();
    FolderLock linkLock(linkFolder, deadline);
    if (!linkLock.isLocked())
        return lockFailure(linkLock);
    // Found again under the lock: another writer may just have created the file under
    // another spelling of its name.
    const QString path = ProfileHostPath(fileName);
    const Expected<QString> resolved = FollowLinks(path);
    if (!resolved)
        return resolved.Failure();
    const QString& target = *resolved;
    const QString folder = QFileInfo(target).absolutePath();
    std::optional<FolderLock> targetLock;
    if (folder != linkFolder) {
        targetLock.emplace(folder, deadline);
        if (!targetLock->isLocked())
            return lockFailure(*targetLock);
    }

    if (Result writable = CheckWritable(folder, EntryKind::Folder); !writable)
        return writable;
    struct stat fileStat {};
    const bool exists = ::stat(native(target).constData(), &fileStat) == 0;
    if (exists) {
        if (Result writable = CheckWritable(target, EntryKind::File); !writable)
            return writable;
    }

    IniDocument document;
    int error = 0;
    if (readDocumentAt(target, document, error) == ReadStatus::Failed)
        return FileError(error);
    bool changed = false;
    for (const ProfileKey& entry : keys) {
        bool keyChanged = false;
        if (!document.SetValue(entry.section, entry.key, entry.value, &keyChanged))
            return Error{EINVAL, QStringLiteral("A section or key name cannot be written")};
        changed = changed || keyChanged;
    }
    // The file already says it all: nothing to replace.
    if (!changed && exists)
        return {};
    removeStaleTemps(folder, QFileInfo(target).fileName());
    const QByteArray bytes = document.ToBytes();
    if (bytes.size() > kMaxFileBytes)
        return FileError(EFBIG);
    const Expected<FileIdentity> written = replaceFile(target, bytes);
    if (!written)
        return written.Failure();
    // Our own write keeps the held parse current: the next read costs only a stat.
    parseCache().keep(target, *written, document);
    if (path != target)
        parseCache().keep(path, *written, document);
    return {};
}

QString GetProfileString(const QString& section, const QString& key, const QString& def)
{
    return GetPrivateProfileString(section, key, def, kWinIni);
}

Result WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    return WritePrivateProfileString(section, key, value, kWinIni);
}

} // namespace plat
