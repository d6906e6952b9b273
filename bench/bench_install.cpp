// How long the setup program takes to install the radio from its own disk set: the set
// made by make-disk-set (beside this program) in a temporary folder, drive C: and the XDG
// folders temporary, every box answered by script with its first button and every report
// with Yes (the sound device is missing, so the sound report comes). Prints the
// copy's time (Install clicked to the end of the copy with its groups) and the whole
// run's (the dialog's creation to Finish). Then, on a list of 60 000 lines (1.5 MB), the
// time to read and count it as the copy does, and that of a removal through the dialog.
// Run by hand: build/bin/bench_install
#include "art/pictures.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scriptedmessages.h"
#include "platform/profile/inifile.h"
#include "setup/instu.h"
#include "setup/setuplst.h"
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

constexpr int kLongListLines = 60000;

// SETUP.LST with one disk of kLongListLines files, none of them installed, every other
// one in a [SubDirs] folder, which the copy looks up for each such line.
QByteArray longList()
{
    QByteArray list = "[General]\r\nProgram=Radio\r\nDefaultDir=C:\\LONG\r\n[SubDirs]\r\nd=DATA\r\n[Disk1]\r\n";
    for (int n = 0; n < kLongListLines; ++n) {
        const QByteArray name = "F" + QByteArray::number(n).rightJustified(6, '0') + ".TXT";
        list += name + (n % 2 ? "=d," : "=i,") + name + "\r\n";
    }
    return list;
}

// Reads and counts the list on drive A: as the copy does; false when the count is wrong.
bool readAndCountLongList(qint64& nanoseconds)
{
    QElapsedTimer timer;
    timer.start();
    const plat::TIniFile list(QStringLiteral("A:\\SETUP.LST"));
    const QList<plat::ProfileEntry> lines = list.ReadSectionValues(QStringLiteral("Disk1"));
    const setup::TListValues values(lines);
    qsizetype named = 0;
    for (const plat::ProfileEntry& line : lines)
        named += setup::DiskLineOf(values, line).Target.isEmpty() ? 0 : 1;
    nanoseconds = timer.nsecsElapsed();
    return lines.size() == kLongListLines && named == kLongListLines;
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
    setup::Instu.PageNo = setup::pgProgramLocation;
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

    const QString longSet = work.filePath(QStringLiteral("long"));
    QDir().mkpath(longSet);
    QFile listFile(longSet + QStringLiteral("/SETUP.LST"));
    const QByteArray list = longList();
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list) != list.size()) {
        std::fprintf(stderr, "cannot write the long list\n");
        return 1;
    }
    listFile.close();
    setFolder("TUNORA_DRIVE_A", longSet);
    qint64 readNs = 0;
    if (!readAndCountLongList(readNs)) {
        std::fprintf(stderr, "the long list was not read whole\n");
        return 1;
    }
    std::printf("long list: %8.1f ms (%d lines, %lld bytes read, counted and looked up)\n", milliseconds(readNs),
                kLongListLines, static_cast<long long>(list.size()));

    setup::InitInstu();
    setup::Instu.UninstallMode = true;
    auto* removal = new setup::TMainForm();
    removal->show();
    QElapsedTimer remove;
    remove.start();
    removal->Form()->NextBtn->click();
    const qint64 removeNs = remove.nsecsElapsed();
    const int steps = removal->Form()->Gauge1->value();
    delete removal;
    if (steps != kLongListLines) {
        std::fprintf(stderr, "the removal went through %d lines of %d\n", steps, kLongListLines);
        return 1;
    }
    std::printf("removal:   %8.1f ms (the long list through the dialog, with its 1 s pause before the groups)\n",
                milliseconds(removeNs));
    return 0;
}
