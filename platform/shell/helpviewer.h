#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <cstdint>

class QTextBrowser;

// The help engine: a program's own help, an HTML file, shown in a viewer window of the
// program. There is one viewer; asking for the contents again brings it forward.
namespace plat {

// The command the programs send: the file's first page, its contents.
constexpr uint32_t HELP_CONTENTS = 3;

// Runs command for helpFile (a bare name lies in the program's own folder) on behalf of
// window, which owns the viewer, so the viewer goes with it. A missing file is reported in
// a message box naming it; the result is false then, and for a command it does not know.
bool WinHelp(QWidget* window, const QString& helpFile, uint32_t command, uint32_t data);

class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* owner = nullptr);

    // Shows file from its beginning.
    void ShowContents(const QString& file);
    QUrl Source() const;
    QTextBrowser* Browser() const { return mBrowser; }

private:
    void follow(const QUrl& link);

    QTextBrowser* mBrowser;
    QUrl mContents;
};

// The viewer now open, or nullptr.
HelpViewer* OpenHelpViewer();

} // namespace plat
