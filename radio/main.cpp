#include "art/appicon.h"
#include "art/pictures.h"
#include "platform/core/application.h"
#include "platform/core/termination.h"
#include "radio/ledmsg.h"
#include "radio/radiou.h"

int main(int argc, char** argv)
{
    radio::InitRadiou();
    plat::TApplication app(argc, argv);
    radio::CommandLine = app.arguments();
    art::RegisterPictures();
    app.SetTitle(QStringLiteral("Tunora"));
    app.setWindowIcon(art::ApplicationIcon());
    auto* MainForm = new radio::TMainForm();
    radio::LEDMsgForm = new radio::TLEDMsgForm(MainForm->RadioIni);
    // The loop ends once the main window's close sequence has run.
    QObject::connect(MainForm, &radio::TMainForm::formClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A signal or the session's end closes the main window as its user would.
    plat::OnTerminationRequest([MainForm] { MainForm->close(); });
    MainForm->show();
    app.exec();
    delete radio::LEDMsgForm;
    radio::LEDMsgForm = nullptr;
    delete MainForm;
    return 0;
}
