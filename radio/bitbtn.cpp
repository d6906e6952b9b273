#include "radio/bitbtn.h"

#include <QMouseEvent>

bool TBitBtn::event(QEvent* event)
{
    // A disabled widget gets no mouse handlers called; the release still matters.
    if (event->type() == QEvent::MouseButtonRelease && !isEnabled() && OnMouseUp)
        OnMouseUp();
    return QPushButton::event(event);
}

void TBitBtn::mousePressEvent(QMouseEvent* event)
{
    // The button shows pressed before the handler starts its (message-processing) loop.
    QPushButton::mousePressEvent(event);
    // Any button counts, so the release of a right press must come back here too.
    event->accept();
    if (OnMouseDown)
        OnMouseDown();
}

void TBitBtn::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp();
}
