#pragma once

#include <QRect>

class QPainter;

namespace plat {

// The class library's bevel frame: width lines along the edges of rect, white at the top
// and left and grey at the bottom and right when raised, the other way round when lowered.
void DrawBevel(QPainter& painter, const QRect& rect, int width, bool raised);

} // namespace plat
