#pragma once

#include <QString>

#include <cstdint>

// The LZ expansion calls the setup program copies its files through. A source that
// begins with the 8-byte SZDD signature is expanded (by libmspack's decoder), any other
// file is copied as it is, so that one install list can mix compressed and plain files.
// Handles are small numbers, failures negative codes, as the setup code expects them.
namespace plat {

// Styles of LZOpenFile. Linux has no mandatory sharing, so the OF_SHARE_ flags are
// accepted and change nothing.
constexpr uint16_t OF_READ = 0x0000;
constexpr uint16_t OF_WRITE = 0x0001;
constexpr uint16_t OF_SHARE_EXCLUSIVE = 0x0010;
constexpr uint16_t OF_SHARE_DENY_WRITE = 0x0020;
constexpr uint16_t OF_CREATE = 0x1000;

// Results below zero. LZOpenFile fails with LZERROR_BADINHANDLE only.
constexpr int16_t LZERROR_BADINHANDLE = -1;  // no such source handle; the open failed
constexpr int16_t LZERROR_BADOUTHANDLE = -2; // no such destination handle
constexpr int16_t LZERROR_READ = -3;         // the source could not be read or is no whole
                                             // compressed file (cut, too long, bad header)
constexpr int16_t LZERROR_WRITE = -4;        // the destination took not all (full disk)
constexpr int16_t LZERROR_GLOBALLOC = -5;    // no memory for the decoder

// Opens a file by its DOS path. OF_READ opens an existing regular file for LZCopy to read;
// OF_CREATE (with OF_WRITE) creates or empties a regular file to write to, OF_WRITE alone
// opens an existing one. A handle >= 0, or LZERROR_BADINHANDLE when the path maps to no
// host file, the file is not a regular file, or the system refuses the opening.
int16_t LZOpenFile(const QString& fileName, uint16_t style);

// A handle on a descriptor the caller opened, e.g. a temporary file that it renames
// once the copy succeeded. The descriptor stays the caller's: LZClose does not close it.
// style as for LZOpenFile (OF_READ: a source, OF_WRITE: a destination). LZERROR_BADINHANDLE
// for a negative descriptor or when no handle is free.
int16_t LZOpenDescriptor(int fd, uint16_t style);

// The descriptor behind a handle (e.g. to fstat the source), -1 for no such handle.
int LZDescriptor(int16_t handle);

// Copies source, read from its start, to destination, written from its current offset,
// expanding an SZDD file, and returns the bytes written
// or one of the LZERROR_ codes. The output is streamed and is exactly the length the
// header declares: whatever follows in the source is ignored, and data that ends short
// of it is LZERROR_READ (after fewer bytes were written). On any error the destination
// holds an unusable part, which the caller removes.
int64_t LZCopy(int16_t source, int16_t destination);

// Frees the handle, closing the file if LZOpenFile opened it.
void LZClose(int16_t handle);

} // namespace plat
