/*
 * Draws a slider from two cached pictures, track and thumb, and turns dragging into values. The
 * appearance setters store their value and request a redraw; prepaint rebuilds the pictures when
 * something they depend on has changed, then derives FThumbPos from the value. paint copies both
 * pictures, and MouseDown tests against the same FThumbPos, so the thumb reacts where it was last
 * placed. Dragging goes through MouseMove to SetValue, which clamps, notifies and repaints.
 */
#include "controls/slideru.h"

#include "platform/core/arith.h"

#include <algorithm>

using namespace plat;

namespace {

int32_t clampTo32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

TSliderX::TSliderX(QWidget* parent) : Control(parent)
{
    resize(200, 50);
    BuildThumb();
    BuildBackground();
}

void TSliderX::SetSegStyle(TSegStyle style)
{
    if (style == FSegStyle)
        return;
    FSegStyle = style;
    Invalidate();
}

void TSliderX::SetSegNo(int16_t count)
{
    // drawTicks divides by the count, so it must stay above zero.
    if (count == FSegNo || count <= 0)
        return;
    FSegNo = count;
    Invalidate();
}

void TSliderX::SetTrackWidth(int16_t width)
{
    if (width == FTrackWidth)
        return;
    FTrackWidth = width;
    Invalidate();
}

void TSliderX::SetTrackColor(TColor color)
{
    if (color == FTrackColor)
        return;
    FTrackColor = color;
    Invalidate();
}

void TSliderX::SetThumbHeight(int16_t height)
{
    if (height == FThumbHeight)
        return;
    FThumbHeight = height;
    Invalidate();
}

void TSliderX::SetThumbColor(TColor color)
{
    if (color == FThumbColor)
        return;
    FThumbColor = color;
    Invalidate();
}

void TSliderX::SetOrientation(TSliderOrientation orientation)
{
    if (orientation == FOrientation)
        return;
    FOrientation = orientation;
    Invalidate();
}

void TSliderX::SetMinimum(int32_t value)
{
    if (value == FMinimum)
        return;
    FMinimum = value;
    // The thumb moves to the new place with the next paint; nothing here asks for one.
    if (FValue < FMinimum)
        FValue = FMinimum;
}

void TSliderX::SetMaximum(int32_t value)
{
    if (value == FMaximum)
        return;
    FMaximum = value;
    if (FValue > FMaximum)
        FValue = FMaximum;
}

void TSliderX::SetValue(int32_t value)
{
    if (value < FMinimum)
        value = FMinimum;
    else if (value > FMaximum)
        value = FMaximum;
    FValue = value;
    // The handler gets the clamped value before the thumb is placed anew for it.
    if (OnValueChange)
        OnValueChange(this);
    Repaint();
}

void TSliderX::SetCtl3D(bool ctl3D)
{
    if (ctl3D == FCtl3D)
        return;
    FCtl3D = ctl3D;
    Invalidate();
}

void TSliderX::prepaint()
{
    // Equal limits leave no range to place the thumb in. At the top of the 32-bit range
    // Maximum cannot move up; the thumb then rests at its start.
    if (FMaximum == FMinimum && FMinimum < INT32_MAX)
        FMaximum = FMinimum + 1;
    // Both pictures follow only from these; a value change that leaves them alone (the
    // recorder's position slider, ten times a second) only places the thumb anew.
    const PictureInputs inputs{Width(), Height(), Color(), Enabled(), FOrientation, FSegStyle, FSegNo,
                               FTrackWidth, FTrackColor, FThumbHeight, FThumbColor};
    // A property that shapes a picture must be part of PictureInputs, or its change will not show.
    // The initial width of -1 there makes the first paint build both pictures, and an empty track
    // picture is built again at each paint.
    if (!(inputs == mPictureInputs) || FTrackBitmap.Empty()) {
        BuildBackground();
        BuildThumb();
        mPictureInputs = inputs;
    }
    const int64_t range = FMaximum == FMinimum ? 1 : int64_t(FMaximum) - FMinimum;
    const int64_t along = int64_t(FValue) - FMinimum;
    if (FOrientation == slHoriz) {
        // Only the width less the thumb is free to travel: width 200, thumb 20 and value 50 of 0
        // to 100 give 180 × 50 / 100 = 90, so the thumb spans 90 to 110.
        const int off = static_cast<int>((int64_t(Width()) - FThumbHeight) * along / range);
        FThumbPos = Rect(off, 0, off + FThumbHeight, Height());
    } else {
        // Measured from the bottom, so Minimum lies at the lower end and values grow upwards.
        const int off = static_cast<int>((int64_t(Height()) - FThumbHeight) * along / range);
        FThumbPos = Rect(0, Height() - off - FThumbHeight, Width(), Height() - off);
    }
}

void TSliderX::paint(Canvas& canvas)
{
    canvas.Draw(0, 0, FTrackBitmap);
    DrawThumb(canvas);
}

void TSliderX::BuildBackground()
{
    const int w = Width();
    const int h = Height();
    FTrackBitmap = Bitmap(w, h);
    if (FTrackBitmap.Empty())
        return;
    Canvas canvas(FTrackBitmap);
    canvas.Brush.Color = Color();
    canvas.FillRect(Rect(0, 0, w, h));

    TRect track;
    if (FOrientation == slHoriz) {
        // The horizontal track starts and ends half a thumb inside the control, so that the middle
        // of the thumb travels from one end to the other. At 200 × 50 with thumb 20 and track 5 it
        // covers 10 to 190 across and 22 to 27 down.
        track.Top = (h - FTrackWidth) / 2;
        track.Bottom = track.Top + FTrackWidth;
        track.Left = FThumbHeight / 2;
        track.Right = w - FThumbHeight / 2;
    } else {
        track.Top = 0;
        track.Bottom = h;
        track.Left = (w - FTrackWidth) / 2;
        track.Right = track.Left + FTrackWidth;
    }
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = FTrackColor;
    canvas.Rectangle(track.Left + 1, track.Top + 1, track.Right, track.Bottom);
    // Shadow above and left, highlight below and right: the track looks sunken.
    canvas.Pen.Color = clBtnShadow;
    canvas.MoveTo(track.Left, track.Top);
    canvas.LineTo(track.Right, track.Top);
    canvas.MoveTo(track.Left, track.Top);
    canvas.LineTo(track.Left, track.Bottom);
    canvas.Pen.Color = clBtnHighlight;
    canvas.MoveTo(track.Left + 1, track.Bottom);
    canvas.LineTo(track.Right, track.Bottom);
    canvas.MoveTo(track.Right, track.Top + 1);
    canvas.LineTo(track.Right, track.Bottom);

    if (FOrientation == slHoriz)
        drawTicks(canvas);
}

void TSliderX::drawTicks(Canvas& canvas)
{
    const int w = Width();
    const int h = Height();
    // The step is kept as the old 48-bit real: its rounding decides where the last ticks
    // fall (142/15 puts the last one at 141, not 142).
    const double step = Real48(double(w - FThumbHeight) / FSegNo);
    // The 3 keeps the ticks short of the track: height 50 and track 5 give 22 - 3 = 19. A control
    // too low for this gets no ticks.
    const int len = (h - FTrackWidth) / 2 - 3;
    if (len <= 0 || FSegStyle == ssNone)
        return;
    // Each tick is a pair of lines one pixel apart, light then dark, which looks engraved; a
    // disabled control swaps the two.
    const TColor first = Enabled() ? clBtnHighlight : clBtnShadow;
    const TColor second = Enabled() ? clBtnShadow : clBtnHighlight;
    const bool above = FSegStyle == ssUp || FSegStyle == ssBoth;
    const bool below = FSegStyle == ssDown || FSegStyle == ssBoth;
    // Ten intervals need eleven ticks, so the end is included. With width 200 and thumb 20 they
    // stand at 10, 28 and so on to 190, in line with the middle of the thumb.
    for (int i = 0; i <= FSegNo; ++i) {
        const int x = FThumbHeight / 2 + static_cast<int>(Trunc(step * i));
        if (above) {
            canvas.Pen.Color = first;
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, len);
            canvas.Pen.Color = second;
            canvas.MoveTo(x + 1, 1);
            canvas.LineTo(x + 1, len + 1);
        }
        if (below) {
            canvas.Pen.Color = first;
            canvas.MoveTo(x, h - 1);
            canvas.LineTo(x, h - len - 1);
            canvas.Pen.Color = second;
            canvas.MoveTo(x + 1, h);
            canvas.LineTo(x + 1, h - len);
        }
    }
}

