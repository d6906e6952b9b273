#pragma once

#include <QString>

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

private:
    QString mFileName;
};

} // namespace plat
