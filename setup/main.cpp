#include "art/pictures.h"
#include "art/setupicon.h"
#include "platform/vcl/application.h"
#include "platform/vcl/instance.h"
#include "platform/dos/drives.h"
#include "setup/backu.h"
#include "setup/instu.h"

int main(int argc, char** argv)
{
    setup::InitInstu();
    setup::InitBacku();
    plat::TApplication app(argc, argv);
    setup::CommandLine = app.arguments();
    setup::ProgramFile = plat::ProgramFileName();
    art::RegisterPictures();
    app.SetTitle(QStringLiteral("Radio Setup"));
    app.setWindowIcon(art::SetupIcon());
    setup::BackForm = new setup::TBackForm();
    // A second copy's activation brings the setup dialog forward, or else the backdrop.
    plat::SetMainWindow(setup::BackForm);
    // The loop ends once the backdrop has closed, after the setup has run.
    QObject::connect(setup::BackForm, &setup::TBackForm::formClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    setup::BackForm->show();
    app.exec();
    delete setup::BackForm;
    return 0;
}
