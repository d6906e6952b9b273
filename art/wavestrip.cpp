#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"

#include <cmath>
#include <numbers>

// "WavePlay": the About box's animation, 8 frames of 84 x 72 side by side on white (the
// colour left out): a loudspeaker whose sound waves travel to the right, one eighth of
// the distance between two waves per frame, so that the strip loops without a jump.
namespace art {

namespace {

constexpr int kFrames = 8;
constexpr int kFrameWidth = 84;
constexpr int kFrameHeight = 72;
constexpr int kMiddle = kFrameHeight / 2;

// The waves are arcs around the cone's mouth.
constexpr double kWaveCentreX = 22.0;
constexpr double kFirstWave = 10.0;
constexpr double kWaveDistance = 18.0;
constexpr double kHalfThickness = 1.3;
constexpr double kOpening = 40.0 * std::numbers::pi / 180.0;
// A wave further out would leave the frame at its top and bottom: there it has faded.
constexpr double kLastRadius = 56.0;

void drawSpeaker(plat::Bitmap& strip, int left)
{
    plat::Canvas canvas(strip);
    canvas.Pen.Color = plat::clBlack;
    // The magnet behind the cone.
    canvas.Brush.Color = plat::clGray;
    canvas.Rectangle(left + 4, kMiddle - 8, left + 13, kMiddle + 9);
    // The cone, widening to the right.
    canvas.Brush.Color = plat::clSilver;
    const plat::TPoint cone[] = {{left + 12, kMiddle - 8},
                                 {left + 24, kMiddle - 20},
                                 {left + 24, kMiddle + 20},
                                 {left + 12, kMiddle + 8}};
    canvas.Polygon(cone);
}

void drawWaves(plat::Bitmap& strip, int left, int frame)
{
    const double shift = kWaveDistance * frame / kFrames;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 26; x < kFrameWidth; ++x) {
            const double dx = x - kWaveCentreX;
            const double dy = y - kMiddle;
            if (std::fabs(std::atan2(dy, dx)) > kOpening)
                continue;
            const double d = std::hypot(dx, dy) - kFirstWave - shift;
            const double nearest = std::round(d / kWaveDistance) * kWaveDistance;
            if (std::fabs(d - nearest) <= kHalfThickness && nearest + kFirstWave + shift <= kLastRadius)
                strip.SetPixel(left + x, y, d < kWaveDistance * 1.5 ? plat::clNavy : plat::clBlue);
        }
    }
}

} // namespace

plat::Bitmap WavePlayStrip()
{
    plat::Bitmap strip(kFrames * kFrameWidth, kFrameHeight);
    for (int frame = 0; frame < kFrames; ++frame) {
        drawSpeaker(strip, frame * kFrameWidth);
        drawWaves(strip, frame * kFrameWidth, frame);
    }
    return strip;
}

} // namespace art
