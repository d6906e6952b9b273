#include "platform/core/hostfile.h"

#include "platform/core/fdio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kMaxLinkHops = 32;
// mkostemp fills in the X's.
constexpr char kReplacementSuffix[] = "XXXXXX";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool hasWriteBit(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The error the failing system call left.
Error lastError()
{
    return FileError(errno);
}

// The rename is only lasting once the folder is on disk too. This comes after the new
// file has taken the old one's place, which no failure here could undo, so a folder that
// cannot be opened (one without read permission) or synced (a file system without it)
// leaves the save as it stands.
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    [[maybe_unused]] const int synced = ::fsync(fd);
    ::close(fd);
}

Result removeEntry(const QString& path, bool alsoLink)
{
    const QByteArray name = native(path);
    struct stat st {};
    if (name.isEmpty())
        return FileError(ENOENT);
    if (::lstat(name.constData(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode) && !(alsoLink && S_ISLNK(st.st_mode)))
        return FileError(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile);
    return ::unlink(name.constData()) == 0 ? Result() : Result(lastError());
}

// A folder that MakePrivateFolder finds standing.
Result checkExistingFolder(const QByteArray& name, ExistingFolder existing)
{
    struct stat st {};
    const int found = existing == ExistingFolder::Keep ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    if (found != 0)
        return lastError();
    if (!S_ISDIR(st.st_mode))
        return FileError(ENOTDIR);
    if (existing == ExistingFolder::Keep)
        return {};
    if (st.st_uid != ::geteuid())
        return FileError(EACCES);
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return lastError();
    return {};
}

} // namespace

Expected<int> OpenRegularFile(const QString& path, int flags, LinkRule links, mode_t createMode)
{
    const QByteArray name = native(path);
    if (name.isEmpty())
        return FileError(ENOENT);
    // O_NONBLOCK: opening a FIFO waits for its other end, a device may wait for carrier.
    int openFlags = flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == LinkRule::Refuse)
        openFlags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(name.constData(), openFlags, createMode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastError();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        return FileError(error);
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

QString FileErrorText(int error)
{
    if (error == kNotRegularFile)
        return QStringLiteral("Not a regular file");
    return QString::fromLocal8Bit(std::strerror(error));
}

Error FileError(int code)
{
    return {code, FileErrorText(code)};
}

Error FileErrorAt(const QString& path, const Error& error)
{
    return {error.code, QStringLiteral("%1: %2").arg(path, error.text)};
}

Expected<QString> FollowLinks(const QString& path)
{
    QString at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (!QFileInfo(at).isSymLink())
            return at;
        const QString target = QFile::symLinkTarget(at);
        if (target.isEmpty())
            return FileError(ELOOP);
        at = QDir::cleanPath(target);
    }
    return FileError(ELOOP);
}

mode_t NewFileMode()
{
    // umask can only be read by setting it; the lock keeps two readers from seeing each
    // other's 0.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0644.
    return 0666 & ~mask;
}

Expected<mode_t> DescriptorMode(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return lastError();
    return mode_t(st.st_mode & 07777);
}

Result CheckWritable(const QString& path, EntryKind kind)
{
    const QByteArray name = native(path);
    struct stat st {};
    if (name.isEmpty())
        return FileError(ENOENT);
    if (::stat(name.constData(), &st) != 0)
        return lastError();
    if (!hasWriteBit(st))
        return FileError(EACCES);
    if (kind == EntryKind::Folder && !S_ISDIR(st.st_mode))
        return FileError(ENOTDIR);
    if (kind == EntryKind::File && !S_ISREG(st.st_mode))
        return FileError(S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile);
    if (::access(name.constData(), kind == EntryKind::Folder ? W_OK | X_OK : W_OK) != 0)
        return lastError();
    return {};
}

Result MakePrivateFolder(const QString& path, ExistingFolder existing)
{
    const QByteArray name = native(path);
    if (name.isEmpty())
        return FileError(ENOENT);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT)
            return lastError();
        if (Result parent = CheckWritable(QFileInfo(path).absolutePath(), EntryKind::Folder); !parent)
            return parent;
        if (::mkdir(name.constData(), 0700) == 0) {
            // mkdir's mode passes through the umask.
            if (::chmod(name.constData(), 0700) != 0) {
                const Error error = lastError();
                ::rmdir(name.constData());
                return error;
            }
            return {};
        }
        // Made by another process meanwhile: judged as one that stood.
        if (errno != EEXIST)
            return lastError();
    }
    return checkExistingFolder(name, existing);
}

