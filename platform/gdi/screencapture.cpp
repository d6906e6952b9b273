#include "platform/gdi/screencapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace plat {

namespace {

class WindowSystemCapture : public ScreenCapture
{
public:
    bool CanCapture() const override
    {
        // A Wayland compositor shows no program the pixels of other programs' windows.
        return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }

    bool Capture(const TRect& area, Bitmap& picture) override
    {
        if (!CanCapture() || area.Width() <= 0 || area.Height() <= 0)
            return false;
        const QPoint origin(area.Left, area.Top);
        QScreen* screen = QGuiApplication::screenAt(origin);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return false;
        // Window 0 is the whole screen; its offsets are relative to the screen's corner.
        const QPoint at = origin - screen->geometry().topLeft();
        const QPixmap grab = screen->grabWindow(0, at.x(), at.y(), area.Width(), area.Height());
        if (grab.isNull())
            return false;
        // Outside the screen the grab is shorter; what it lacks stays white. A scaled
        // screen gives more device pixels than the area has.
        Bitmap result(area.Width(), area.Height());
        Canvas canvas(result);
        const Bitmap grabbed(grab.toImage());
        const qreal ratio = grab.devicePixelRatio() > 0 ? grab.devicePixelRatio() : 1.0;
        canvas.StretchDraw(Rect(0, 0, qRound(grabbed.Width() / ratio), qRound(grabbed.Height() / ratio)), grabbed);
        picture = result;
        return true;
    }
};

} // namespace

template <>
ScreenCapture& Service<ScreenCapture>::Real()
{
    static WindowSystemCapture capture;
    return capture;
}

} // namespace plat
