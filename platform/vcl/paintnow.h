#pragma once

class QWidget;

namespace plat {

// Lets a window that has just been shown reach the screen before a wait that processes
// no message (the start-up picture's half second): the window system's expose and paint
// events are handled, and nothing else (no input, no timer, no socket), until the window
// is exposed and painted or maxMs have passed. Under X11 a window is mapped without its
// contents; until its expose is handled, the screen shows nothing where it stands.
void PaintNow(QWidget* window, int maxMs);

} // namespace plat
