#pragma once

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

// Judging the desktop's menus and entries as a desktop would: pyxdg resolves the merged
// menu, desktop-file-validate checks the entries, and the Desktop Entry rules read values
// and Exec lines back.

// A system menu with no entries of its own (XDG_CONFIG_DIRS, XDG_DATA_DIRS) for ours to
// be merged into, so that what the resolved menu holds is what we wrote.
class SystemMenuDirs
{
public:
    SystemMenuDirs();
    bool isValid() const { return mValid; }
    // The applications menu as pyxdg resolves it from the user's XDG folders of the
    // environment: {name, menus: [...], entries: [{id, name, exec, path}]}, raw values.
    QJsonObject resolvedMenu() const;

private:
    QTemporaryDir mDir;
    bool mValid = false;
};

// Exit code (-1 when it did not end normally) and merged output of a tool.
std::pair<int, QString> RunTool(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// desktop-file-validate's verdict: empty when the file passes without warnings.
QString DesktopValidationProblems(const QString& path);

// A string value as the Desktop Entry rules read it (pyxdg gives the raw text).
QString DesktopValue(const QString& raw);

// The arguments of an Exec value (a string value already read), split by the Desktop
// Entry rules without a shell, as a launcher starts them.
QStringList ExecArguments(const QString& execValue);
