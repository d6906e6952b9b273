#pragma once

#include <QApplication>

namespace plat {

// The application's title: the caption of its message boxes and the name a window manager
// shows for it. Kept apart from Qt's display name, which Qt would append to every window
// caption on X11, where the class library showed each form's caption alone.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The programs' application object. An exception that escapes an event handler is shown
// in the error box and the loop goes on, as the class library does. The program does
// not quit when its last window closes; its main window ends it.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    QString Title() const;
    void SetTitle(const QString& title);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace plat
