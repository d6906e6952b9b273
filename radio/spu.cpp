#include "radio/spu.h"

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
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(28);
    font.setBold(true);
    label->setFont(font);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace radio
