#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/vcl/control.h"

#include <QPointer>

#include <cstdint>

namespace plat {
class Timer;
}

// Shows one frame of a strip picture (frames side by side, or stacked when Vertical),
// stepping through them on a timer of its own while Play is set, forwards or in Reverse,
// once or in a Loop. A TransparentColor is replaced by the control's background colour.
class TAnimated : public plat::Control
{
    Q_OBJECT
public:
    explicit TAnimated(QWidget* parent = nullptr);
    ~TAnimated() override;

    int16_t Interval() const { return FInterval; }
    void SetInterval(int16_t ms);
    // Plain fields: they act at the next step or paint. A FrameCount below 1 counts as 1.
    int16_t FrameCount() const { return FFrameCount; }
    void SetFrameCount(int16_t count) { FFrameCount = count; }
    // Wraps into 0..FrameCount-1; a negative value is the last frame. A new frame fires
    // OnChangeFrame and repaints at once.
    int16_t Frame() const { return FFrame; }
    void SetFrame(int16_t value);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool vertical) { FVertical = vertical; }
    const plat::Bitmap& BitMap() const { return FBitMap; }
    // Takes a copy and the picture's height (30 when it has none); the width stays.
    void SetBitMap(const plat::Bitmap& value);
    // Loads the picture as a form does: the size stays.
    void LoadBitMap(const plat::Bitmap& value) { FBitMap = value; Invalidate(); }
    bool Play() const { return FPlay; }
    void SetPlay(bool play);
    bool Reverse() const { return FReverse; }
    void SetReverse(bool reverse) { FReverse = reverse; }
    bool Loop() const { return FLoop; }
    void SetLoop(bool loop) { FLoop = loop; }
    plat::TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(plat::TColor color);

    // One step of the running animation (the timer's event).
    void AnimationTick(QObject* Sender);
    // Ends a run that is not looped.
    void StopRun();

    plat::TNotifyEvent OnChangeFrame;

protected:
    void paint(plat::Canvas& canvas) override;

private:
    int frameCount() const;
    void makeTimer();
    void freeTimer();

    int16_t FInterval = 0;
    int16_t FFrameCount = 1;
    int16_t FFrame = 0;
    bool FVertical = false;
    plat::Bitmap FBitMap;
    bool FPlay = false;
    bool FReverse = false;
    bool FLoop = true;
    plat::TColor FTransparentColor = -1;
    // Exists only while the animation runs.
    QPointer<plat::Timer> FTimer;
};