void TSliderX::BuildThumb()
{
    // The thumb fills the control across its direction of travel; FThumbHeight is its length along
    // that direction.
    const bool horizontal = FOrientation == slHoriz;
    const int w = horizontal ? FThumbHeight : Width();
    const int h = horizontal ? Height() : FThumbHeight;
    FThumbBitmap = Bitmap(w, h);
    FThumbRect = Rect(0, 0, w, h);
    if (FThumbBitmap.Empty())
        return;
    Canvas canvas(FThumbBitmap);
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(FThumbRect);
    // The tip of the horizontal thumb takes the lowest third: height 50 gives 16, so the sides end
    // at row 34 and meet at row 49.
    const int third = Height() / 3;
    if (horizontal) {
        // A pentagon pointing down, outline only.
        canvas.Pen.Color = clBlack;
        const TPoint dark[] = {{w - 1, 0}, {w - 1, h - third}, {w / 2, h - 1}};
        canvas.Polyline(dark);
        canvas.Pen.Color = clWhite;
        const TPoint light[] = {{w - 2, 0}, {0, 0}, {0, h - third}, {w / 2, h - 1}};
        canvas.Polyline(light);
    } else {
        canvas.Pen.Color = clBtnHighlight;
        canvas.Brush.Color = FThumbColor;
        canvas.Rectangle(0, 0, w - 1, h - 1);
        canvas.Pen.Color = clBtnShadow;
        const TPoint inner[] = {{1, h - 3}, {1, 1}, {w - 2, 1}};
        canvas.Polyline(inner);
        const TPoint outer[] = {{0, h - 1}, {w - 1, h - 1}, {w - 1, -1}};
        canvas.Polyline(outer);
    }
}

