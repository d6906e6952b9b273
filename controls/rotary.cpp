/*
 * Keeps a position and a pointer angle in step and shows the angle as a dot on a round face. An
 * accepted change of position derives the angle, fires the event and repaints. Mouse input goes
 * through angleAt to SetDegree, which converts the angle and hands it to SetPosition. prepaint
 * makes the control square and places the dot, and paint relies on the coordinates it leaves.
 */
#include "controls/rotary.h"

#include "platform/core/arith.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/registry.h"
#include "platform/gdi/transparent.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace plat;

namespace {

constexpr int kMinSide = 20;
constexpr int kLedPixels = 6;
// The pointer sweep: Degree at Min, the sweep's length, Degree at Max.
constexpr int kMinDegree = 250;
constexpr int kSweepDegrees = 320;
constexpr int kMaxDegree = kMinDegree - kSweepDegrees;
// FLedIndex selects both the entry here and the column in the LED strip, so the two orders must
// agree.
constexpr std::array<TColor, 3> kLedColors = {clRed, clYellow, clLime};

} // namespace

TRotary::TRotary(QWidget* parent) : Control(parent)
{
    resize(50, 50);
    FLedStrip = LoadBitmap(QStringLiteral("LED"));
}

TColor TRotary::LedColor() const
{
    return kLedColors[static_cast<size_t>(FLedIndex)];
}

void TRotary::SetLedColor(TColor color)
{
    const auto found = std::find(kLedColors.begin(), kLedColors.end(), color);
    FLedIndex = found == kLedColors.end() ? 0 : static_cast<int16_t>(found - kLedColors.begin());
    Repaint();
}

void TRotary::SetMin(int32_t value)
{
    if (value != FMin && value >= 0)
        FMin = value;
}

void TRotary::SetMax(int32_t value)
{
    if (value != FMax && value >= 0)
        FMax = value;
}

void TRotary::SetPosition(int32_t value)
{
    if (value == FPosition || value < FMin || value > FMax)
        return;
    FPosition = value;
    // In 64 bits, and with equal limits the knob rests at the start of its sweep.
    const int64_t range = int64_t(FMax) - FMin;
    // With the default limits 0 and 65535, position 32768 turns the knob by 160 degrees, which
    // leaves the angle at 90, straight up.
    const int64_t turned = range == 0 ? 0 : Trunc(double((int64_t(FPosition) - FMin) * kSweepDegrees) / double(range));
    FDegree = static_cast<int16_t>(kMinDegree - turned);
    // Position and Degree are both new by now, so a handler reads a matching pair.
    if (OnPositionChange)
        OnPositionChange(this);
    Repaint();
}

void TRotary::SetDegree(int16_t value)
{
    if (value == FDegree)
        return;
    // Angles fall as the position rises, so kMaxDegree, -70, is the lower bound.
    FDegree = static_cast<int16_t>(std::clamp<int>(value, kMaxDegree, kMinDegree));
    const int64_t product = int64_t(kMinDegree - FDegree) * (int64_t(FMax) - FMin);
    const int64_t p = Trunc(double(product) / double(kSweepDegrees) + double(FMin));
    // If the position changes, SetPosition derives Degree again, so a coarse range snaps. Starting
    // from 0 with limits 0 and 10, angle 100 gives position 4 (4.69 cut down), which puts Degree
    // at 122.
    SetPosition(static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX)));
}

void TRotary::SetBackColor(TColor color)
{
    if (color == FBackColor)
        return;
    FBackColor = color;
    Repaint();
}

void TRotary::SetFaceColor(TColor color)
{
    if (color == FFaceColor)
        return;
    FFaceColor = color;
    Repaint();
}

void TRotary::SetThickness(int16_t value)
{
    if (value == FThickness)
        return;
    const int16_t limit = static_cast<int16_t>(Width() / 4);
    FThickness = value < 0 || value > limit ? limit : value;
    Repaint();
}

void TRotary::prepaint()
{
    int side = std::min(std::max(Width(), kMinSide), std::max(Height(), kMinSide));
    if (side != Width() || side != Height())
        resize(side, side);
    // This has to use the new side: a ring set for a larger knob could otherwise swallow the face.
    if (FThickness > side / 4)
        FThickness = static_cast<int16_t>(side / 4);
    const int r = side / 2 - FThickness;
    const double a = Real48(FDegree / 180.0 * M_PI);
    // Side 50 and thickness 4 give r = 21 and a circle of radius 15 for the dot; at 90 degrees its
    // centre is (25, 10). The sine is subtracted because y grows downwards.
    FLedX = static_cast<int16_t>(Round(std::cos(a) * (r - kLedPixels)) + side / 2);
    FLedY = static_cast<int16_t>(side / 2 - Round(std::sin(a) * (r - kLedPixels)));
}

void TRotary::paint(Canvas& canvas)
{
    const int w = Width();
    const int h = Height();
    canvas.Brush.Color = Color();
    canvas.FillRect(Rect(0, 0, w, h));
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = FBackColor;
    canvas.Ellipse(0, 0, w, h);
    canvas.Brush.Color = FFaceColor;
    canvas.Ellipse(FThickness, FThickness, w - FThickness, h - FThickness);

    Bitmap led(kLedPixels, kLedPixels);
    Canvas ledCanvas(led);
    const int left = kLedPixels * FLedIndex;
    // The strip's second row holds the dot for the disabled state.
    const int top = Enabled() ? 0 : kLedPixels;
    ledCanvas.CopyRect(Rect(0, 0, kLedPixels, kLedPixels), FLedStrip,
                       Rect(left, top, left + kLedPixels, top + kLedPixels));
    DrawTransparentBitmap(canvas, led, static_cast<int16_t>(FLedX - 3), static_cast<int16_t>(FLedY - 3),
                          led.Pixel(0, 0));
}

bool TRotary::angleAt(int x, int y, int& angle) const
{
    const int dx = x - Width() / 2;
    const int dy = y - Height() / 2;
    if (dx == 0 && dy == 0)
        return false;
    if (dx == 0) {
        angle = dy < 0 ? 90 : 270;
        return true;
    }
    if (dy == 0) {
        angle = dx > 0 ? 0 : 180;
        return true;
    }
    const double t = Real48(std::atan(double(dy) / double(dx)));
    const double d = Real48(t * 180.0 / M_PI);
    // The arctangent covers only the right half, so the left half gets 180 added, and the sign
    // flips because y grows downwards. An offset of (10, -20) gives 63, and (-10, 20) gives 243.
    angle = static_cast<int>(-Trunc(d)) + (dx < 0 ? 180 : 0);
    return true;
}

void TRotary::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button != mbLeft) {
        Control::MouseDown(button, shift, x, y);
        return;
    }
    FDragging = true;
    int angle = 0;
    // A press may turn the knob to any angle at once; the check for the gap applies to moves only.
    if (angleAt(x, y, angle))
        SetDegree(static_cast<int16_t>(angle));
}

void TRotary::MouseMove(TShiftState shift, int x, int y)
{
    if (!FDragging) {
        Control::MouseMove(shift, x, y);
        return;
    }
    int angle = 0;
    if (!angleAt(x, y, angle))
        return;
    // Refuse a jump across the bottom gap from one end of the sweep to the other.
    if ((FDegree < 0 && angle > 90) || (FDegree > 180 && angle < 90))
        return;
    SetDegree(static_cast<int16_t>(angle));
}

void TRotary::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft)
        FDragging = false;
    else
        Control::MouseUp(button, shift, x, y);
}

void TRotary::EnabledChanged()
{
    Repaint();
}
