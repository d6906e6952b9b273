#pragma once

#include "art/pictures.h"
#include "platform/gdi/color.h"

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QTest>
#include <QWidget>

// Counts the events of one type that reach a widget: by default its paints, the
// synchronous ones of "repaint at once" as well as those that an invalidation brings at
// the next turn of the event loop.
class EventCounter : public QObject
{
public:
    explicit EventCounter(QWidget* widget, QEvent::Type type = QEvent::Paint) : mType(type)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == mType)
            ++count;
        return false;
    }

private:
    QEvent::Type mType;
};
using PaintCounter = EventCounter;

// A shown top-level window in a known background colour that hosts the control under test.
class Host : public QWidget
{
public:
    explicit Host(plat::TColor background = plat::clSilver)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(plat::ColorToQRgb(background)));
        setPalette(palette);
        setAutoFillBackground(true);
        resize(300, 200);
    }
    // Shows the window and lets the first paints pass.
    bool showAndSettle()
    {
        show();
        if (!QTest::qWaitForWindowExposed(this))
            return false;
        QCoreApplication::processEvents();
        return true;
    }
};

inline plat::TColor pixel(const QImage& image, int x, int y)
{
    return plat::QRgbToColor(image.pixel(x, y));
}
