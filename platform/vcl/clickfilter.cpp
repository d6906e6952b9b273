/*
 * Gives a widget a click handler through an event filter that is the widget's child and so is
 * destroyed with it. The filter remembers a left press and calls the handler when the matching
 * release falls inside the widget. Setting a handler replaces the previous one, and an empty
 * function just removes it.
 */
#include "platform/vcl/clickfilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace plat {
namespace {

class ClickFilter : public QObject
{
public:
    ClickFilter(QWidget* widget, std::function<void(QObject*)> onClick)
        : QObject(widget), mWidget(widget), mOnClick(std::move(onClick))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mWidget || !mWidget->isEnabled())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                mPressed = true;
            break;
        // Qt sends press, release, double-click, release; clearing the flag here keeps the second
        // release from calling the handler again.
        case QEvent::MouseButtonDblClick:
            mPressed = false;
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !mPressed)
                break;
            // Cleared before the handler runs, since no member may be touched once the handler has
            // replaced this filter.
            mPressed = false;
            if (mWidget->rect().contains(mouse->position().toPoint())) {
                // Through a copy: the handler may replace this filter's handler.
                const auto onClick = mOnClick;
                onClick(mWidget);
            }
            break;
        }
        default:
            break;
        }
        // False lets the event go on to the widget, so its own mouse handling still takes place.
        return false;
    }

private:
    QWidget* mWidget;
    std::function<void(QObject*)> mOnClick;
    bool mPressed = false;
};

} // namespace

void SetOnClick(QWidget* widget, std::function<void(QObject* Sender)> onClick)
{
    for (QObject* child : widget->children())
        if (dynamic_cast<ClickFilter*>(child))
            delete child;
    if (onClick)
        new ClickFilter(widget, std::move(onClick));
}

} // namespace plat
