#pragma once

#include "platform/core/hostfile.h"

#include <QString>

class QPlainTextEdit;

// The setup program's text files: its log c:\radio.log, which must survive a crash of the
// machine line by line, and the texts it shows in its reports (the log of a failed run,
// the suggestions and the search's situations), which come from outside the program.
namespace setup {

extern const QString kLogFile; // c:\radio.log

// Appends Line and CR LF to the file, which is made when missing: opened for appending
// without following a symbolic link, written, synced and closed, so that every line is on
// the disk before the next risky step. Raises plat::EInOutError with the system's text.
void AppendLogLine(const QString& dosPath, const QString& Line);

// Shows the file's lines in the memo as plain text: its first MiB, as UTF-8 or else as
// Latin-1, cut into lines at CR LF, LF or CR. False, with the memo as it was, when the
// file is missing or is no regular file that can be read.
// The product's files may be reached through a symbolic link; the program's own log never is.
bool LoadMemoLines(QPlainTextEdit& memo, const QString& dosPath, plat::LinkRule links);

} // namespace setup
