#pragma once

#include "platform/gdi/color.h"

#include <QPalette>

class QWidget;

namespace setup {

// A colour of the setup forms' layout on a widget, active and inactive alike; a disabled
// control keeps the style's grey.
void SetWidgetColor(QWidget* widget, QPalette::ColorRole role, plat::TColor color);

} // namespace setup
