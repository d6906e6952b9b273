/*
 * Centres a window by its outer frame, because QWidget::move places the frame's corner, not the
 * client area's.
 */
#include "platform/vcl/position.h"

#include <QScreen>
#include <QWidget>

namespace plat {

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace plat
