#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

// "LR" and "sLR": the 17 frames of the level bar stacked, frame k lighting the first k
// of 16 segments, green through yellow to red, black between the segments.
namespace art {

namespace {

constexpr int kSegments = 16;
constexpr int kFrames = kSegments + 1;

struct StripShape
{
    int segmentWidth;  // lit columns per segment
    int segmentPitch;  // columns from one segment to the next
    int frameHeight;
    int firstSegmentRow; // within a frame
    int segmentRows;
    int extraRows;       // black rows after the last frame
};

constexpr StripShape kNormal{4, 5, 9, 1, 7, 1};
constexpr StripShape kSmall{2, 3, 6, 1, 5, 0};

struct SegmentColors
{
    plat::TColor first;  // at the segment's top-left pixel
    plat::TColor second; // on the other squares of the checkerboard
};

SegmentColors colorsOf(int segment, bool lit)
{
    constexpr plat::TColor green = 0x00FF00, dimGreen = 0x008000;
    constexpr plat::TColor yellow = 0x00FFFF, dimYellow = 0x008080;
    constexpr plat::TColor red = 0x0000FF, dimRed = 0x000080;
    if (segment < 8)
        return lit ? SegmentColors{green, green} : SegmentColors{dimGreen, dimGreen};
    if (segment < 10)
        return lit ? SegmentColors{green, yellow} : SegmentColors{dimGreen, dimYellow};
    if (segment < 12)
        return lit ? SegmentColors{yellow, yellow} : SegmentColors{dimYellow, dimYellow};
    if (segment < 14)
        return lit ? SegmentColors{red, yellow} : SegmentColors{dimRed, dimYellow};
    return lit ? SegmentColors{red, red} : SegmentColors{dimRed, dimRed};
}

plat::Bitmap drawStrip(const StripShape& shape)
{
    const int width = kSegments * shape.segmentPitch + 1;
    plat::Bitmap strip(width, kFrames * shape.frameHeight + shape.extraRows);
    strip.Image().fill(plat::ColorToQRgb(plat::clBlack));
    for (int frame = 0; frame < kFrames; ++frame) {
        const int top = frame * shape.frameHeight + shape.firstSegmentRow;
        for (int segment = 0; segment < kSegments; ++segment) {
            const SegmentColors colors = colorsOf(segment, segment < frame);
            const int left = 1 + segment * shape.segmentPitch;
            for (int y = 0; y < shape.segmentRows; ++y)
                for (int x = 0; x < shape.segmentWidth; ++x)
                    strip.SetPixel(left + x, top + y, (x + y) % 2 == 0 ? colors.first : colors.second);
        }
    }
    return strip;
}

} // namespace

plat::Bitmap LevelStrip()
{
    return drawStrip(kNormal);
}

plat::Bitmap SmallLevelStrip()
{
    return drawStrip(kSmall);
}

} // namespace art
