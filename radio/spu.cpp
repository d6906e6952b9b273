#include "radio/spu.h"

#include "platform/gdi/font.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace radio {

Tspform::Tspform(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("spform"));
    setFixedSize(300, 120);
    auto* label = new QLabel(QStringLiteral("Tunora"), this);
    label->setGeometry(rect());
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setFont(plat::ArialFont(28, true));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace radio
