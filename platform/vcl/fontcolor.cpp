/*
 * Colours a widget's text by setting the three text roles of its palette in each colour group,
 * leaving its other roles as they were.
 */
#include "platform/vcl/fontcolor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace plat {

void SetFontColor(QWidget* widget, TColor color, DisabledText disabled)
{
    const QColor c = QColor::fromRgb(ColorToQRgb(color));
    // Grey comes from the application's palette, so a Greyed call also undoes a disabled colour
    // set by an earlier Coloured one.
    const QPalette standard = QApplication::palette();
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role,
                             group == QPalette::Disabled && disabled == DisabledText::Greyed
                                 ? standard.color(group, role)
                                 : c);
    widget->setPalette(palette);
}

} // namespace plat
