#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <cmath>

// "sLogo": the miniature window's logo, 66 x 16 on the window's yellow: a red mast sending
// waves, then "FM RADIO" in blue over a red line.
namespace art {

namespace {

constexpr int kWidth = 66;
constexpr int kHeight = 16;
constexpr int kTextLeft = 17;
constexpr int kTextTop = 3;

void drawMast(plat::Bitmap& logo)
{
    // The mast and its foot.
    for (int y = 6; y <= 13; ++y)
        logo.SetPixel(6, y, plat::clRed);
    for (int x = 4; x <= 8; ++x)
        logo.SetPixel(x, 14, plat::clRed);
    // Two pairs of arcs around the mast's top at (6, 5), opening left and right.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kTextLeft - 2; ++x) {
            const double dx = x - 6.0;
            const double dy = y - 5.0;
            const double d = std::hypot(dx, dy);
            const bool side = std::fabs(dx) > std::fabs(dy) * 0.9;
            if (side && (std::fabs(d - 3.0) < 0.5 || std::fabs(d - 5.5) < 0.5))
                logo.SetPixel(x, y, plat::clRed);
        }
    }
    logo.SetPixel(6, 5, plat::clRed);
}

} // namespace

plat::Bitmap SmallLogo()
{
    plat::Bitmap logo(kWidth, kHeight);
    logo.Image().fill(plat::ColorToQRgb(plat::clYellow));
    drawMast(logo);
    const QString name = QStringLiteral("FM RADIO");
    DrawPixelText(logo, kTextLeft, kTextTop, name, plat::clBlue);
    for (int x = kTextLeft; x <= kTextLeft + PixelTextWidth(name); ++x)
        logo.SetPixel(x, kTextTop + kGlyphHeight + 2, plat::clRed);
    return logo;
}

} // namespace art
