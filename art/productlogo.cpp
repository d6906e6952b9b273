#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>

// "LOGO": the product's logo, 124 x 32, as the disk set ships it for the setup dialog and
// the radio's window: a red mast sending waves and "FM RADIO" in blue over a red line. The
// white background (the top-left pixel) is the transparent colour.
namespace art {

namespace {

constexpr int kWidth = 124;
constexpr int kHeight = 32;
constexpr int kTextScale = 2;
constexpr int kTextLeft = 32;
constexpr int kTextTop = 6;

} // namespace

plat::Bitmap ProductLogo()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(plat::ColorToQRgb(plat::clWhite));
    {
        QPainter p(&image);
        const QColor red = plat::ColorToQColor(plat::clRed);
        p.setPen(QPen(red, 2));
        p.drawLine(15, 10, 15, 28);
        p.drawLine(9, 28, 21, 28);
        p.setBrush(Qt::NoBrush);
        for (const int radius : {5, 10}) {
            p.drawArc(QRect(15 - radius, 9 - radius, 2 * radius, 2 * radius), 300 * 16, 120 * 16);
            p.drawArc(QRect(15 - radius, 9 - radius, 2 * radius, 2 * radius), 120 * 16, 120 * 16);
        }
    }
    // The pixel font, doubled, so that the name looks the same everywhere.
    const QString name = QStringLiteral("FM RADIO");
    plat::Bitmap text(PixelTextWidth(name), kGlyphHeight);
    text.Image().fill(plat::ColorToQRgb(plat::clWhite));
    DrawPixelText(text, 0, 0, name, plat::clBlue);
    QPainter(&image).drawImage(kTextLeft, kTextTop,
                               text.Image().scaled(text.Width() * kTextScale, kGlyphHeight * kTextScale));
    plat::Bitmap logo(image);
    for (int x = kTextLeft; x < kTextLeft + text.Width() * kTextScale; ++x)
        for (int y = 24; y <= 25; ++y)
            logo.SetPixel(x, y, plat::clRed);
    return logo;
}

} // namespace art
