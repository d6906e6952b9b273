#pragma once

#include <QString>

#include <cstdint>

// The shell's "open" of a file, as the setup program starts the file its install list
// names when the user finishes.
namespace plat {

// Results of ShellExecute; at or below 32 nothing was started.
constexpr int32_t SE_ERR_FNF = 2;      // the file does not exist
constexpr int32_t SE_ERR_PNF = 3;      // the path names no drive, or the folder is missing
constexpr int32_t ERROR_BAD_FORMAT = 11; // the executable file could not be started
constexpr int32_t SE_ERR_NOASSOC = 31; // nothing opens such a file (no xdg-open, or it failed to start)
constexpr int32_t kShellExecuteStarted = 33;

// file and directory are DOS paths; a relative file is taken against directory, and one
// that begins with a backslash against directory's drive. An executable regular file is
// started itself, any other file is handed to xdg-open; either way detached, with the
// absolute host path as the only argument, directory as the working folder and no shell
// between, so that no character of a name can change what runs. A maximised window
// cannot be asked for, so there is no show command.
int32_t ShellExecute(const QString& file, const QString& directory);

} // namespace plat
