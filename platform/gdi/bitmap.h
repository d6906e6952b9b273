#pragma once

#include "platform/gdi/color.h"

#include <QImage>
#include <QString>

// The class library's bitmap as a value: pixels in a QImage (RGB32), copied on write, so
// that a control owning one and a caller assigning one never share changes.
namespace plat {

class Bitmap
{
public:
    Bitmap() = default;
    // A new bitmap of w × h, white.
    Bitmap(int width, int height);
    explicit Bitmap(const QImage& image);

    int Width() const { return mImage.width(); }
    int Height() const { return mImage.height(); }
    bool Empty() const { return mImage.isNull() || Width() <= 0 || Height() <= 0; }
    // Gives the bitmap a new size; the contents become white.
    void SetSize(int width, int height);
    // Reads a picture file (a user's or an installed bitmap). A file that is missing, not a
    // regular file (a FIFO, a device, a folder), not a picture, cut off or unreasonably
    // large leaves the bitmap as it was and returns false.
    bool LoadFromFile(const QString& path);

    // Outside the bitmap a pixel reads as -1 and writing it does nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    const QImage& Image() const { return mImage; }
    QImage& Image() { return mImage; }

private:
    QImage mImage;
};

} // namespace plat
