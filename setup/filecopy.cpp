#include "setup/filecopy.h"

#include "platform/core/format.h"
#include "platform/dos/drives.h"
#include "platform/lz/lzexpand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool hasWriteBit(const struct stat& st)
{
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Closes an LZ handle when the copy is left, in whichever way.
class LzHandle
{
public:
    explicit LzHandle(int16_t handle) : mHandle(handle) {}
    ~LzHandle() { plat::LZClose(mHandle); }
    LzHandle(const LzHandle&) = delete;
    LzHandle& operator=(const LzHandle&) = delete;
    int16_t get() const { return mHandle; }

private:
    int16_t mHandle;
};

// The suffix of a temporary file's name that mkostemp fills in.
constexpr char kTempSuffix[] = ".~XXXXXX";

// The new file beside the target, until it takes the target's place; removed when it
// does not.
class TempTarget
{
public:
    TempTarget(const QString& folder, const QString& name)
    {
        QByteArray pattern = native(folder + QStringLiteral("/.") + name + QLatin1String(kTempSuffix));
        mFd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (mFd >= 0)
            mPath = pattern;
    }
    ~TempTarget()
    {
        if (mFd >= 0)
            ::close(mFd);
        if (!mPath.isEmpty())
            ::unlink(mPath.constData());
    }
    TempTarget(const TempTarget&) = delete;
    TempTarget& operator=(const TempTarget&) = delete;

    int fd() const { return mFd; }

    // Gives the file its mode, puts it on disk and renames it over target.
    bool commit(mode_t mode, const QByteArray& target)
    {
        bool ok = ::fchmod(mFd, mode) == 0 && ::fsync(mFd) == 0;
        ok = ::close(mFd) == 0 && ok;
        mFd = -1;
        if (!ok || ::rename(mPath.constData(), target.constData()) != 0)
            return false;
        mPath.clear();
        return true;
    }

private:
    int mFd = -1;
    QByteArray mPath;
};

// What may stand at the target's name: nothing, a symbolic link (replaced, not followed)
// or a writable regular file.
bool targetReplaceable(const QByteArray& target)
{
    struct stat st{};
    if (::lstat(target.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode))
        return true;
    return S_ISREG(st.st_mode) && hasWriteBit(st) && ::access(target.constData(), W_OK) == 0;
}

bool folderWritable(const QByteArray& folder)
{
    struct stat st{};
    return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && hasWriteBit(st)
        && ::access(folder.constData(), W_OK | X_OK) == 0;
}

plat::EInOutError copyError(const QString& Source)
{
    return plat::EInOutError(plat::Format(QStringLiteral("Error copying file \"%s\""), {Source}));
}

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString AddBackslash(const QString& S)
{
    if (S.endsWith(QLatin1Char('\\')) || S.size() >= kMaxPathText)
        return S;
    return S + QLatin1Char('\\');
}

QString PCharOf(const QString& S, int Max)
{
    const qsizetype nul = S.indexOf(QChar(0));
    return S.left(nul < 0 ? S.size() : nul).left(Max - 1);
}

plat::EInOutError SourceFileError(const QString& Source)
{
    return plat::EInOutError(plat::Format(QStringLiteral("Error opening source file \"%s\""), {Source}));
}

plat::EInOutError DestinationFileError(const QString& Dest)
{
    return plat::EInOutError(plat::Format(QStringLiteral("Error opening destination file \"%s\""), {Dest}));
}

void TCopyLeftovers::RemoveFor(const QString& Dest)
{
    if (PCharOf(Dest, kMaxPathText) != Dest)
        return;
    // The names are compared without regard to case, so the folder's host path is all
    // that has to be looked up, once.
    const qsizetype cut = std::max(Dest.lastIndexOf(QLatin1Char('\\')), Dest.lastIndexOf(QLatin1Char('/'))) + 1;
    const QString dosFolder = Dest.left(cut);
    auto found = mFolders.find(dosFolder);
    if (found == mFolders.end()) {
        // mkostemp puts six letters or digits in place of the X's.
        static const QRegularExpression temporary(QStringLiteral("^\\.(.+)\\.~[A-Za-z0-9]{6}$"));
        QMultiHash<QString, QString> files;
        const QString host = plat::ToHostPath(dosFolder);
        if (!host.isEmpty()) {
            const QDir dir(host);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QRegularExpressionMatch match = temporary.match(name);
                if (match.hasMatch())
                    files.insert(match.captured(1).toLower(), dir.filePath(name));
            }
        }
        found = mFolders.emplace(dosFolder, std::move(files)).first;
    }
    const QString key = Dest.mid(cut).toLower();
    for (const QString& path : found->second.values(key)) {
        struct stat st{};
        const QByteArray file = native(path);
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(file.constData());
    }
    found->second.remove(key);
}

void CopyFileLZ(const QString& Source, const QString& Dest)
{
    if (PCharOf(Source, kMaxPathText) != Source)
        throw SourceFileError(Source);
    const LzHandle source(plat::LZOpenFile(Source, plat::OF_READ | plat::OF_SHARE_DENY_WRITE));
    if (source.get() < 0)
        throw SourceFileError(Source);

    const QString host = PCharOf(Dest, kMaxPathText) == Dest ? plat::ToHostPath(Dest) : QString();
    if (host.isEmpty())
        throw DestinationFileError(Dest);
    const QFileInfo info(host);
    const QByteArray target = native(host);
    const QByteArray folder = native(info.absolutePath());
    if (!targetReplaceable(target) || !folderWritable(folder))
        throw DestinationFileError(Dest);
    TempTarget temp(info.absolutePath(), info.fileName());
    if (temp.fd() < 0)
        throw DestinationFileError(Dest);
    int64_t copied = plat::LZERROR_BADOUTHANDLE;
    {
        const LzHandle destination(plat::LZOpenDescriptor(temp.fd(), plat::OF_WRITE));
        if (destination.get() < 0)
            throw DestinationFileError(Dest);
        copied = plat::LZCopy(source.get(), destination.get());
    }
    if (copied < 0)
        throw copyError(Source);

    struct stat sourceStat{};
    if (::fstat(plat::LZDescriptor(source.get()), &sourceStat) != 0)
        throw copyError(Source);
    // The owner keeps the write permission, so that a later installation can replace
    // the file; nobody else gets it, whatever the disk's files allow.
    const mode_t mode = (sourceStat.st_mode & 0777 & ~mode_t(S_IWGRP | S_IWOTH)) | S_IWUSR;
    if (!temp.commit(mode, target))
        throw copyError(Source);
    syncFolder(folder);
}

} // namespace setup
