#pragma once

#include <QByteArray>
#include <QString>

// Whole files for test set-ups and checks.

// The file's bytes, or "<missing>" when it cannot be read, so that a comparison fails
// with a readable value.
QByteArray ReadFileBytes(const QString& path);

// Writes the file, replacing it and making its folder; false when that fails.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// Puts something that is no regular file at path, by kind: "fifo" (nobody at its other
// end), "folder", or "device" (a symbolic link to /dev/zero, endless bytes); false when
// that fails.
bool MakeOddFile(const QString& path, const QString& kind);
