/*
 * Steps through the frames of a strip bitmap and paints the current one. Each timer tick enters
 * AnimationTick, which moves the index through SetFrame and calls StopRun once the last frame of
 * the direction is reached. The timer exists only while FPlay is set and the interval is positive.
 * Painting takes the control's own size as the size of one frame, so the two must match.
 */
#include "controls/animate.h"

#include "platform/core/timer.h"
#include "platform/gdi/canvas.h"

#include <algorithm>

using namespace plat;

namespace {

constexpr int kEmptyHeight = 30;

} // namespace

TAnimated::TAnimated(QWidget* parent) : Control(parent)
{
    resize(30, 30);
}

TAnimated::~TAnimated()
{
    freeTimer();
}

int TAnimated::frameCount() const
{
    // The frame arithmetic divides by the count; fewer than one frame is one.
    return std::max<int>(1, FFrameCount);
}

void TAnimated::makeTimer()
{
    // Dropping the old timer first keeps two from running at once. An interval of 0 halts the
    // steps but leaves FPlay set, so a later positive interval resumes them.
    freeTimer();
    if (!FPlay || FInterval <= 0)
        return;
    FTimer = new Timer(this);
    FTimer->SetInterval(static_cast<uint32_t>(FInterval));
    FTimer->OnTimer = [this](QObject* sender) { AnimationTick(sender); };
    FTimer->Start();
}

void TAnimated::freeTimer()
{
    if (!FTimer)
        return;
    // Stopped at once, deleted later: this may run inside the timer's own tick.
    FTimer->Stop();
    FTimer->deleteLater();
    FTimer = nullptr;
}

void TAnimated::SetInterval(int16_t ms)
{
    if (ms == FInterval)
        return;
    FInterval = ms;
    makeTimer();
}

void TAnimated::SetPlay(bool play)
{
    if (play == FPlay)
        return;
    FPlay = play;
    if (FPlay)
        makeTimer();
    else
        freeTimer();
}

void TAnimated::SetFrame(int16_t value)
{
    const int count = frameCount();
    // With 4 frames, 4 becomes 0 and 5 becomes 1, while -1 becomes 3, which lets a reverse step
    // from frame 0 wrap.
    const int v = value < 0 ? count - 1 : value % count;
    if (v == FFrame)
        return;
    FFrame = static_cast<int16_t>(v);
    if (OnChangeFrame)
        OnChangeFrame(this);
    Repaint();
}

void TAnimated::SetBitMap(const Bitmap& value)
{
    FBitMap = value;
    const int height = FBitMap.Empty() ? 0 : FBitMap.Height();
    resize(Width(), height == 0 ? kEmptyHeight : height);
    Invalidate();
}

void TAnimated::SetTransparentColor(TColor color)
{
    if (color == FTransparentColor)
        return;
    FTransparentColor = color;
    Invalidate();
}

void TAnimated::AnimationTick(QObject*)
{
    if (FReverse) {
        SetFrame(static_cast<int16_t>(FFrame - 1));
        if (FFrame == 0)
            StopRun();
    } else {
        SetFrame(static_cast<int16_t>(FFrame + 1));
        if (FFrame == frameCount() - 1)
            StopRun();
    }
}

void TAnimated::StopRun()
{
    if (FLoop)
        return;
    // Cleared here as well, or a later SetPlay(true) would see no change and not restart.
    FPlay = false;
    freeTimer();
}

void TAnimated::paint(Canvas& canvas)
{
    const int w = Width();
    const int h = Height();
    const TRect dest = Rect(0, 0, w, h);
    if (FBitMap.Height() <= 0) {
        canvas.Brush.Color = clWhite;
        canvas.FillRect(dest);
        return;
    }
    // At a width of 30, frame 2 of a side-by-side strip is cut from x 60 to 90.
    const TRect source = FVertical ? Rect(0, h * FFrame, w, h * (FFrame + 1)) : Rect(w * FFrame, 0, w * (FFrame + 1), h);
    if (FTransparentColor >= 0) {
        canvas.Brush.Color = Color();
        canvas.BrushCopy(dest, FBitMap, source, FTransparentColor);
    } else {
        canvas.CopyRect(dest, FBitMap, source);
    }
}
