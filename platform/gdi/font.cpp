/*
 * Builds an Arial font whose size is in pixels rather than points.
 */
#include "platform/gdi/font.h"

namespace plat {

QFont ArialFont(int pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace plat
