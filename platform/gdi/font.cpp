#include "platform/gdi/font.h"

#include <QPalette>
#include <QWidget>

namespace plat {

QFont ArialFont(int pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetFontColor(QWidget* widget, TColor color)
{
    const QColor c = ColorToQColor(color);
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, c);
    widget->setPalette(palette);
}

} // namespace plat
