#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

// The base of our painted controls in place of the class library's control classes.
// A control paints into an off-screen bitmap that is shown in one copy; "repaint at once"
// is Repaint() (a synchronous paint when shown), "invalidate" is Invalidate() (a paint
// at the next turn of the event loop). Mouse input arrives through the overridable
// MouseDown/MouseMove/MouseUp, whose default handling raises the On events.
namespace plat {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent = std::function<void(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;

class Control : public QWidget
{
    Q_OBJECT
public:
    explicit Control(QWidget* parent = nullptr);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    // The control's own flag, also while its window is not shown.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    // The control's colour; with ParentColor it follows the parent's colour (a Control
    // parent's Color, otherwise the parent's window palette). Setting Color clears
    // ParentColor.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return mParentColor; }
    void SetParentColor(bool parentColor);

    // The colour the parent erases its background with, under this control.
    TColor ParentBackground() const;

    // Request a paint through the event loop / paint now when shown.
    void Invalidate() { update(); }
    void Repaint() { repaint(); }

    // What one paint would show, made without a window: the background erased in the
    // parent's colour, then paint(). Runs the same adjustments as a real paint.
    QImage renderToImage();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Draws the whole control on canvas (the control's size).
    virtual void paint(Canvas& canvas) = 0;
    // Adjustments a control makes to itself whenever it is painted (its own size, a
    // limit), done before the buffer is sized.
    virtual void prepaint() {}

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    // Enabled has changed; by default nothing is repainted.
    virtual void EnabledChanged() {}
    // Color has changed (also through the parent); by default invalidates.
    virtual void ColorChanged() { Invalidate(); }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Bitmap render();
    // Tells this control and every control that follows its colour.
    void colorChangedHere();

    TColor mColor = clBtnFace;
    bool mParentColor = true;
    // A left press inside, waiting for its release to become a click.
    bool mClickPending = false;
};

} // namespace plat
