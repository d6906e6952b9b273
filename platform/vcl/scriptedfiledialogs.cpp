#include "platform/vcl/scriptedfiledialogs.h"

namespace plat {

ScriptedFileDialogService::ScriptedFileDialogService() { SetFileDialogService(this); }

ScriptedFileDialogService::~ScriptedFileDialogService()
{
    if (&FileDialogs() == this)
        SetFileDialogService(nullptr);
}

std::optional<QString> ScriptedFileDialogService::Show(const FileDialogRequest& request)
{
    shown.append(request);
    if (onShow)
        onShow(request);
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

} // namespace plat
