#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <array>
#include <cstdint>

// "DIGIT": the decimal point and the digits 0 to 9 as green seven-segment figures on
// black, in cells of 17 × 30 side by side.
namespace art {

namespace {

constexpr int kCellWidth = 17;
constexpr int kCellHeight = 30;
constexpr int kCells = 11;

enum Segment : uint8_t {
    Top = 1u << 0,
    UpperRight = 1u << 1,
    LowerRight = 1u << 2,
    Bottom = 1u << 3,
    LowerLeft = 1u << 4,
    UpperLeft = 1u << 5,
    Middle = 1u << 6,
};

// The lit segments of 0..9 ("1" is drawn apart, "0" also gets its diagonal).
constexpr std::array<uint8_t, 10> kDigitSegments = {
    Top | UpperRight | LowerRight | Bottom | LowerLeft | UpperLeft,
    0,
    Top | UpperRight | Bottom | LowerLeft | Middle,
    Top | UpperRight | LowerRight | Bottom | Middle,
    UpperRight | LowerRight | UpperLeft | Middle,
    Top | LowerRight | Bottom | UpperLeft | Middle,
    Top | LowerRight | Bottom | LowerLeft | UpperLeft | Middle,
    Top | UpperRight | LowerRight,
    Top | UpperRight | LowerRight | Bottom | LowerLeft | UpperLeft | Middle,
    Top | UpperRight | LowerRight | Bottom | UpperLeft | Middle,
};

// Lights columns left..right (inclusive) of one row of a cell.
void row(plat::Bitmap& strip, int cell, int y, int left, int right)
{
    for (int x = left; x <= right; ++x)
        strip.SetPixel(cell * kCellWidth + x, y, plat::clLime);
}

// Lights rows top..bottom (inclusive) of the two columns from left.
void column(plat::Bitmap& strip, int cell, int left, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        row(strip, cell, y, left, left + 1);
}

void drawDigit(plat::Bitmap& strip, int cell, int digit)
{
    if (digit == 1) {
        column(strip, cell, 8, 4, 12);
        column(strip, cell, 8, 16, 24);
        return;
    }
    const uint8_t lit = kDigitSegments[digit];
    // Top and bottom are a pixel shorter at both ends on their outer row.
    if (lit & Top) {
        row(strip, cell, 1, 5, 12);
        row(strip, cell, 2, 4, 13);
    }
    if (lit & Bottom) {
        row(strip, cell, 25, 4, 13);
        row(strip, cell, 26, 5, 12);
    }
    if (lit & Middle) {
        row(strip, cell, 13, 4, 7);
        row(strip, cell, 13, 10, 13);
        row(strip, cell, 14, 4, 13);
    }
    if (lit & UpperLeft)
        column(strip, cell, 3, 4, 12);
    if (lit & LowerLeft)
        column(strip, cell, 3, 16, 24);
    if (lit & UpperRight)
        column(strip, cell, 13, 4, 12);
    if (lit & LowerRight)
        column(strip, cell, 13, 16, 24);
    if (digit == 0) {
        // The slash from the upper right to the lower left that tells 0 from 8's frame.
        for (int y = 4; y <= 24; ++y) {
            const int x = 11 - (y - 4) * 6 / 20;
            row(strip, cell, y, x, x + 1);
        }
    }
}

} // namespace

plat::Bitmap DigitStrip()
{
    plat::Bitmap strip(kCells * kCellWidth, kCellHeight);
    strip.Image().fill(plat::ColorToQRgb(plat::clBlack));
    row(strip, 0, 25, 14, 15);
    row(strip, 0, 26, 14, 15);
    for (int digit = 0; digit <= 9; ++digit)
        drawDigit(strip, digit + 1, digit);
    return strip;
}

} // namespace art
