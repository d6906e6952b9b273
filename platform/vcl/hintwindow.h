#pragma once

#include "platform/gdi/canvas.h"
#include "platform/vcl/control.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>

// The class library's hint machinery. While no hint window class is set, the toolkit's own
// tooltips show the hints (the tooltip text that SetHint writes). Once a program sets a
// class, the application owns one window of it while hints are on: when the pointer has
// rested on a control for the hint pause, the control's hint (its first part, up to a
// "|"), measured in the window's canvas font, goes to ActivateHint; the window is hidden
// when the pointer moves to another control or leaves the program's windows, on a click,
// a key or the wheel, and after the hide pause.
namespace plat {

class THintWindow : public Control
{
    Q_OBJECT
public:
    // A frameless window above the others that never takes the focus or the mouse.
    explicit THintWindow(QWidget* parent = nullptr);

    // The hint text now shown.
    const QString& Caption() const { return mCaption; }
    void SetCaption(const QString& caption) { mCaption = caption; }
    // The font hints are measured in.
    Canvas::FontState CanvasFont;

    // The rectangle for hint: the text measured in the canvas font, broken to maxWidth,
    // plus 6 in width and 2 in height.
    TRect CalcHintRect(int maxWidth, const QString& hint) const;
    // Places and shows the window for hint; rect has the size that CalcHintRect gave, its
    // position means nothing.
    virtual void ActivateHint(const TRect& rect, const QString& hint) = 0;

private:
    QString mCaption;
};

// Makes the application's hint window; the application owns what it returns.
using HintWindowClass = std::function<THintWindow*()>;

// An empty class gives the hints back to the toolkit's tooltips. Takes effect when hints
// are next switched on (SetShowHint).
void SetHintWindowClass(HintWindowClass make);
bool ShowHint();
// Switching hints on makes the window of the class, switching them off frees it.
void SetShowHint(bool show);
// The application's hint window, or nullptr.
THintWindow* HintWindow();

// How long the pointer must rest before a hint shows (600 ms at first).
void SetHintPause(uint32_t ms);

// Where the pointer is, in screen pixels.
QPoint GetCursorPos();
// The control under a screen point, disabled ones included, hint windows left out; nullptr
// when the point lies on none of the program's windows.
QWidget* FindDragTarget(const QPoint& screenPos);

} // namespace plat
