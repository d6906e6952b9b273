/*
 * Paints a small disk back to front with a few flat colours into an image with alpha, which
 * SetupIcon then wraps as a QIcon by way of a QPixmap.
 */
#include "art/setupicon.h"

#include <QPainter>
#include <QPixmap>

namespace art {

namespace {

constexpr int kSize = 32;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kDisk = 0xFF000080;    // navy
constexpr QRgb kShutter = 0xFFC0C0C0; // silver
constexpr QRgb kLabel = 0xFFFFFFFF;
constexpr QRgb kDial = 0xFFFFFF00;    // yellow
constexpr QRgb kNeedle = 0xFFFF0000;  // red

} // namespace

QImage SetupIconImage()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so this fill is what makes the area around the disk
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The disk with its cut corner.
    const QPoint body[] = {{2, 2}, {26, 2}, {29, 5}, {29, 29}, {2, 29}};
    p.setPen(QColor::fromRgba(kBlack));
    p.setBrush(QColor::fromRgba(kDisk));
    p.drawPolygon(body, 5);
    p.setBrush(QColor::fromRgba(kShutter));
    p.drawRect(8, 2, 14, 9);
    p.setBrush(QColor::fromRgba(kDisk));
    p.drawRect(17, 4, 3, 5);

    // The label shows a dial with its needle.
    p.setBrush(QColor::fromRgba(kLabel));
    p.drawRect(5, 14, 21, 13);
    p.setBrush(QColor::fromRgba(kDial));
    p.drawRect(8, 17, 15, 6);
    p.setPen(QColor::fromRgba(kNeedle));
    // The needle takes rows 18 to 22, since the dial's black outline lies on rows 17 and 23 and
    // must stay whole.
    p.drawLine(17, 18, 17, 22);
    return image;
}

QIcon SetupIcon()
{
    // QPixmap needs an existing QGuiApplication, so create the application object before calling
    // this.
    return QIcon(QPixmap::fromImage(SetupIconImage()));
}

} // namespace art
