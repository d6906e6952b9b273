#include "platform/vcl/cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace plat {

namespace {
TCursor gCursor = crDefault;
}

void SetScreenCursor(TCursor cursor)
{
    if (cursor == gCursor)
        return;
    gCursor = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (cursor == crHourGlass)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TCursor ScreenCursor()
{
    return gCursor;
}

} // namespace plat
