#pragma once

#include <QByteArray>
#include <QString>

// Contents for the tests of LZ-compressed files, and the third-party tools that judge
// them: mscompress makes the compressed files, msexpand is the oracle of their contents.

// size bytes from a generator seeded with seed, the same on every run.
QByteArray RandomBytes(qsizetype size, quint32 seed);

// About 40 KB of prose with repeats near and far, so that the coder's back references
// are exercised.
QByteArray SampleText();

// original compressed by mscompress; empty when the tool fails.
QByteArray MsCompress(const QByteArray& original);

// What msexpand makes of the file, or "<msexpand failed>".
QByteArray MsExpand(const QString& compressedPath);
