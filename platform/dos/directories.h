#pragma once

#include "platform/dos/drives.h"

#include <QString>

// Folders by their DOS paths, as the class library's file routines see them: the path is
// mapped to its host folder only at the system call (platform/dos/drives.h).
namespace plat {

// True when the path names an existing folder. A path with a part that DOS could not
// name (one holding ':', '*', '?', '"', '<', '>' or '|') never exists.
bool DirectoryExists(const QString& dosPath, NameMatch match = NameMatch::AnyCase);

// Creates the folder and every missing parent. A trailing backslash is ignored, and a path
// shorter than three characters (a drive, "C:") is left alone. Raises EInOutError with the
// system's text when a folder cannot be made: a file in the way, no permission, a drive
// that is not mapped, or a part that DOS could not name (which the host would take as a
// plain name, so "D:RADIO" would become a folder of that name). With NameMatch::Exact a
// folder that exists only in another case is no folder of the path: it is made beside.
void ForceDirectories(const QString& dosPath, NameMatch match = NameMatch::AnyCase);

} // namespace plat
