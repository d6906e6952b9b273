#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <algorithm>
#include <cmath>

// "Light" and "sLight": the lamp of the level-meter panel and of the miniature window, two
// frames side by side on the panels' black: frame 0 dark, frame 1 lit. No colour is left
// out.
namespace art {

namespace {

struct LampLook
{
    plat::TColor body;
    plat::TColor highlight;
};

constexpr LampLook kDark{plat::clMaroon, plat::clGray};
constexpr LampLook kLit{plat::clRed, plat::clWhite};

// One round lamp in a frame of w x h: a grey rim, the body and a highlight up left.
void drawLamp(plat::Bitmap& strip, int left, int w, int h, const LampLook& look)
{
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    const double radius = std::min(w, h) / 2.0 - 0.5;
    const double shineX = cx - radius / 2.5;
    const double shineY = cy - radius / 2.5;
    const double shineRadius = std::max(0.8, radius / 3.5);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            plat::TColor color = plat::clBlack;
            if (d <= radius - 1)
                color = std::hypot(x - shineX, y - shineY) <= shineRadius ? look.highlight : look.body;
            else if (d <= radius)
                color = plat::clGray;
            strip.SetPixel(left + x, y, color);
        }
    }
}

plat::Bitmap lampStrip(int frameWidth, int frameHeight)
{
    plat::Bitmap strip(2 * frameWidth, frameHeight);
    drawLamp(strip, 0, frameWidth, frameHeight, kDark);
    drawLamp(strip, frameWidth, frameWidth, frameHeight, kLit);
    return strip;
}

} // namespace

plat::Bitmap LampStrip()
{
    return lampStrip(16, 17);
}

plat::Bitmap SmallLampStrip()
{
    return lampStrip(8, 9);
}

} // namespace art
