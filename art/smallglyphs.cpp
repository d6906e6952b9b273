#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <array>

// The miniature window's own pictures: "sFM", the red FM mark left of its frequency (on
// the window's yellow, which is left out when it is drawn), and the 10 x 10 glyphs of its
// three buttons on the buttons' silver, which a speed button leaves out.
namespace art {

namespace {

constexpr int kGlyphSize = 10;
using GlyphRows = std::array<const char*, kGlyphSize>;

// '.' the button face, '#' black, 'r' red, 'g' green, 'o' olive.
plat::TColor glyphColor(char code)
{
    switch (code) {
    case '#':
        return plat::clBlack;
    case 'r':
        return plat::clRed;
    case 'g':
        return plat::clGreen;
    case 'o':
        return plat::clOlive;
    default:
        return plat::clSilver;
    }
}

plat::Bitmap glyph(const GlyphRows& rows)
{
    plat::Bitmap bitmap(kGlyphSize, kGlyphSize);
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            bitmap.SetPixel(x, y, glyphColor(rows[y][x]));
    return bitmap;
}

} // namespace

plat::Bitmap SmallFMBadge()
{
    constexpr int kWidth = 28;
    constexpr int kHeight = 15;
    constexpr int kScale = 2;
    const QString text = QStringLiteral("FM");
    plat::Bitmap small(PixelTextWidth(text), kGlyphHeight);
    small.Image().fill(plat::ColorToQRgb(plat::clYellow));
    DrawPixelText(small, 0, 0, text, plat::clRed);
    // Twice the pixel font's size, centred.
    plat::Bitmap badge(kWidth, kHeight);
    badge.Image().fill(plat::ColorToQRgb(plat::clYellow));
    const int left = (kWidth - small.Width() * kScale) / 2;
    const int top = (kHeight - small.Height() * kScale) / 2;
    for (int y = 0; y < small.Height() * kScale; ++y)
        for (int x = 0; x < small.Width() * kScale; ++x)
            badge.SetPixel(left + x, top + y, small.Pixel(x / kScale, y / kScale));
    return badge;
}

// Back to the main window: a window frame with its title bar.
plat::Bitmap RestoreGlyph()
{
    return glyph({"..........",
                  ".########.",
                  ".########.",
                  ".#......#.",
                  ".#......#.",
                  ".#......#.",
                  ".#......#.",
                  ".########.",
                  "..........",
                  ".........."});
}

// The receiver on and off: the power sign.
plat::Bitmap PowerGlyph()
{
    return glyph({"....r.....",
                  "..r.r.r...",
                  ".r..r..r..",
                  "r...r...r.",
                  "r.......r.",
                  "r.......r.",
                  ".r.....r..",
                  "..rrrrr...",
                  "..........",
                  ".........."});
}

// The level meter on and off: bars rising to the right.
plat::Bitmap AmpTudeGlyph()
{
    return glyph({"..........",
                  "........r.",
                  "........r.",
                  "......o.r.",
                  "......o.r.",
                  "....g.o.r.",
                  "....g.o.r.",
                  "..g.g.o.r.",
                  "..g.g.o.r.",
                  ".........."});
}

} // namespace art
