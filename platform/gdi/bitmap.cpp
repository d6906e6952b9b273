#include "platform/gdi/bitmap.h"

namespace plat {

Bitmap::Bitmap(int width, int height)
{
    SetSize(width, height);
}

Bitmap::Bitmap(const QImage& image)
    : mImage(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32))
{
}

void Bitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        mImage = QImage();
        return;
    }
    mImage = QImage(width, height, QImage::Format_RGB32);
    mImage.fill(ColorToQRgb(clWhite));
}

TColor Bitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return -1;
    return QRgbToColor(mImage.pixel(x, y));
}

void Bitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    mImage.setPixel(x, y, ColorToQRgb(color));
}

} // namespace plat
