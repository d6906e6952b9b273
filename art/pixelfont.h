#pragma once

#include "platform/gdi/color.h"

#include <QString>

namespace plat {
class Bitmap;
}

// A 5 × 7 pixel font for the texts that the drawn pictures carry (the scale's numbers,
// the small logo's name), so that they look the same on every machine, whatever fonts
// are installed.
namespace art {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Width of text in pixels: glyphs one pixel apart, a blank three pixels wide.
int PixelTextWidth(const QString& text);
// Draws text with its top-left corner at (x, y); characters without a glyph are left out.
// With a scale, every pixel of the font becomes a square of scale × scale (and the width
// is PixelTextWidth × scale).
void DrawPixelText(plat::Bitmap& bitmap, int x, int y, const QString& text, plat::TColor color, int scale = 1);

} // namespace art
