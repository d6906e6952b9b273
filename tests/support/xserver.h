#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

#include <memory>

// A private X server for a test: Xvfb on a display it picks itself (so that tests running
// side by side never meet), 1024 x 768, with openbox as its window manager. Programs run
// on it see real mapping and exposing, which the offscreen platform skips.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False when Xvfb or openbox is missing or would not start; why() says which.
    bool isRunning() const { return !mDisplay.isEmpty(); }
    QString why() const { return mWhy; }
    // ":N", for DISPLAY.
    QString display() const { return mDisplay; }
    // The whole screen now, through ImageMagick's import; null when that fails.
    QImage screenshot() const;

private:
    QProcess mServer;
    QProcess mWindowManager;
    QString mDisplay;
    QString mWhy;
};
