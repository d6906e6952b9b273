/*
 * Recolours one role in a copy of the widget's palette and sets it back, leaving the other roles
 * alone.
 */
#include "setup/formcolors.h"

#include <QWidget>

namespace setup {

void SetWidgetColor(QWidget* widget, QPalette::ColorRole role, plat::TColor color)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, plat::ColorToQColor(color));
    widget->setPalette(palette);
}

} // namespace setup