Result AppendToFile(const QString& path, const QByteArray& bytes)
{
    const Expected<int> opened = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, LinkRule::Refuse);
    if (!opened)
        return opened.Status();
    const int fd = *opened;
    Result result = WriteAll(fd, bytes.constData(), size_t(bytes.size()));
    if (result && ::fsync(fd) != 0)
        result = lastError();
    if (::close(fd) != 0 && result)
        result = lastError();
    return result;
}

Expected<QByteArray> ReadFileStart(const QString& path, LinkRule links, qint64 maxBytes)
{
    const Expected<int> opened = OpenRegularFile(path, O_RDONLY, links);
    if (!opened)
        return opened.Failure();
    const int fd = *opened;
    QByteArray bytes;
    char buffer[65536];
    std::optional<Error> error;
    while (bytes.size() < maxBytes) {
        const ssize_t n = ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, maxBytes - bytes.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = lastError();
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    if (error)
        return *error;
    return bytes;
}

Result RemoveRegularFile(const QString& path)
{
    return removeEntry(path, false);
}

Result RemoveFileOrLink(const QString& path)
{
    return removeEntry(path, true);
}

ReplacingFile::ReplacingFile(QString path, LinkRule links, std::optional<mode_t> mode)
    : mPath(std::move(path)), mLinks(links), mMode(mode)
{
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::discard()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    if (!mTemp.isEmpty())
        ::unlink(mTemp.constData());
    mTemp.clear();
}

Result ReplacingFile::Open()
{
    discard();
    mReplaced.reset();
    QString target = QFileInfo(mPath).absoluteFilePath();
    if (mLinks == LinkRule::Follow) {
        const Expected<QString> resolved = FollowLinks(target);
        if (!resolved)
            return resolved.Status();
        target = *resolved;
    }
    const QFileInfo info(target);
    mTarget = native(info.absoluteFilePath());
    struct stat st {};
    const int found = mLinks == LinkRule::Follow ? ::stat(mTarget.constData(), &st) : ::lstat(mTarget.constData(), &st);
    if (found != 0 && errno != ENOENT)
        return lastError();
    if (found == 0) {
        if (S_ISDIR(st.st_mode))
            return FileError(EISDIR);
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return FileError(kNotRegularFile);
        if (S_ISREG(st.st_mode))
            mReplaced = st;
    }
    QByteArray pattern = native(info.absolutePath() + QLatin1Char('/') + ReplacementPrefix(info.fileName()))
        + kReplacementSuffix;
    mFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (mFd < 0)
        return lastError();
    mTemp = pattern;
    return {};
}

Expected<struct stat> ReplacingFile::Commit()
{
    if (mFd < 0)
        return FileError(EBADF);
    const mode_t mode = mMode ? *mMode : mReplaced ? (mReplaced->st_mode & 07777) : NewFileMode();
    if (::fchmod(mFd, mode) != 0) {
        const Error error = lastError();
        discard();
        return error;
    }
    if (!mMode && mReplaced && (mReplaced->st_uid != ::geteuid() || mReplaced->st_gid != ::getegid())) {
        // Keeps the owner where we may (a superuser editing a user's file); elsewhere the
        // file becomes ours, as any editor's save would make it.
        [[maybe_unused]] const int ignored = ::fchown(mFd, mReplaced->st_uid, mReplaced->st_gid);
    }
    if (::fsync(mFd) != 0 || ::rename(mTemp.constData(), mTarget.constData()) != 0) {
        const Error error = lastError();
        discard();
        return error;
    }
    mTemp.clear();
    // Taken on the open file after the rename, which changes its ctime: the status is the
    // new file's own even when another program replaces it at once. All zero when the
    // system cannot tell it, which matches no file.
    struct stat st {};
    if (::fstat(mFd, &st) != 0)
        st = {};
    const bool closed = ::close(mFd) == 0;
    const Error closeError = closed ? Error{} : lastError();
    mFd = -1;
    if (!closed)
        return closeError;
    syncFolder(QFileInfo(QFile::decodeName(mTarget)).absolutePath());
    return st;
}

QString ReplacementPrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".~");
}

QString ReplacedFileName(const QString& entry)
{
    // mkostemp puts as many letters or digits in place of the suffix's X's.
    static const QRegularExpression replacement(
        QStringLiteral("^\\.(.+)\\.~[A-Za-z0-9]{%1}$").arg(sizeof kReplacementSuffix - 1));
    const QRegularExpressionMatch match = replacement.match(entry);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace plat
