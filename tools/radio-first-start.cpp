// radio-first-start: gives a drive C: whose radio.ini names no logo the product's logo, as
// the setup program's finish would: the picture goes to C:\RADIO\LOGO.BMP and [Basic] Logo
// names it. scripts/run calls it before the radio's first start, so that a newcomer who
// has not run the setup program sees the logo instead of the missing-logo message. A logo
// that radio.ini already names is left alone. Drive C: is the one the radio uses
// (TUNORA_DRIVE_C or the private default). Exit code 0 also when there is nothing to do.
#include "art/pictures.h"
#include "platform/dos/drives.h"
#include "platform/gdi/registry.h"
#include "platform/profile/privateprofile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

const QString kLogo = QStringLiteral("C:\\RADIO\\LOGO.BMP");

int refuse(const QString& reason)
{
    std::fprintf(stderr, "radio-first-start: %s\n", qPrintable(reason));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The picture is drawn in memory; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString ini = QStringLiteral("radio.ini");
    if (!plat::GetPrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Logo"), {}, ini).isEmpty())
        return 0;
    const QString path = plat::ToHostPath(kLogo);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return refuse(QStringLiteral("cannot make the folder of %1").arg(path));
    art::RegisterPictures();
    if (!plat::LoadBitmap(QStringLiteral("LOGO")).Image().save(path, "BMP"))
        return refuse(QStringLiteral("cannot write %1").arg(path));
    const plat::Result written = plat::WritePrivateProfileString(QStringLiteral("Basic"), QStringLiteral("Logo"), kLogo, ini);
    if (!written)
        return refuse(QStringLiteral("cannot write radio.ini: %1").arg(written.Text()));
    return 0;
}
