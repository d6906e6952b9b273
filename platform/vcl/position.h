#pragma once

class QWidget;

namespace plat {

// The class library's poScreenCenter: puts the window, frame included, in the middle of
// the available area of its screen. Called when the window is shown.
void CentreOnScreen(QWidget* window);

} // namespace plat
