/*
 * Turns a level between two limits into one of the frames stacked in a strip picture. Changes of
 * the value or a limit lead to applyProgress, which clamps the value and picks a frame;
 * SetLevelFrame stores it and repaints, and paint copies it out of the strip. The control's height
 * doubles as the frame height, so strip and size must change together.
 */
#include "controls/lrgauge.h"

#include "platform/core/arith.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/registry.h"

#include <algorithm>

using namespace plat;

namespace {

constexpr int kLastFrame = 16;
// The range falls into 17 equal parts, one per frame; Max alone reaches 17.
constexpr double kFrameParts = 17.0;

} // namespace

TLRGauge::TLRGauge(QWidget* parent) : Control(parent)
{
    FLevelStrip = LoadBitmap(QStringLiteral("LR"));
    resize(81, 9);
}

void TLRGauge::SetProgress(int16_t value)
{
    if (value == FProgress)
        return;
    applyProgress(value);
}

void TLRGauge::SetMin(int16_t value)
{
    if (value == FMin)
        return;
    FMin = value;
    // The stored value is clamped anew; widening the limits later does not bring a cut value back.
    applyProgress(FProgress);
}

void TLRGauge::SetMax(int16_t value)
{
    if (value == FMax)
        return;
    FMax = value;
    applyProgress(FProgress);
}

void TLRGauge::applyProgress(int16_t value)
{
    int progress = value;
    if (progress < FMin)
        progress = FMin;
    if (progress > FMax)
        progress = FMax;
    FProgress = static_cast<int16_t>(progress);
    // Equal limits would divide by zero: such a bar shows nothing lit.
    const int range = int(FMax) - FMin;
    // With limits 0 and 128, 64 gives 8.5 and so frame 8, while 128 gives 17, which SetLevelFrame
    // clamps to 16.
    const int64_t frame = range == 0 ? 0 : Trunc(double(int(FProgress) - FMin) / double(range) * kFrameParts);
    SetLevelFrame(static_cast<int>(frame));
}

void TLRGauge::SetLevelFrame(int frame)
{
    if (frame == FLevelFrame)
        return;
    FLevelFrame = static_cast<int16_t>(std::clamp(frame, 0, kLastFrame));
    Repaint();
}

void TLRGauge::SetSmall(bool small)
{
    if (small == FSmall)
        return;
    FSmall = small;
    FLevelStrip = LoadBitmap(FSmall ? QStringLiteral("sLR") : QStringLiteral("LR"));
    if (FSmall)
        resize(49, 6);
    else
        resize(81, 9);
    Invalidate();
}

void TLRGauge::paint(Canvas& canvas)
{
    const int w = Width();
    const int h = Height();
    canvas.CopyRect(Rect(0, 0, w, h), FLevelStrip, Rect(0, h * FLevelFrame, w, h * FLevelFrame + h));
}
