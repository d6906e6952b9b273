// justone_helper [run|minimised|stall|lockonly]: a program guarded by TJustOne, for tests
// that start copies of it. It prints "ready" once it is the running copy, and
// "activated minimised=<0|1>" after each activation (the state of its window afterwards).
//   run        a window, the message loop running
//   minimised  the same with the window minimised
//   stall      takes the lock and listens but never runs its message loop (still starting)
//   lockonly   holds the lock without listening at all
// A copy that finds another running ends inside TJustOne and prints nothing.
#include "devices/justone.h"
#include "platform/vcl/instance.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "run";

    if (std::strcmp(mode, "lockonly") == 0) {
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const int fd = ::open(QFile::encodeName(plat::SingleInstance::LockPath(program)).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return 3;
        say("ready");
        ::sleep(60);
        return 0;
    }

    QWidget window;
    plat::SetMainWindow(&window);
    plat::ProgramInstance().OnActivate = [&window] {
        plat::ActivateApplicationWindow();
        say(window.isMinimized() ? "activated minimised=1" : "activated minimised=0");
    };
    TJustOne guard;

    if (std::strcmp(mode, "stall") == 0) {
        say("ready");
        ::sleep(60);
        return 0;
    }
    if (std::strcmp(mode, "minimised") == 0)
        window.showMinimized();
    else
        window.show();
    QTimer::singleShot(0, [] { say("ready"); });
    return app.exec();
}
