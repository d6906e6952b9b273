/*
 * Paints three separate groups from top to bottom on a silver ground: the radio, a red arrow and
 * the bin. The radio's case, the arrow and the bin are all centred on column 69, the middle of the
 * 139-pixel width, so moving one sideways means moving the others.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>

// "UNINSTALL": the removal page's picture, 139 x 266: the radio's files going down into a
// waste bin, on silver. No colour is left out.
namespace art {

namespace {

constexpr int kWidth = 139;
constexpr int kHeight = 266;

void drawRadio(QPainter& p)
{
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clNavy));
    p.drawRect(24, 28, 90, 54);
    p.setBrush(plat::ColorToQColor(plat::clYellow));
    p.drawRect(34, 36, 70, 14);
    p.setPen(plat::ColorToQColor(plat::clRed));
    p.drawLine(70, 37, 70, 49);
    p.setPen(plat::ColorToQColor(plat::clGray));
    for (int y = 58; y <= 74; y += 4)
        p.drawLine(34, y, 70, y);
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clBlack));
    p.drawEllipse(QPoint(92, 66), 8, 8);
    p.setPen(QPen(plat::ColorToQColor(plat::clGray), 2));
    p.drawLine(106, 28, 126, 6);
}

void drawArrow(QPainter& p)
{
    // With no outline, the shaft and the head, which meet at row 136, run together without a seam.
    p.setPen(Qt::NoPen);
    p.setBrush(plat::ColorToQColor(plat::clRed));
    p.drawRect(60, 96, 18, 40);
    const QPoint head[] = {{44, 136}, {94, 136}, {69, 162}};
    p.drawPolygon(head, 3);
}

void drawBin(QPainter& p)
{
    const QPoint body[] = {{30, 184}, {108, 184}, {100, 256}, {38, 256}};
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clGray));
    p.drawPolygon(body, 4);
    p.setBrush(plat::ColorToQColor(plat::clSilver));
    // The lid's lower outline falls on row 184, the top edge of the body, so it has to be drawn
    // after the body.
    p.drawRect(24, 174, 90, 10);
    p.drawRect(58, 166, 22, 8);
    p.setPen(plat::ColorToQColor(plat::clBlack));
    for (int x = 50; x <= 90; x += 20)
        p.drawLine(x, 194, x, 246);
}

} // namespace

plat::Bitmap SetupRemovePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // The helpers paint just their own shapes, and a new QImage is not initialised, so the ground
    // must be filled first.
    image.fill(plat::ColorToQRgb(plat::clSilver));
    {
        QPainter p(&image);
        drawRadio(p);
        drawArrow(p);
        drawBin(p);
    }
    // The painter's block has ended by now, so nothing is still painting on the image when the
    // bitmap is made from it.
    return plat::Bitmap(image);
}

} // namespace art
