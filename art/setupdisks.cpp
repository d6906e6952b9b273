#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>

// "DISKS": the picture of the folder and copy pages, 195 x 195: two disks whose files go
// into a folder, on white. No colour is left out.
namespace art {

namespace {

constexpr int kSize = 195;

void drawDisk(QPainter& p, int left, int top)
{
    constexpr int kDisk = 70;
    const QPoint body[] = {{left, top}, {left + kDisk - 8, top}, {left + kDisk, top + 8},
                           {left + kDisk, top + kDisk}, {left, top + kDisk}};
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clNavy));
    p.drawPolygon(body, 5);
    // The shutter at the top and the label below it.
    p.setBrush(plat::ColorToQColor(plat::clSilver));
    p.drawRect(left + 16, top, 36, 22);
    p.setBrush(plat::ColorToQColor(plat::clNavy));
    p.drawRect(left + 38, top + 4, 8, 14);
    p.setBrush(plat::ColorToQColor(plat::clWhite));
    p.drawRect(left + 8, top + 32, 54, 34);
}

void drawFolder(QPainter& p)
{
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clOlive));
    p.drawRect(86, 112, 40, 14);
    p.setBrush(plat::ColorToQColor(plat::clYellow));
    p.drawRect(86, 122, 98, 64);
    p.setPen(plat::ColorToQColor(plat::clOlive));
    p.drawLine(88, 124, 182, 124);
}

void drawArrow(QPainter& p)
{
    p.setPen(QPen(plat::ColorToQColor(plat::clRed), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(100, 60, 134, 96);
    const QPoint head[] = {{146, 110}, {122, 102}, {140, 84}};
    p.setPen(Qt::NoPen);
    p.setBrush(plat::ColorToQColor(plat::clRed));
    p.drawPolygon(head, 3);
}

} // namespace

plat::Bitmap SetupDisksPicture()
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(plat::ColorToQRgb(plat::clWhite));
    {
        QPainter p(&image);
        drawDisk(p, 10, 10);
        drawDisk(p, 24, 24);
        drawFolder(p);
        drawArrow(p);
    }
    plat::Bitmap picture(image);
    // The front disk's label.
    DrawPixelText(picture, 56, 69, QStringLiteral("2"), plat::clRed);
    return picture;
}

} // namespace art
