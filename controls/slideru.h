#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/vcl/control.h"

#include <cstdint>

enum TSegStyle { ssNone, ssUp, ssDown, ssBoth };
enum TSliderOrientation { slHoriz, slVertical };

// A slider with a sunken track, tick marks and a thumb that the user drags with the left
// button. Every assignment of Value, also of the same value, fires OnValueChange and
// repaints at once; a press beside the thumb does nothing but raise the mouse events.
class TSliderX : public plat::Control
{
    Q_OBJECT
public:
    explicit TSliderX(QWidget* parent = nullptr);

    TSegStyle SegStyle() const { return FSegStyle; }
    void SetSegStyle(TSegStyle style);
    // Number of tick intervals; 0 or less is ignored.
    int16_t SegNo() const { return FSegNo; }
    void SetSegNo(int16_t count);
    int16_t TrackWidth() const { return FTrackWidth; }
    void SetTrackWidth(int16_t width);
    plat::TColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(plat::TColor color);
    int16_t ThumbHeight() const { return FThumbHeight; }
    void SetThumbHeight(int16_t height);
    plat::TColor ThumbColor() const { return FThumbColor; }
    void SetThumbColor(plat::TColor color);
    TSliderOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TSliderOrientation orientation);
    // Changing a limit pulls Value into range silently.
    int32_t Minimum() const { return FMinimum; }
    void SetMinimum(int32_t value);
    int32_t Maximum() const { return FMaximum; }
    void SetMaximum(int32_t value);
    int32_t Value() const { return FValue; }
    void SetValue(int32_t value);
    // Kept for forms; it does not change the drawing.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool ctl3D);

    plat::TNotifyEvent OnValueChange;

    // True from a left press on the thumb until its release has been handled (after
    // OnMouseUp).
    bool Dragging = false;

protected:
    void paint(plat::Canvas& canvas) override;
    void prepaint() override;
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void MouseMove(plat::TShiftState shift, int x, int y) override;
    void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

private:
    void BuildBackground();
    void BuildThumb();
    void DrawThumb(plat::Canvas& canvas);
    void drawTicks(plat::Canvas& canvas);

    // What the track and thumb pictures were last built from.
    struct PictureInputs
    {
        int width = -1;
        int height = -1;
        plat::TColor color = 0;
        bool enabled = false;
        TSliderOrientation orientation = slHoriz;
        TSegStyle segStyle = ssNone;
        int16_t segNo = 0;
        int16_t trackWidth = 0;
        plat::TColor trackColor = 0;
        int16_t thumbHeight = 0;
        plat::TColor thumbColor = 0;
        bool operator==(const PictureInputs&) const = default;
    };

    PictureInputs mPictureInputs;
    plat::Bitmap FTrackBitmap;
    plat::Bitmap FThumbBitmap;
    plat::TRect FThumbRect;
    plat::TRect FThumbPos;
    plat::TPoint FDownPoint;
    int32_t FDownValue = 0;

    TSegStyle FSegStyle = ssBoth;
    int16_t FSegNo = 10;
    int16_t FTrackWidth = 5;
    plat::TColor FTrackColor = plat::clBtnFace;
    int16_t FThumbHeight = 20;
    plat::TColor FThumbColor = plat::clBtnFace;
    TSliderOrientation FOrientation = slHoriz;
    int32_t FMinimum = 0;
    int32_t FMaximum = 100;
    int32_t FValue = 0;
    bool FCtl3D = true;
};
