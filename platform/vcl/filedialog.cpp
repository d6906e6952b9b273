#include "platform/vcl/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace plat {

namespace {


bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

QStringList NameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; a description that shows them
        // already ("Wave File (*.wav)") needs no second pair.
        filters << (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

std::optional<QString> QtFileDialogService::Show(const FileDialogRequest& request)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultExt);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    // Qt would go to the folder of a name given with one; the start folder is the request's.
    if (!request.fileName.isEmpty() && !hasWildcard(request.fileName))
        dialog.selectFile(request.initialDir.isEmpty() ? request.fileName : QFileInfo(request.fileName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

template <>
FileDialogService& Service<FileDialogService>::Real()
{
    static QtFileDialogService qtService;
    return qtService;
}

bool TFileDialog::Execute()
{
    const std::optional<QString> chosen = FileDialogs().Show({mKind, Filter, DefaultExt, FileName, InitialDir});
    if (!chosen || chosen->isEmpty())
        return false;
    const QString folder = InitialDir.isEmpty() ? QDir::currentPath() : InitialDir;
    QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(*chosen));
    // As the class library does: only a name without any dot gets the extension.
    if (!DefaultExt.isEmpty() && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + DefaultExt;
    FileName = path;
    InitialDir = QFileInfo(path).absolutePath();
    return true;
}

} // namespace plat
