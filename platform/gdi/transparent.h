#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <cstdint>

namespace plat {

class Canvas;

// Draws bitmap at (x, y) of canvas in its own size; pixels of colour key leave the
// destination as it was.
void DrawTransparentBitmap(Canvas& canvas, const Bitmap& bitmap, int16_t x, int16_t y, TColor key);

// A bitmap of source's size showing source's figure in colour on key: pixels of colour
// key, and of sourceBackground when that is not negative, are background. As with the
// old monochrome conversion, every black pixel is then turned into colour, so a black key
// makes the whole rectangle the silhouette.
void MakeSilhouette(const Bitmap& source, Bitmap& result, TColor colour, TColor key,
                    TColor sourceBackground = -1);

} // namespace plat
