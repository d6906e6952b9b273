/*
 * Records each request, then runs onShow before reading the queue, so the handler can still add an
 * answer.
 */
#include "platform/vcl/scriptedfiledialogs.h"

namespace plat {

std::optional<QString> ScriptedFileDialogService::Show(const FileDialogRequest& request)
{
    shown.append(request);
    if (onShow)
        onShow(request);
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

} // namespace plat
