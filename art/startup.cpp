/*
 * Builds the picture on one bitmap by two routes: a canvas draws panels, lines and edges, and
 * DrawPixelText sets the lettering straight into the bitmap. The calls are interleaved, and later
 * ones cover earlier ones, so their order matters. The helpers share the canvas and leave its pen
 * and brush changed; whoever draws next has to set the colours it needs.
 */
#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"

// "StartUp": the picture shown while the radio program starts, 240 x 180: a raised panel
// with the program's name over a tuning dial, its needle on 98.5 MHz, and a row of preset
// buttons. No colour is left out.
namespace art {

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;

constexpr int kTitleScale = 3;
constexpr int kTitleTop = 16;

constexpr int kDialLeft = 20;
constexpr int kDialTop = 62;
constexpr int kDialRight = 220;
constexpr int kDialBottom = 112;
constexpr int kDialMinMHz = 88;
constexpr int kDialMaxMHz = 108;
// Keep this between kDialMinMHz and kDialMaxMHz, or the needle leaves the scale.
constexpr double kNeedleMHz = 98.5;

constexpr int kButtons = 5;
constexpr int kButtonTop = 128;
constexpr int kButtonWidth = 30;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 10;

// A raised edge: light above and left, dark below and right.
void bevel(plat::Canvas& canvas, int left, int top, int right, int bottom, plat::TColor light, plat::TColor dark)
{
    // The dark edge runs on column right - 1 and row bottom - 1, so right and bottom lie one past
    // the panel, and a caller can pass the same numbers as to Rectangle. The brush is left alone.
    canvas.Pen.Color = light;
    canvas.MoveTo(left, bottom - 1);
    canvas.LineTo(left, top);
    canvas.LineTo(right, top);
    canvas.Pen.Color = dark;
    canvas.MoveTo(right - 1, top + 1);
    canvas.LineTo(right - 1, bottom - 1);
    canvas.LineTo(left, bottom - 1);
}

int dialX(double mhz)
{
    // A margin of 14 pixels on both sides leaves 172 for the scale: 88 MHz falls on 34, 108 on
    // 206, and 98.5 on 34 + int(90.3 + 0.5) = 124. Adding 0.5 rounds properly just for frequencies
    // from kDialMinMHz up, since int() cuts towards zero.
    constexpr int inner = kDialRight - kDialLeft - 28;
    return kDialLeft + 14 + int(inner * (mhz - kDialMinMHz) / (kDialMaxMHz - kDialMinMHz) + 0.5);
}

void drawDial(plat::Bitmap& picture, plat::Canvas& canvas)
{
    canvas.Pen.Color = plat::clGray;
    canvas.Brush.Color = plat::clBlack;
    canvas.Rectangle(kDialLeft, kDialTop, kDialRight, kDialBottom);
    // Dark above and light below, the reverse of the buttons, makes the dial look sunken.
    bevel(canvas, kDialLeft, kDialTop, kDialRight, kDialBottom, plat::clGray, plat::clWhite);
    const int baseline = kDialTop + 12;
    canvas.Pen.Color = plat::clYellow;
    canvas.MoveTo(dialX(kDialMinMHz), baseline);
    canvas.LineTo(dialX(kDialMaxMHz) + 1, baseline);
    for (int mhz = kDialMinMHz; mhz <= kDialMaxMHz; ++mhz) {
        const bool major = mhz % 4 == 0;
        const int x = dialX(mhz);
        canvas.MoveTo(x, baseline);
        canvas.LineTo(x, baseline + (major ? 8 : 4));
        // Numbers stand at the multiples of 4, from 88 to 108, each centred on its long tick.
        if (major) {
            const QString number = QString::number(mhz);
            DrawPixelText(picture, x - PixelTextWidth(number) / 2, baseline + 12, number, plat::clYellow);
        }
    }
    // "MHZ" has no glyphs of its own; the band's name says enough.
    DrawPixelText(picture, kDialLeft + 8, kDialBottom - 12, QStringLiteral("FM"), plat::clLime);
    // The needle comes last so that it crosses the base line unbroken; it is two columns wide, 124
    // and 125.
    canvas.Pen.Color = plat::clRed;
    const int needle = dialX(kNeedleMHz);
    for (int dx = 0; dx < 2; ++dx) {
        canvas.MoveTo(needle + dx, kDialTop + 4);
        canvas.LineTo(needle + dx, kDialBottom - 4);
    }
}

void drawButtons(plat::Bitmap& picture, plat::Canvas& canvas)
{
    // Five buttons and four gaps take 5 * 30 + 4 * 10 = 190 pixels, so the row starts at 25 and
    // ends at 215.
    const int row = kButtons * kButtonWidth + (kButtons - 1) * kButtonGap;
    int left = (kWidth - row) / 2;
    for (int b = 1; b <= kButtons; ++b, left += kButtonWidth + kButtonGap) {
        canvas.Pen.Color = plat::clBlack;
        canvas.Brush.Color = plat::clSilver;
        canvas.Rectangle(left, kButtonTop, left + kButtonWidth, kButtonTop + kButtonHeight);
        // One pixel further in on all sides, so the black outline stays visible around the raised
        // edge.
        bevel(canvas, left + 1, kButtonTop + 1, left + kButtonWidth - 1, kButtonTop + kButtonHeight - 1, plat::clWhite,
              plat::clGray);
        const QString number = QString::number(b);
        DrawPixelText(picture, left + (kButtonWidth - PixelTextWidth(number)) / 2,
                      kButtonTop + (kButtonHeight - kGlyphHeight) / 2, number, plat::clNavy);
    }
}

} // namespace

plat::Bitmap StartUpPicture()
{
    plat::Bitmap picture(kWidth, kHeight);
    plat::Canvas canvas(picture);
    canvas.Pen.Color = plat::clNavy;
    canvas.Brush.Color = plat::clNavy;
    canvas.Rectangle(0, 0, kWidth, kHeight);
    bevel(canvas, 0, 0, kWidth, kHeight, plat::clSilver, plat::clBlack);
    bevel(canvas, 1, 1, kWidth - 1, kHeight - 1, plat::clBlue, plat::clBlack);

    const QString title = QStringLiteral("FM RADIO");
    // PixelTextWidth is called without a scale, so its result is multiplied here to centre the
    // enlarged title.
    const int titleWidth = PixelTextWidth(title) * kTitleScale;
    // A drop shadow one pixel of the font down and right.
    DrawPixelText(picture, (kWidth - titleWidth) / 2 + kTitleScale, kTitleTop + kTitleScale, title, plat::clBlack,
                  kTitleScale);
    // Must follow the shadow, so that yellow wins where the two overlap.
    DrawPixelText(picture, (kWidth - titleWidth) / 2, kTitleTop, title, plat::clYellow, kTitleScale);

    drawDial(picture, canvas);
    drawButtons(picture, canvas);
    return picture;
}

} // namespace art
