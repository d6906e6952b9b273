#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <array>

// "LED": six round LEDs of 6 × 6 for the volume knob, red, yellow and lime side by side,
// bright in the top row and dark in the bottom row. The silver corners are the colour the
// knob leaves out.
namespace art {

namespace {

constexpr int kCellPixels = 6;

// S silver corner, G grey rim, W white highlight, B the LED's body.
constexpr std::array<const char*, kCellPixels> kCell = {
    "SGBBGS",
    "GWWBBG",
    "BWBBBB",
    "BBBBBB",
    "GBBBBG",
    "SGBBGS",
};

constexpr std::array<plat::TColor, 3> kBright = {0x0000FF, 0x00FFFF, 0x00FF00};
constexpr std::array<plat::TColor, 3> kDark = {0x000080, 0x008080, 0x008000};

plat::TColor cellColor(char code, plat::TColor body)
{
    switch (code) {
    case 'S':
        return plat::clSilver;
    case 'G':
        return plat::clGray;
    case 'W':
        return plat::clWhite;
    default:
        return body;
    }
}

} // namespace

plat::Bitmap LedStrip()
{
    plat::Bitmap strip(3 * kCellPixels, 2 * kCellPixels);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            const plat::TColor body = row == 0 ? kBright[column] : kDark[column];
            for (int y = 0; y < kCellPixels; ++y)
                for (int x = 0; x < kCellPixels; ++x)
                    strip.SetPixel(column * kCellPixels + x, row * kCellPixels + y, cellColor(kCell[y][x], body));
        }
    }
    return strip;
}

} // namespace art
