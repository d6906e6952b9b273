#include "radio/settingsnotice.h"

#include "platform/vcl/messages.h"
#include "platform/dos/drives.h"
#include "platform/profile/privateprofile.h"
#include "radio/radiou.h"

namespace radio {

namespace {

void tellOnce(const QString& what)
{
    if (Radiou.SettingsLossTold)
        return;
    Radiou.SettingsLossTold = true;
    plat::MessageDlg(what + QStringLiteral(" Your settings will not be kept."), plat::TMsgDlgType::mtWarning,
                     plat::mbOK);
}

} // namespace

void TellSettingsNotKept(const QString& fileName, const QString& reason)
{
    const QString path = plat::ProfileHostPath(fileName);
    tellOnce(QStringLiteral("%1 cannot be written: %2.").arg(path.isEmpty() ? fileName : path, reason));
}

void TellDriveProblem()
{
    const QString problem = plat::DriveSetupProblem();
    if (!problem.isEmpty())
        tellOnce(problem + QLatin1Char('.'));
}

} // namespace radio
