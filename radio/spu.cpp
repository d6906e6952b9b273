#include "radio/spu.h"

#include "devices/profile.h"
#include "platform/dos/drives.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/registry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace radio {

Tspform::Tspform(TProfile& radioIni, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), mRadioIni(radioIni)
{
    setObjectName(QStringLiteral("spform"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(1, 1);
    const QPixmap stored = QPixmap::fromImage(plat::LoadBitmap(QStringLiteral("StartUp")).Image());
    Image1->setPixmap(stored);
    Image1->resize(stored.size());
    resize(243, 183);
    FormCreate();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tspform::FormCreate()
{
    mRadioIni.SetSection(QStringLiteral("Basic"));
    mRadioIni.SetEntry(QStringLiteral("Splash"));
    const QString name = mRadioIni.GetText();
    // Any picture kind the reader knows is shown at its own size; a file it refuses
    // (missing, no picture, cut off, too large) leaves the stored one, without a word.
    plat::Bitmap picture;
    const QString path = plat::ToHostPath(name);
    if (!name.isEmpty() && !path.isEmpty() && picture.LoadFromFile(path)) {
        const QPixmap pixmap = QPixmap::fromImage(picture.Image());
        Image1->setPixmap(pixmap);
        Image1->resize(pixmap.size());
    }
    // The window takes the picture's size, as the image sits at (1, 1).
    setFixedSize(Image1->size());
}

} // namespace radio
