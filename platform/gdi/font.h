#pragma once

#include "platform/gdi/color.h"

#include <QFont>

class QWidget;

namespace plat {

// The forms are laid out in pixels with Arial (Liberation Sans has its metrics), so every
// font of theirs is an Arial of a pixel size.
QFont ArialFont(int pixels, bool bold = false, bool italic = false);

// A control's Font.Color: the text colour of its palette in every state, so that a
// disabled or inactive control keeps it too.
void SetFontColor(QWidget* widget, TColor color);

} // namespace plat
