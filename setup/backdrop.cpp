/*
 * Paints a backdrop that fills its parent with a gradient between black and one chosen colour. The
 * paint routine turns the direction into a pair of end colours and an axis, and the gradient
 * routines set the brush for each of 256 bands and have fillBand draw it. The setters store their
 * value and repaint. An event filter on the parent keeps the backdrop at the parent's size.
 */
#include "setup/backdrop.h"

#include "platform/core/arith.h"

#include <QEvent>

#include <cstdint>

namespace {

constexpr int kBands = 256;
// One less than the number of bands, so that band 0 is exactly the first colour and band 255
// exactly the second.
constexpr int kMaxWeight = 255;
// Splits a mirrored gradient into 128 bands before the centre and 127 after it.
constexpr int kCentreBand = 128;

plat::TColor targetColor(TBackClrs color)
{
    switch (color) {
    case TBackClrs::clRed:
        return plat::clRed;
    case TBackClrs::clLime:
        return plat::clLime;
    case TBackClrs::clYellow:
        return plat::clYellow;
    case TBackClrs::clBlue:
        return plat::clBlue;
    case TBackClrs::clFuchsia:
        return plat::clFuchsia;
    case TBackClrs::clAqua:
        return plat::clAqua;
    case TBackClrs::clWhite:
        return plat::clWhite;
    }
    // Reached only by a value that none of the cases names.
    return plat::clBlue;
}

int byteOf(plat::TColor color, int shift)
{
    return (color >> shift) & 0xFF;
}

// The colour of weight n (0..255) on the way from A to B, byte by byte; the differences
// are signed 16-bit numbers.
plat::TColor bandColor(plat::TColor A, plat::TColor B, int n)
{
    plat::TColor color = 0;
    for (const int shift : {0, 8, 16}) {
        const int from = byteOf(A, shift);
        // Signed because a byte may fall on the way: from 255 to 0 the difference is -255, and
        // weight 51 gives 255 - 51 = 204.
        const auto delta = int16_t(byteOf(B, shift) - from);
        color |= plat::TColor(from + plat::MulDiv(n, delta, kMaxWeight)) << shift;
    }
    return color;
}

} // namespace

TBackDrop::TBackDrop(QWidget* parent) : plat::Control(parent)
{
    if (parent) {
        // Without a parent there is nothing to fill or watch, and fillParent would have no widget
        // to measure.
        parent->installEventFilter(this);
        fillParent();
    }
}

void TBackDrop::SetDirection(TDirection Value)
{
    FDirection = Value;
    Repaint();
}

void TBackDrop::SetColor(TBackClrs Value)
{
    FColor = Value;
    Repaint();
}

void TBackDrop::paint(plat::Canvas& canvas)
{
    canvas.CopyMode = plat::cmSrcCopy;
    const plat::TColor T = targetColor(FColor);
    // Up and Down stack the bands from top to bottom, so bdUp has the colour at the top and black
    // at the bottom. The Horz directions also stack rows, the Vert ones columns; In puts the
    // colour at the centre and Out puts it at the edges.
    switch (FDirection) {
    case bdUp:
        GradientRows(canvas, T, plat::clBlack);
        break;
    case bdDown:
        GradientRows(canvas, plat::clBlack, T);
        break;
    case bdLeft:
        GradientColumns(canvas, T, plat::clBlack);
        break;
    case bdRight:
        GradientColumns(canvas, plat::clBlack, T);
        break;
    case bdHorzIn:
        GradientRowsMirrored(canvas, plat::clBlack, T);
        break;
    case bdHorzOut:
        GradientRowsMirrored(canvas, T, plat::clBlack);
        break;
    case bdVertIn:
        GradientColumnsMirrored(canvas, plat::clBlack, T);
        break;
    case bdVertOut:
        GradientColumnsMirrored(canvas, T, plat::clBlack);
        break;
    }
}

void TBackDrop::GradientRows(plat::Canvas& canvas, plat::TColor A, plat::TColor B)
{
    gradient(canvas, A, B, false);
}

void TBackDrop::GradientColumns(plat::Canvas& canvas, plat::TColor A, plat::TColor B)
{
    gradient(canvas, A, B, true);
}

void TBackDrop::GradientRowsMirrored(plat::Canvas& canvas, plat::TColor A, plat::TColor B)
{
    gradientMirrored(canvas, A, B, false);
}

void TBackDrop::GradientColumnsMirrored(plat::Canvas& canvas, plat::TColor A, plat::TColor B)
{
    gradientMirrored(canvas, A, B, true);
}

void TBackDrop::gradient(plat::Canvas& canvas, plat::TColor A, plat::TColor B, bool columns)
{
    for (int i = 0; i < kBands; ++i) {
        canvas.Brush.Color = bandColor(A, B, i);
        fillBand(canvas, i, columns);
    }
}

void TBackDrop::gradientMirrored(plat::Canvas& canvas, plat::TColor A, plat::TColor B, bool columns)
{
    // The near half climbs in steps of two, so band 127 stops one step short of B.
    for (int i = 0; i < kCentreBand; ++i) {
        canvas.Brush.Color = bandColor(A, B, 2 * i);
        fillBand(canvas, i, columns);
    }
    // The centre band is exactly B for the In directions; the Out ones keep band 127's.
    if (FDirection == bdHorzIn || FDirection == bdVertIn)
        canvas.Brush.Color = B;
    // Must follow the loop above directly, since the Out directions rely on the brush it leaves.
    fillBand(canvas, kCentreBand, columns);
    // Runs from the far edge inwards, band 255 down to 129, with weights 0 to 252. Band 255 thus
    // matches band 0, and band 129 matches band 126.
    for (int k = 0; k < kCentreBand - 1; ++k) {
        canvas.Brush.Color = bandColor(A, B, 2 * k);
        fillBand(canvas, kBands - 1 - k, columns);
    }
}

void TBackDrop::fillBand(plat::Canvas& canvas, int band, bool columns)
{
    // Both edges of a band come from the same formula, so each band starts where the one before
    // ends, with no gap or overlap: at a width of 512, band 3 covers 6 to 8. Below 256 pixels some
    // bands are empty.
    const int W = Width();
    const int H = Height();
    if (columns)
        canvas.FillRect(plat::Rect(plat::MulDiv(band, W, kBands), 0, plat::MulDiv(band + 1, W, kBands), H));
    else
        canvas.FillRect(plat::Rect(0, plat::MulDiv(band, H, kBands), W, plat::MulDiv(band + 1, H, kBands)));
}

bool TBackDrop::eventFilter(QObject* watched, QEvent* event)
{
    // The parent already has its new size when this event arrives, so it can be measured at once.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillParent();
    // The event is passed on, so that watching the parent does not in itself keep the resize from
    // it.
    return plat::Control::eventFilter(watched, event);
}

void TBackDrop::fillParent()
{
    // Needs a parent; both callers make sure of one first.
    SetBounds(0, 0, parentWidget()->width(), parentWidget()->height());
}
