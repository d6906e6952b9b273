#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

// A private X display for the tests that drive a real program window as a user would
// (offscreen windows take no input from outside): Xvfb on a display number of its own
// choosing, with openbox as its window manager, both stopped by their process ids.
//
//   XServer x;
//   QVERIFY2(x.start(), qPrintable(x.errorString()));
//   program.setProcessEnvironment(x.environment());   // DISPLAY and the xcb platform
//   QVERIFY(x.sendKeysWhenShown("^Radio Setup$", {"Return"}));
class XServer
{
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Starts both and waits until the window manager has taken the screen; false with
    // errorString() when either does not come up within a few seconds.
    bool start();
    void stop();

    QString display() const { return mDisplay; } // ":N"
    QString errorString() const { return mError; }

    // The system environment with DISPLAY pointed here and Qt on the xcb platform.
    QProcessEnvironment environment() const;

    // Runs xdotool with arguments on this display; true when it succeeded within ms, with
    // its output (trimmed) in output.
    bool xdotool(const QStringList& arguments, QString* output = nullptr, int ms = 5000) const;
    // The same for any X client program (xprop, xwininfo); output is what it printed, also
    // when it failed.
    bool runTool(const QString& program, const QStringList& arguments, QString* output = nullptr,
                 int ms = 5000) const;
    // Waits until a visible window whose name matches pattern (a regular expression, as
    // xdotool takes it) exists, and returns its id; empty after ms.
    QString waitForWindow(const QString& pattern, int ms = 10000) const;
    // Gives the window the focus, as a click on it would, and sends the keys to it
    // ("Return", "alt+n").
    bool sendKeys(const QString& window, const QStringList& keys) const;
    // Both: waits for the window named by pattern and sends it the keys.
    bool sendKeysWhenShown(const QString& pattern, const QStringList& keys, int ms = 10000) const;
    // The whole screen now, through ImageMagick's import; null when that fails.
    QImage screenshot() const;

private:
    QProcess mXvfb;
    QProcess mOpenbox;
    QString mDisplay;
    QString mError;
};
