#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// Delivers one mouse event straight to widget, as the window system would with the
// mouse captured: buttons is the state after the event.
inline void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, button, at, button);
}

inline void moveTo(QWidget* widget, QPoint at, Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseMove, Qt::NoButton, at, held);
}

inline void release(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonRelease, button, at, Qt::NoButton);
}