void TSliderX::DrawThumb(Canvas& canvas)
{
    // An opaque copy, corners included, so the thumb hides the track and ticks beneath it.
    canvas.CopyMode = cmSrcCopy;
    canvas.CopyRect(FThumbPos, FThumbBitmap, FThumbRect);
}

void TSliderX::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FThumbPos.Contains(x, y)) {
        Dragging = true;
        FDownPoint = {x, y};
        // Moves are measured from this point and value, not from the previous move, so rounding
        // does not add up and the thumb does not jump to the pointer.
        FDownValue = FValue;
        return;
    }
    Control::MouseDown(button, shift, x, y);
}

void TSliderX::MouseMove(TShiftState shift, int x, int y)
{
    if (!Dragging) {
        Control::MouseMove(shift, x, y);
        return;
    }
    const bool horizontal = FOrientation == slHoriz;
    // A thumb as long as the track (or longer) has no room to move in.
    const int64_t travel = horizontal ? int64_t(Width()) - FThumbHeight : int64_t(Height()) - FThumbHeight;
    if (travel <= 0)
        return;
    // Upward movement counts as positive on a vertical slider, matching prepaint.
    const int64_t moved = horizontal ? int64_t(x) - FDownPoint.X : int64_t(FDownPoint.Y) - y;
    const int64_t range = int64_t(FMaximum) - FMinimum;
    // With travel 180 and range 100, 90 pixels add 50 to the value at the press. The sum can leave
    // the 32-bit range before SetValue applies the limits, and a plain cast would wrap it round to
    // the other end.
    SetValue(clampTo32(int64_t(FDownValue) + range * moved / travel));
}

void TSliderX::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The base class goes first so that its handlers still find Dragging set.
    Control::MouseUp(button, shift, x, y);
    if (button == mbLeft)
        Dragging = false;
}
