#pragma once

#include "platform/profile/inidocument.h"

#include <QList>
#include <QString>

#include <cstdint>

// The class library's INI-file object: the private-profile functions on one file, which
// is read anew at every call (see privateprofile.h for the rules and limits).
namespace plat {

class TIniFile
{
public:
    explicit TIniFile(QString fileName) : mFileName(std::move(fileName)) {}

    // The key's value cut to 255 characters, or def when the file, the section or the key
    // is missing or the file cannot be read.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // The key's value as an integer, as ParseInt reads it once a leading "0x" has become
    // "$"; def when the key is missing or its value is no integer.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t def) const;
    // The section as the class library's list of name=value lines: its distinct keys in
    // file order, each with its first value cut to 255 characters; a key whose value is
    // empty gives no line. Empty when the file or the section is missing.
    QList<ProfileEntry> ReadSectionValues(const QString& section) const;

private:
    QString mFileName;
};

} // namespace plat
