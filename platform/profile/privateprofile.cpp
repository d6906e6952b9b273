#include "platform/profile/privateprofile.h"

#include "platform/core/fdio.h"
#include "platform/dos/drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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
constexpr off_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr int kMaxLinkHops = 32;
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

enum class ReadStatus { Ok, Missing, Failed };

ReadStatus readFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    ReadStatus status = ReadStatus::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        status = ReadStatus::Failed;
    } else {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || bytes.size() + n > kMaxFileBytes) {
                status = ReadStatus::Failed;
                break;
            }
            if (n == 0)
                break;
            bytes.append(buffer, n);
        }
    }
    ::close(fd);
    return status;
}

std::optional<IniDocument> readDocument(const QString& fileName)
{
    const QString path = ProfileHostPath(fileName);
    QByteArray bytes;
    if (path.isEmpty() || readFile(path, bytes) == ReadStatus::Failed)
        return std::nullopt;
    return IniDocument::Parse(bytes);
}

// The file a write must replace: symbolic links followed to their final target, which
// need not exist yet. Empty for a loop of links.
QString followLinks(QString path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        QString target = QFile::symLinkTarget(path);
        if (target.isEmpty())
            return {};
        path = QDir::cleanPath(target);
    }
    return {};
}

bool hasWriteBit(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// An exclusive advisory lock on a folder for one read-modify-write of a file in it. The
// folder, not the file, is locked because the rename puts a new file in the old one's place.
class FolderLock
{
public:
    explicit FolderLock(const QString& folder)
        : mFd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (mFd < 0)
            return;
        while (::flock(mFd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(mFd);
                mFd = -1;
                return;
            }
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
    int fd() const { return mFd; }

private:
    int mFd;
};

QString tempPrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".~");
}

// Temporary files of writers that were killed midway; only called under the folder lock,
// when no writer of ours is busy with one.
void removeStaleTemps(const QString& folder, const QString& fileName)
{
    const QString prefix = tempPrefix(fileName);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix))
            ::unlink(native(folder + QLatin1Char('/') + entry).constData());
    }
}

// Writes bytes to a new temporary file beside target and renames it over target.
bool replaceFile(const QString& target, const QByteArray& bytes, const struct stat* old, int folderFd)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QString temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + QLatin1Char('/') + tempPrefix(info.fileName())
            + QString::number(QRandomGenerator::global()->generate(), 16);
        fd = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~currentUmask());
    bool ok = WriteAll(fd, bytes.constData(), size_t(bytes.size())) && ::fchmod(fd, mode) == 0;
    if (ok && old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        // Keeps the owner where we may (a superuser editing a user's file); elsewhere the
        // file becomes ours, as any editor's save would make it.
        [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(native(temp).constData(), native(target).constData()) == 0;
    if (!ok) {
        ::unlink(native(temp).constData());
        return false;
    }
    ::fsync(folderFd);
    return true;
}

} // namespace

QString ProfileHostPath(const QString& fileName)
{
    const bool bare = !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QLatin1Char('/'))
        && !fileName.contains(QLatin1Char(':'));
    return ToHostPath(bare ? WindowsDirectory() + QLatin1Char('\\') + fileName : fileName);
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

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName)
{
    const QString before = ProfileHostPath(fileName);
    if (before.isEmpty())
        return false;
    const QString linkFolder = QFileInfo(before).absolutePath();
    FolderLock linkLock(linkFolder);
    if (!linkLock.isLocked())
        return false;
    // Found again under the lock: another writer may just have created the file under
    // another spelling of its name.
    const QString target = followLinks(ProfileHostPath(fileName));
    if (target.isEmpty())
        return false;
    const QString folder = QFileInfo(target).absolutePath();
    std::optional<FolderLock> targetLock;
    if (folder != linkFolder) {
        targetLock.emplace(folder);
        if (!targetLock->isLocked())
            return false;
    }
    const int folderFd = targetLock ? targetLock->fd() : linkLock.fd();

    struct stat folderStat {};
    if (::fstat(folderFd, &folderStat) != 0 || !hasWriteBit(folderStat)
        || ::access(native(folder).constData(), W_OK | X_OK) != 0)
        return false;
    struct stat fileStat {};
    const bool exists = ::stat(native(target).constData(), &fileStat) == 0;
    if (exists && (!hasWriteBit(fileStat) || ::access(native(target).constData(), W_OK) != 0))
        return false;

    QByteArray bytes;
    if (readFile(target, bytes) == ReadStatus::Failed)
        return false;
    IniDocument document = IniDocument::Parse(bytes);
    if (!document.SetValue(section, key, value))
        return false;
    removeStaleTemps(folder, QFileInfo(target).fileName());
    return replaceFile(target, document.ToBytes(), exists ? &fileStat : nullptr, folderFd);
}

QString GetProfileString(const QString& section, const QString& key, const QString& def)
{
    return GetPrivateProfileString(section, key, def, kWinIni);
}

int32_t GetProfileInt(const QString& section, const QString& key, int32_t def)
{
    return GetPrivateProfileInt(section, key, def, kWinIni);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    return WritePrivateProfileString(section, key, value, kWinIni);
}

} // namespace plat
