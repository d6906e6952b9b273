#include "art/appicon.h"
#include "art/pictures.h"
#include "platform/vcl/application.h"
#include "platform/vcl/termination.h"
#include "radio/ledmsg.h"
#include "radio/radiou.h"

int main(int argc, char** argv)
{
    plat::TApplication app(argc, argv);
    // Before the main window: its creation and first showing may already wait at a box.
    plat::CatchTerminationRequests();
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
    plat::OnTerminationRequest([MainForm] {
        if (MainForm->close() || MainForm->Radiou.PendingCommand != radio::Deferred::Close)
            return true; // closed, or the user chose to go on
        // Put off until a scan or the switching on has ended: asked again then, so that a
        // box the switching on still shows is ended too, and no second close waits beside.
        MainForm->Radiou.PendingCommand = radio::Deferred::None;
        return false;
    });
    // Ended before its first showing: the receiver is not switched on for nothing.
    if (!plat::TerminationRequested())
        MainForm->show();
    app.exec();
    delete radio::LEDMsgForm;
    radio::LEDMsgForm = nullptr;
    delete MainForm;
    return 0;
}
