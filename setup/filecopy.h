#pragma once

#include "platform/core/exceptions.h"

#include <QHash>
#include <QString>

#include <map>

// The setup program's file copy: one listed file from the disk into its target folder,
// expanded when it was compressed for the disks, and the path helpers around it.
namespace setup {

// The longest path the copy takes, as the system's calls took them.
constexpr int kMaxPathText = 255;

// S with a backslash appended, unless it ends with one already or is 255 characters
// long; the empty text gives "\".
QString AddBackslash(const QString& S);

// The text that the system's calls would see of S, made zero-terminated in a buffer of
// Max characters: it ends at a NUL, and a text of Max characters or more loses what does
// not fit before the terminating zero.
QString PCharOf(const QString& S, int Max);

// Copies Source to Dest (DOS paths), expanding an SZDD file. The copy goes to a temporary
// file in Dest's folder that takes Dest's place only when it is whole, so that a failed
// copy leaves an older Dest as it was and no part of the new one; a symbolic link at
// Dest is replaced, never written through. The copy gets the source's mode without the
// group's and others' write permission. Raises EInOutError "Error opening source file",
// "Error opening destination file" (no such folder, a folder at Dest's name, Dest or its
// folder read-only: a file or folder without any write permission bit counts as
// read-only also for the superuser) or "Error copying file" (a cut or damaged compressed
// source, a full disk). A path that PCharOf with 255 would cut is refused as it stands,
// so that no file of another name is touched.
void CopyFileLZ(const QString& Source, const QString& Dest);

// What copies that were killed before they ended left beside their targets: the
// temporary files of CopyFileLZ, ".NAME.~XXXXXX" for a target NAME (its case aside). Each
// folder is looked through once, when the first of its targets comes, so that a run over
// many files in one folder stays linear.
class TCopyLeftovers
{
public:
    // Deletes the temporary files of earlier copies to Dest (a DOS path); only regular
    // files go, and what cannot be deleted is passed over.
    void RemoveFor(const QString& Dest);

private:
    // By host folder: its temporary files' paths by their lower-cased target names.
    std::map<QString, QMultiHash<QString, QString>> mFolders;
};

// The errors of CopyFileLZ, for the checks that refuse a listed file before it.
plat::EInOutError SourceFileError(const QString& Source);
plat::EInOutError DestinationFileError(const QString& Dest);

} // namespace setup
