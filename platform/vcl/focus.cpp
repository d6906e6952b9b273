#include "platform/vcl/focus.h"

#include <QWidget>

namespace plat {

void DisableHandingFocusTo(QWidget* control, QWidget* heir)
{
    if (control->window()->focusWidget() == control) {
        if (heir->isEnabled() && heir->focusPolicy() != Qt::NoFocus)
            heir->setFocus(Qt::OtherFocusReason);
        else
            control->clearFocus();
    }
    control->setEnabled(false);
}

} // namespace plat
