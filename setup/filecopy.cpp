/*
 * Copies one file through the LZ calls into a temporary file, which replaces the target only on
 * commit, and removes such temporary files left by earlier runs. CopyFileLZ checks in a fixed
 * order: source path, source open, target path, then target and folder permissions. A bad source
 * is therefore reported even when the target is bad too. PCharOf is the shared length test: a path
 * it would change is refused by the copy and skipped by the clean-up.
 */
#include "setup/filecopy.h"

#include "platform/core/format.h"
#include "platform/core/hostfile.h"
#include "platform/dos/drives.h"
#include "platform/lz/lzexpand.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace setup {

namespace {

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

// What may stand at the target's name: nothing, a symbolic link (replaced, not followed)
// or a writable regular file.
bool targetReplaceable(const QString& target)
{
    // The link test comes first because exists() follows links: a link to a read-only file would
    // otherwise be judged by that file.
    const QFileInfo info(target);
    return info.isSymLink() || !info.exists() || plat::CheckWritable(target, plat::EntryKind::File);
}

plat::EInOutError copyError(const QString& Source)
{
    return plat::EInOutError(plat::Format(QStringLiteral("Error copying file \"%s\""), {Source}));
}

} // namespace

QString AddBackslash(const QString& S)
{
    // Only a backslash counts as an ending, so "C:/X/" becomes "C:/X/\".
    if (S.endsWith(QLatin1Char('\\')) || S.size() >= kMaxPathText)
        return S;
    return S + QLatin1Char('\\');
}

QString PCharOf(const QString& S, int Max)
{
    const qsizetype nul = S.indexOf(QChar(0));
    // With Max 255 at most 254 characters are kept: a path of 254 comes back unchanged, one of 255
    // loses its last character and so differs from S.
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
    // For "C:\A\B.TXT" cut is 5, the folder "C:\A\" and the key "b.txt"; without a separator cut
    // is 0 and the folder text empty.
    const QString dosFolder = Dest.left(cut);
    auto found = mFolders.find(dosFolder);
    if (found == mFolders.end()) {
        QMultiHash<QString, QString> files;
        const QString host = plat::ToHostPath(dosFolder);
        if (!host.isEmpty()) {
            const QDir dir(host);
            // Hidden is needed because the temporary names begin with a dot.
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                const QString replaced = plat::ReplacedFileName(name);
                if (!replaced.isEmpty())
                    files.insert(replaced.toLower(), dir.filePath(name));
            }
        }
        // A folder without a host path is stored too, with an empty list, and is not looked up
        // again.
        found = mFolders.emplace(dosFolder, std::move(files)).first;
    }
    const QString key = Dest.mid(cut).toLower();
    for (const QString& path : found->second.values(key))
        static_cast<void>(plat::RemoveRegularFile(path));
    // The entries go even if a deletion failed, so a later call for the same target does not
    // retry.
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
    if (!targetReplaceable(host) || !plat::CheckWritable(QFileInfo(host).absolutePath(), plat::EntryKind::Folder))
        throw DestinationFileError(Dest);
    const plat::Expected<mode_t> sourceMode = plat::DescriptorMode(plat::LZDescriptor(source.get()));
    if (!sourceMode)
        throw copyError(Source);
    // The owner keeps the write permission, so that a later installation can replace
    // the file; nobody else gets it, whatever the disk's files allow.
    const mode_t mode = (*sourceMode & 0777 & ~mode_t(S_IWGRP | S_IWOTH)) | S_IWUSR;
    // A source mode of 0666 or 0444 gives 0644 here, and 0777 gives 0755.
    plat::ReplacingFile temp(host, plat::LinkRule::Refuse, mode);
    if (!temp.Open())
        throw DestinationFileError(Dest);
    int64_t copied = plat::LZERROR_BADOUTHANDLE;
    {
        // The inner block closes the destination handle before Commit puts the file in place.
        const LzHandle destination(plat::LZOpenDescriptor(temp.Fd(), plat::OF_WRITE));
        if (destination.get() < 0)
            throw DestinationFileError(Dest);
        copied = plat::LZCopy(source.get(), destination.get());
    }
    // A negative result skips Commit, so a partly expanded file never replaces Dest.
    if (copied < 0 || !temp.Commit())
        throw copyError(Source);
}

} // namespace setup
