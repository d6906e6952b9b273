/*
 * Turns Qt's widget events into the paint and mouse calls that derived controls override, and
 * resolves colours that follow a parent. A paint event and renderToImage() share render(), which
 * erases a buffer in the parent's colour and has paint() draw over it. A left press and its
 * release are joined into a click through mClickPending. Colours are looked up from child to
 * parent at each call and never stored, so a change has to be announced downwards through
 * colorChangedHere().
 */
#include "platform/vcl/control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace plat {

namespace {

// The press and release handlers drop other buttons through isOurButton() first, so from them the
// default case only ever means the left button.
TMouseButton toButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// Combines keys and held buttons: Shift with a left press gives ssShift | ssLeft, 1 + 8 = 9. Qt
// leaves the released button out of buttons(), so a left release arrives without ssLeft.
TShiftState toShift(const QMouseEvent* event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ShiftModifier)
        shift |= ssShift;
    if (keys & Qt::AltModifier)
        shift |= ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

bool isOurButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

Control::Control(QWidget* parent) : QWidget(parent)
{
    // Every pixel comes from our buffer: Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button raise OnMouseMove as well.
    setMouseTracking(true);
}

void Control::SetLeft(int left)
{
    move(left, y());
}

void Control::SetTop(int top)
{
    move(x(), top);
}

void Control::SetWidth(int width)
{
    resize(std::max(0, width), height());
}

void Control::SetHeight(int height)
{
    resize(width(), std::max(0, height));
}

void Control::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, std::max(0, width), std::max(0, height));
}

TColor Control::Color() const
{
    if (!mParentColor)
        return mColor;
    return ParentBackground();
}

void Control::SetColor(TColor color)
{
    // Read before the flag is cleared: while the control followed its parent it showed the
    // parent's colour, so even a colour equal to mColor may change what is seen and must be
    // announced.
    const bool followed = mParentColor;
    mParentColor = false;
    if (color == mColor && !followed)
        return;
    mColor = color;
    colorChangedHere();
}

void Control::colorChangedHere()
{
    ColorChanged();
    // Only direct children are visited, and the recursion goes on from there. A child with its own
    // colour ends its branch, as nothing below it takes a colour from above it.
    for (Control* child : findChildren<Control*>(Qt::FindDirectChildrenOnly))
        if (child->ParentColor())
            child->colorChangedHere();
}

void Control::SetParentColor(bool parentColor)
{
    if (parentColor == mParentColor)
        return;
    // mColor stays untouched while the parent's colour is followed, so switching this off brings
    // back the colour last set.
    mParentColor = parentColor;
    colorChangedHere();
}

TColor Control::ParentBackground() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return mColor;
    // Color() comes back here while the parent follows its own parent, so the search climbs until
    // it meets a control with its own colour, a plain widget or the top.
    if (const auto* control = qobject_cast<const Control*>(parent))
        return control->Color();
    return QRgbToColor(parent->palette().color(parent->backgroundRole()).rgb());
}

Bitmap Control::render()
{
    prepaint();
    Bitmap buffer(width(), height());
    if (buffer.Empty())
        return buffer;
    Canvas canvas(buffer);
    canvas.Brush.Color = ParentBackground();
    canvas.FillRect(Rect(0, 0, width(), height()));
    // paint() starts with a white brush, whatever colour erased the buffer.
    canvas.Brush.Color = clWhite;
    paint(canvas);
    return buffer;
}

QImage Control::renderToImage()
{
    return render().Image();
}

void Control::paintEvent(QPaintEvent*)
{
    const Bitmap buffer = render();
    if (buffer.Empty())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, buffer.Image());
}

void Control::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // An override that does not call this version keeps OnMouseDown from being raised. The test is
    // needed because calling an empty std::function throws.
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void Control::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void Control::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void Control::Click()
{
    if (OnClick)
        OnClick(this);
}

void Control::mousePressEvent(QMouseEvent* event)
{
    if (!isOurButton(event->button()))
        return;
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        mClickPending = true;
    MouseDown(toButton(event->button()), toShift(event), at.x(), at.y());
}

void Control::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isOurButton(event->button()))
        return;
    // The second press of a double click raises OnMouseDown with ssDouble but no click of
    // its own: a double click is one OnClick, from its first press.
    const QPoint at = event->position().toPoint();
    mClickPending = false;
    MouseDown(toButton(event->button()), toShift(event) | ssDouble, at.x(), at.y());
}

void Control::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseMove(toShift(event), at.x(), at.y());
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isOurButton(event->button()))
        return;
    const QPoint at = event->position().toPoint();
    // As before: the click of a left press released inside comes before OnMouseUp.
    if (event->button() == Qt::LeftButton && mClickPending) {
        // Cleared before Click() runs, and also when the release lies outside, so one press gives
        // at most one click.
        mClickPending = false;
        if (rect().contains(at))
            Click();
    }
    MouseUp(toButton(event->button()), toShift(event), at.x(), at.y());
}

void Control::changeEvent(QEvent* event)
{
    // Qt would repaint on an Enabled change; our controls decide that themselves.
    if (event->type() == QEvent::EnabledChange) {
        EnabledChanged();
        return;
    }
    // Qt sends ParentChange once the new parent is in place, so Color() already answers with the
    // new parent's colour here.
    if (event->type() == QEvent::ParentChange && mParentColor)
        colorChangedHere();
    QWidget::changeEvent(event);
}

} // namespace plat
