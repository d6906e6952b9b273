// How long the setup program takes to install the radio from its own disk set: the set
// made by make-disk-set (beside this program) in a temporary folder, drive C: and the XDG
// folders temporary, every box answered by script with its first button and every report
// with Yes (the sound device is missing, so the sound report comes). Prints the
// copy's time (Install clicked to the end of the copy with its groups) and the whole
// run's (the dialog's creation to Finish).
// Run by hand: build/bin/bench_install
#include "art/pictures.h"
#include "platform/core/application.h"
#include "platform/core/scriptedmessages.h"
#include "setup/instu.h"
#include "setup/yesnodialog.h"
#include "ui_instu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void setFolder(const char* variable, const QString& path)
{
    QDir().mkpath(path);
    qputenv(variable, QFile::encodeName(path));
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QDir().mkpath(work.filePath(QStringLiteral("drive_c/WINDOWS/SYSTEM")));
    setFolder("TUNORA_DRIVE_C", work.filePath(QStringLiteral("drive_c")));
    setFolder("XDG_DATA_HOME", work.filePath(QStringLiteral("data")));
    setFolder("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")));
    setFolder("XDG_RUNTIME_DIR", work.filePath(QStringLiteral("runtime")));
    QFile::setPermissions(work.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (int n = 1; n <= 4; ++n)
        qputenv(QByteArray("TUNORA_COM" + QByteArray::number(n)).constData(),
                QFile::encodeName(work.filePath(QStringLiteral("no-com%1").arg(n))));
    qputenv("TUNORA_PCM", "tunora_no_such_device");
    plat::TApplication app(argc, argv);
    const QString set = work.filePath(QStringLiteral("set"));
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedChannels);
    make.start(QCoreApplication::applicationDirPath() + QStringLiteral("/make-disk-set"), {set});
    if (!make.waitForFinished(300000) || make.exitCode() != 0) {
        std::fprintf(stderr, "make-disk-set failed; build it first\n");
        return 1;
    }
    setFolder("TUNORA_DRIVE_A", set);

    plat::ScriptedMessageService messages;
    QTimer reportWatch;
    QObject::connect(&reportWatch, &QTimer::timeout, [] {
        auto* report = qobject_cast<setup::TYesNoDialog*>(QApplication::activeModalWidget());
        if (report && report->isVisible())
            report->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    reportWatch.start(20);
    art::RegisterPictures();
    setup::InitInstu();
    setup::CommandLine = {QStringLiteral("setup")};
    setup::ProgramFile = QStringLiteral("A:\\SETUP");

    QElapsedTimer whole;
    whole.start();
    auto* form = new setup::TMainForm();
    form->show();
    Ui::TMainForm& ui = *form->Form();
    // From the program location page, which makes the folder, to Install.
    setup::PageNo = setup::pgProgramLocation;
    ui.NextBtn->click();
    QElapsedTimer copy;
    copy.start();
    ui.NextBtn->click();
    const qint64 copyNs = copy.nsecsElapsed();
    form->Timer1Timer();
    ui.CancelBtn->click();
    const qint64 wholeNs = whole.nsecsElapsed();
    delete form;

    const QString radio = work.filePath(QStringLiteral("drive_c/RADIO/radio"));
    const qint64 bytes = QFile(radio).size();
    bool failed = !QFile::exists(radio);
    for (const plat::MessageRequest& box : messages.shown) {
        if (box.type == plat::TMsgDlgType::mtError) {
            std::fprintf(stderr, "error box: %s\n", qPrintable(box.text));
            failed = true;
        }
    }
    if (failed) {
        std::fprintf(stderr, "the installation did not go through\n");
        return 1;
    }
    std::printf("copy:      %8.1f ms (%lld bytes of the radio program expanded)\n", milliseconds(copyNs),
                static_cast<long long>(bytes));
    std::printf("whole run: %8.1f ms (creation to Finish; the second before Finish is not waited for)\n",
                milliseconds(wholeNs));
    return 0;
}
