#include "art/appicon.h"

#include <QPainter>
#include <QPixmap>

namespace art {

namespace {

constexpr int kSize = 32;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kCase = 0xFF000080;   // navy
constexpr QRgb kFront = 0xFFC0C0C0;  // silver
constexpr QRgb kGrille = 0xFF808080; // grey
constexpr QRgb kDial = 0xFFFFFF00;   // yellow
constexpr QRgb kNeedle = 0xFFFF0000; // red
constexpr QRgb kAerial = 0xFF808080;

} // namespace

QImage ApplicationIconImage()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Aerial from the case's top right corner, with a knob at its tip.
    p.setPen(QColor::fromRgba(kAerial));
    p.drawLine(22, 10, 29, 2);
    p.setPen(QColor::fromRgba(kBlack));
    p.drawPoint(29, 1);
    p.drawPoint(30, 2);

    // The case and its silver front.
    p.setPen(QColor::fromRgba(kBlack));
    p.setBrush(QColor::fromRgba(kCase));
    p.drawRect(1, 10, 29, 19);
    p.setBrush(QColor::fromRgba(kFront));
    p.drawRect(3, 12, 25, 15);

    // Speaker grille: rows of grey slots on the left.
    p.setPen(QColor::fromRgba(kGrille));
    for (int y = 14; y <= 25; y += 2)
        p.drawLine(5, y, 14, y);

    // Dial with its needle, and two knobs below it.
    p.setPen(QColor::fromRgba(kBlack));
    p.setBrush(QColor::fromRgba(kDial));
    p.drawRect(17, 14, 9, 5);
    p.setPen(QColor::fromRgba(kNeedle));
    p.drawLine(21, 15, 21, 18);
    p.setPen(QColor::fromRgba(kBlack));
    p.setBrush(QColor::fromRgba(kBlack));
    p.drawRect(18, 22, 2, 2);
    p.drawRect(23, 22, 2, 2);

    // Feet.
    p.drawLine(4, 30, 6, 30);
    p.drawLine(25, 30, 27, 30);
    return image;
}

QIcon ApplicationIcon()
{
    return QIcon(QPixmap::fromImage(ApplicationIconImage()));
}

} // namespace art
