#pragma once

#include "platform/core/service.h"

#include <QString>

#include <optional>

namespace plat {

enum class FileDialogKind { Open, Save };

// What a program asks of a file dialog, in the class library's terms: a filter of
// "description|pattern" pairs, the extension a name typed without one gets, and the name
// the dialog starts with (a pattern such as "*.wav" only narrows the list).
struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString filter;
    QString defaultExt;
    QString fileName;
    QString initialDir; // host folder the dialog starts in; empty: the current folder
};

// Where file dialogs go: the real dialog, or a script in tests. Show returns the chosen
// host path as the user gave it, or nothing when the dialog was cancelled.
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    virtual std::optional<QString> Show(const FileDialogRequest& request) = 0;
};

// Qt's own (not the desktop's) dialog, so that it looks and behaves alike everywhere and
// offscreen tests can reach it.
class QtFileDialogService : public FileDialogService
{
public:
    std::optional<QString> Show(const FileDialogRequest& request) override;
};

// Where file dialogs go: the Qt one unless a test installed its own (Service).
template <>
FileDialogService& Service<FileDialogService>::Real();
inline FileDialogService& FileDialogs() { return Service<FileDialogService>::Get(); }

// The class library's open and save dialogs: Execute shows the dialog in InitialDir and,
// when the user chose a file, puts its absolute host path in FileName, with DefaultExt
// added to a name typed without an extension, and its folder in InitialDir, where the
// next showing starts.
class TFileDialog
{
public:
    explicit TFileDialog(FileDialogKind kind) : mKind(kind) {}

    QString Filter;
    QString DefaultExt;
    QString FileName;
    QString InitialDir; // host folder; empty: the current folder

    bool Execute();

private:
    FileDialogKind mKind;
};

// A filter of "description|pattern" pairs as Qt's name filters; patterns separated by ";"
// become blank-separated.
QStringList NameFilters(const QString& filter);

} // namespace plat
