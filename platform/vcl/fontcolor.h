#pragma once

#include "platform/gdi/color.h"

class QWidget;

// The class library's Font.Color on a standard widget: the colour of its text.
namespace plat {

// Whether disabled text keeps the colour, as a label's or a group box's title does, or
// greys out, as a disabled check box's does.
enum class DisabledText { Coloured, Greyed };

void SetFontColor(QWidget* widget, TColor color, DisabledText disabled = DisabledText::Coloured);

} // namespace plat
