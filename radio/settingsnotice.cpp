/*
 * Words both notices and passes them to tellOnce, whose one flag they share: a drive problem told
 * at start also silences later failed writes.
 */
#include "radio/settingsnotice.h"

#include "platform/vcl/messages.h"
#include "platform/dos/drives.h"
#include "platform/profile/privateprofile.h"
#include "radio/radiou.h"

namespace radio {

namespace {

void tellOnce(TRadiouState& radiou, const QString& what)
{
    if (radiou.SettingsLossTold)
        return;
    // Set before the message shows, so that a write failing while it is open brings up no second
    // one.
    radiou.SettingsLossTold = true;
    plat::MessageDlg(what + QStringLiteral(" Your settings will not be kept."), plat::TMsgDlgType::mtWarning,
                     plat::mbOK);
}

} // namespace

void TellSettingsNotKept(TRadiouState& radiou, const QString& fileName, const QString& reason)
{
    const QString path = plat::ProfileHostPath(fileName);
    // One arg call fills both places, so a "%2" inside a path is not taken for the reason's.
    tellOnce(radiou, QStringLiteral("%1 cannot be written: %2.").arg(path.isEmpty() ? fileName : path, reason));
}

void TellDriveProblem(TRadiouState& radiou)
{
    const QString problem = plat::DriveSetupProblem();
    if (!problem.isEmpty())
        tellOnce(radiou, problem + QLatin1Char('.'));
}

} // namespace radio
