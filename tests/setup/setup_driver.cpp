// setup_driver [--reports yes,no,...] [--next N]: the setup dialog run as the program runs
// it (RunSetup on A:\SETUP, real time, the real devices), with a script in place of the
// user, for tests that start it as a process and kill it at a chosen step. Message boxes
// take their first button; the reports (the crash report, the sound-card report, the
// search's report) take the listed answers in turn and then Yes; once the dialog is open,
// Next is clicked N times, each when the dialog has come back from the last one.
#include "art/pictures.h"
#include "platform/vcl/application.h"
#include "platform/vcl/scriptedmessages.h"
#include "setup/instu.h"
#include "setup/yesnodialog.h"
#include "ui_instu.h"

#include <QCommandLineParser>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv)
{
    setup::InitInstu();
    plat::TApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption reportsOption(QStringLiteral("reports"), QStringLiteral("Answers to the reports."),
                                           QStringLiteral("list"));
    const QCommandLineOption nextOption(QStringLiteral("next"), QStringLiteral("Clicks on Next."), QStringLiteral("n"),
                                        QStringLiteral("0"));
    parser.addOptions({reportsOption, nextOption});
    parser.process(app);
    QStringList reports = parser.value(reportsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    int clicks = parser.value(nextOption).toInt();
    bool clickPending = false;

    setup::CommandLine = {QStringLiteral("setup")};
    setup::ProgramFile = QStringLiteral("A:\\SETUP");
    art::RegisterPictures();
    plat::ScriptedMessageService messages;

    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* report = qobject_cast<setup::TYesNoDialog*>(modal)) {
            const bool no = !reports.isEmpty() && reports.takeFirst() == QLatin1String("no");
            report->findChild<QPushButton*>(no ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn1"))->click();
            return;
        }
        if (clicks > 0 && !clickPending && setup::MainForm && modal == setup::MainForm
            && setup::MainForm->Form()->NextBtn->isEnabled()) {
            --clicks;
            clickPending = true;
            // Clicked outside this timer's slot: a timer does not fire again while its
            // slot runs, and the search waits inside the click.
            QTimer::singleShot(0, [&clickPending] {
                clickPending = false;
                setup::MainForm->Form()->NextBtn->click();
            });
        }
    });
    user.start();
    QTimer::singleShot(0, [] {
        setup::TMainForm::RunSetup();
        QCoreApplication::quit();
    });
    return app.exec();
}
