#pragma once

#include "platform/core/service.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>

// DOS drive letters over host folders. The programs keep DOS paths ("C:\WINDOWS\radio.ini")
// in their state and texts; a path becomes a host path only when a file is opened.
//
// Drive C: is a private per-user folder, $XDG_DATA_HOME/tunora/drive_c (created 0700 on
// first use); TUNORA_DRIVE_A .. TUNORA_DRIVE_Z map a letter to another folder (an absolute
// path; anything else is ignored). Whatever folder drive C: is, WINDOWS and WINDOWS\SYSTEM
// are created in it when missing. Drive A: is the
// program's own folder unless that lies inside another mapped drive, and drive Z: is the
// host's root, so that any file a user picks in a file dialog has a DOS path.
namespace plat {

// Host folder of a drive (no trailing slash except for "/"); empty when the letter is
// not mapped.
QString DriveRoot(QChar letter);

// Why drive C: or its Windows directory could not be made, naming the folder; empty when
// they stand. A program tells its user at start, since no setting can be kept without.
QString DriveSetupProblem();

// "C:\WINDOWS" and "C:\WINDOWS\SYSTEM", without a trailing backslash.
QString WindowsDirectory();
QString SystemDirectory();

// How the parts of a DOS path meet the host's entries, whose names differ by case.
enum class NameMatch {
    // Names the programs write ("radio.ini", a list's file names): an entry spelled
    // exactly so, else the first case variant in code-point order, so that a spelling
    // always finds the same one of several variants.
    AnyCase,
    // Names a user picked or typed: the last part exactly as written, never a variant of
    // it, so that "Tone.wav" saved beside "tone.wav" is a file of its own; the folders
    // leading to it as with AnyCase, so that "c:\windows\x" lies in the WINDOWS that stands.
    Exact,
};

// The host path for a DOS path. "\" and "/" both separate; a path without a drive letter
// is on drive C:; "." is dropped and ".." never climbs above the drive's root. Parts are
// matched as match says; with AnyCase the first part that does not exist and all after it
// are kept as written. Creates nothing. Empty when the drive is not mapped or the path
// contains a NUL.
QString ToHostPath(const QString& dosPath, NameMatch match = NameMatch::AnyCase);

// The DOS path of a host path, on the drive whose folder holds it most closely; empty when
// no drive holds it or it is relative.
QString ToDosPath(const QString& hostPath);

// The run time's DiskFree: the bytes free to the user on a drive (1 = A:, 0 = the current
// drive, which is C:), from the file system that holds its folder; -1 when the drive is
// not mapped or its file system cannot tell.
int64_t DiskFree(int drive);

// Where DiskFree's figures come from: the file systems unless a test installed its own
// (Service).
class DiskFreeSource
{
public:
    virtual ~DiskFreeSource() = default;
    virtual int64_t Free(int drive) = 0;
};
template <>
DiskFreeSource& Service<DiskFreeSource>::Real();

// The DOS path of the running program's file (its first command-line word on DOS), on
// drive A: unless its folder lies on another drive; empty without an application object.
QString ProgramFileName();

} // namespace plat
