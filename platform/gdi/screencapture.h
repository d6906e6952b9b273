#pragma once

#include "platform/core/service.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"

// The picture of the screen under a window that is about to appear, as the display's
// device context gave it: the hint balloon composes itself on it, so that whatever lies
// around the balloon shows the screen as it was. A service, so that tests can give a
// known background.
namespace plat {

class ScreenCapture
{
public:
    virtual ~ScreenCapture() = default;
    // False where the window system hands no picture of the screen to a program (Wayland):
    // a caller then draws its window per-pixel transparent instead.
    virtual bool CanCapture() const = 0;
    // Copies area (screen pixels) into picture, which takes the area's size; false when
    // nothing could be read, leaving picture as it was.
    virtual bool Capture(const TRect& area, Bitmap& picture) = 0;
};

// The screen of the program: the window system's (grabbed from the root window under X11)
// unless a test installed its own (Service).
template <>
ScreenCapture& Service<ScreenCapture>::Real();

} // namespace plat
