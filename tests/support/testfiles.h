#pragma once

#include <QByteArray>
#include <QString>

// Whole files for test set-ups and checks.

// The file's bytes, or "<missing>" when it cannot be read, so that a comparison fails
// with a readable value.
QByteArray ReadFileBytes(const QString& path);

// Writes the file, replacing it and making its folder; false when that fails.
bool WriteFileBytes(const QString& path, const QByteArray& bytes);
