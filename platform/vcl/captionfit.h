#pragma once

class QWidget;

namespace plat {

// A window manager cuts a caption wider than its title bar in the middle ("Store
// Prese…tion Name"). A fixed-size window whose caption needs more room than its title bar
// gives is made wider, with its controls moved along to stay centred. The title font is
// taken as a common window manager's: the desktop's font in bold, 10 points at least;
// the frame's icon and buttons beside the caption as 100 pixels.
void WidenForCaption(QWidget* window);

} // namespace plat
