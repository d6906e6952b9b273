#include "platform/gdi/transparent.h"

#include "platform/gdi/canvas.h"

namespace plat {

void DrawTransparentBitmap(Canvas& canvas, const Bitmap& bitmap, int16_t x, int16_t y, TColor key)
{
    // Pixel for pixel what the mask blits give: the destination is kept where the picture
    // has the key colour and replaced by the picture everywhere else.
    const TColor keyRgb = ColorToRGB(key);
    for (int row = 0; row < bitmap.Height(); ++row) {
        for (int column = 0; column < bitmap.Width(); ++column) {
            const TColor pixel = bitmap.Pixel(column, row);
            if (pixel != keyRgb)
                canvas.SetPixel(x + column, y + row, pixel);
        }
    }
}

void MakeSilhouette(const Bitmap& source, Bitmap& result, TColor colour, TColor key, TColor sourceBackground)
{
    const TColor keyRgb = ColorToRGB(key);
    const TColor backgroundRgb = sourceBackground < 0 ? keyRgb : ColorToRGB(sourceBackground);
    const TColor colourRgb = ColorToRGB(colour);
    Bitmap out(source.Width(), source.Height());
    for (int row = 0; row < source.Height(); ++row) {
        for (int column = 0; column < source.Width(); ++column) {
            const TColor pixel = source.Pixel(column, row);
            const bool isBackground = pixel == keyRgb || pixel == backgroundRgb;
            // The figure is black at first and every black pixel then takes the colour:
            // a black background is recoloured with it.
            const TColor shown = isBackground ? keyRgb : clBlack;
            out.SetPixel(column, row, shown == clBlack ? colourRgb : shown);
        }
    }
    result = out;
}

} // namespace plat
