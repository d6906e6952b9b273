#pragma once

#include "platform/vcl/filedialog.h"

#include <QList>

#include <functional>
#include <optional>

// For tests: a file-dialog service that records every request and answers from a queue
// (nothing: cancelled); an empty queue cancels. An optional handler runs while the dialog
// "is shown". It is the service while it lives.
namespace plat {

class ScriptedFileDialogService : public FileDialogService
{
public:
    std::optional<QString> Show(const FileDialogRequest& request) override;

    QList<FileDialogRequest> shown;
    QList<std::optional<QString>> answers;
    std::function<void(const FileDialogRequest&)> onShow;

private:
    Service<FileDialogService>::Override mInstalled{*this};
};

} // namespace plat
