#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

// "Rule": the frequency scale under the tuning slider, 87 to 108 MHz, a tick for every
// MHz and a number every 4 MHz. The silver background is the transparent colour (the
// top-left pixel).
namespace art {

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 25;
constexpr plat::TColor kBackground = plat::clSilver;
constexpr plat::TColor kInk = plat::clNavy;

// The scale lies 5 pixels left of the slider, a 148-pixel control whose 6-pixel thumb
// moves by (148 - 6) * (channel - 220) / 420: the tick of a frequency sits under the
// middle of the thumb tuned to it.
constexpr int kSliderOffset = 5;
constexpr int kThumbTravel = 148 - 6;
constexpr int kThumbMiddle = 3;
constexpr int kBandChannels = 640 - 220;

constexpr int kBaseline = 2;
constexpr int kMinorTick = 3;
constexpr int kMajorTick = 6;
constexpr int kNumberTop = kBaseline + kMajorTick + 3;

int xOfMHz(int mhz)
{
    const int channel = (mhz * 20) - 1520; // 50 kHz steps from 76.0 MHz
    return kSliderOffset + kThumbMiddle + kThumbTravel * (channel - 220) / kBandChannels;
}

} // namespace

plat::Bitmap ScaleRule()
{
    plat::Bitmap rule(kWidth, kHeight);
    rule.Image().fill(plat::ColorToQRgb(kBackground));
    for (int x = xOfMHz(87); x <= xOfMHz(108); ++x)
        rule.SetPixel(x, kBaseline, kInk);
    for (int mhz = 87; mhz <= 108; ++mhz) {
        const bool major = mhz % 4 == 0;
        const int x = xOfMHz(mhz);
        for (int y = kBaseline; y <= kBaseline + (major ? kMajorTick : kMinorTick); ++y)
            rule.SetPixel(x, y, kInk);
        if (major) {
            const QString number = QString::number(mhz);
            DrawPixelText(rule, x - PixelTextWidth(number) / 2, kNumberTop, number, kInk);
        }
    }
    return rule;
}

} // namespace art
