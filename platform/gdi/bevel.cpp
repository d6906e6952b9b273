/*
 * Draws each frame line as four one-pixel strips, then shrinks the rectangle by one on every side
 * for the next, stopping early when nothing is left of it.
 */
#include "platform/gdi/bevel.h"

#include "platform/gdi/color.h"

#include <QPainter>

namespace plat {

void DrawBevel(QPainter& painter, const QRect& rect, int width, bool raised)
{
    const QColor light = ColorToQColor(clBtnHighlight);
    const QColor shadow = ColorToQColor(clBtnShadow);
    const QColor& topLeft = raised ? light : shadow;
    const QColor& bottomRight = raised ? shadow : light;
    QRect r = rect;
    for (int line = 0; line < width && r.width() > 0 && r.height() > 0; ++line) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        // Drawn after the top and left strips, so the bottom-left and top-right corner pixels take
        // this colour.
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace plat
