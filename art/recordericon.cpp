#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>

// "Recorder": the recorder panel's icon, 29 x 32 on silver (the colour left out): a
// microphone on its stand.
namespace art {

plat::Bitmap RecorderIcon()
{
    plat::Bitmap icon(29, 32);
    icon.Image().fill(plat::ColorToQRgb(plat::clSilver));
    QPainter p(&icon.Image());
    // The head: a dark capsule with a grille of lighter bars.
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clGray));
    p.drawRoundedRect(QRect(9, 1, 11, 17), 5, 5);
    p.setPen(plat::ColorToQColor(plat::clWhite));
    for (int y = 5; y <= 14; y += 3)
        p.drawLine(11, y, 18, y);
    // The cradle around the head, the stem and the foot.
    p.setPen(QPen(plat::ColorToQColor(plat::clBlack), 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(5, 4, 19, 19), 180 * 16, 180 * 16);
    p.drawLine(14, 23, 14, 28);
    p.fillRect(QRect(7, 28, 15, 3), plat::ColorToQColor(plat::clBlack));
    // A red lamp: it records.
    p.setPen(Qt::NoPen);
    p.setBrush(plat::ColorToQColor(plat::clRed));
    p.drawEllipse(QRect(23, 1, 5, 5));
    return icon;
}

} // namespace art
