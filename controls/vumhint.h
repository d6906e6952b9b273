#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/color.h"
#include "platform/vcl/hintwindow.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <cstdint>
#include <functional>

namespace plat {
class ScreenCapture;
}

// Above or below the pointer, reaching to its right or to its left.
enum THintDirection { hdUpRight, hdUpLeft, hdDownRight, hdDownLeft };

// HintControl is the control under the pointer (may be nullptr); a handler may change
// HintDirection for the hint being placed.
using TOnSelectHintDirection = std::function<void(QWidget* HintControl, THintDirection& HintDirection)>;

// Turns every hint of the program into a cartoon balloon: a rounded body with a black
// outline, a tail whose tip points at the pointer, a dotted shadow and the text in
// HintFont. One of them on the main window holds the look for all windows; creating or
// loading it makes TNewHint the application's hint window class. While none exists the
// toolkit's own tooltips show the hints.
class TVumHint : public QObject
{
    Q_OBJECT
public:
    explicit TVumHint(QObject* owner = nullptr);
    ~TVumHint() override;

    THintDirection HintDirection() const { return FHintDirection; }
    void SetHintDirection(THintDirection direction) { FHintDirection = direction; }
    // Fill of the body and the tail.
    plat::TColor HintColor() const { return FHintColor; }
    void SetHintColor(plat::TColor color) { FHintColor = color; }
    // Colour of the shadow's dots.
    plat::TColor HintShadowColor() const { return FHintShadowColor; }
    void SetHintShadowColor(plat::TColor color) { FHintShadowColor = color; }
    const plat::Canvas::FontState& HintFont() const { return FHintFont; }
    // Takes a copy, then makes the hint window anew so that hints are measured in it.
    void SetHintFont(const plat::Canvas::FontState& font);
    // The application's hint pause, in milliseconds.
    int16_t HintPauseTime() const { return FHintPauseTime; }
    void SetHintPauseTime(int16_t ms);

    // The form that holds the component has set its properties.
    void Loaded();

    TOnSelectHintDirection OnSelectHintDirection;

private:
    void install();
    void ApplyHintFont();

    THintDirection FHintDirection = hdUpRight;
    plat::TColor FHintColor = plat::clYellow;
    plat::TColor FHintShadowColor = plat::clPurple;
    plat::Canvas::FontState FHintFont;
    int16_t FHintPauseTime = 600;
};

// The settings that apply: the program's first TVumHint still alive (the main window's),
// or nullptr.
TVumHint* FindVumHint();

// Where a balloon goes: its direction and the top-left corner of its window.
struct THintPlacement
{
    THintDirection Direction = hdUpRight;
    QPoint Corner;
    bool operator==(const THintPlacement&) const = default;
};

// The placement of a balloon for text of size textSize (the rectangle ActivateHint gets)
// with the pointer at pointer on a screen of screenSize, trying start first. Each
// direction that does not fit hands over to the next one; when one would be tried a
// second time, start is used with its corner kept on the screen.
THintPlacement PlaceBalloon(QPoint pointer, QSize textSize, QSize screenSize, THintDirection start);

// The application's hint window while a TVumHint exists: captures the screen under the
// place chosen for the balloon, then paints the balloon over that picture, so that the
// window shows the screen as it was around the balloon. Where no capture is to be had,
// the window is per-pixel transparent around the balloon instead.
class TNewHint : public plat::THintWindow
{
    Q_OBJECT
public:
    // The screen's picture comes from the program's screen capture (plat::Service).
    explicit TNewHint(QWidget* parent = nullptr);

    void ActivateHint(const plat::TRect& rect, const QString& hint) override;
    THintDirection PlacedDirection() const { return FPlacedDirection; }

protected:
    void paint(plat::Canvas& canvas) override;
    void paintEvent(QPaintEvent* event) override;

private:
    THintPlacement PlaceHint(const plat::TRect& rect);
    // The balloon drawn over face, a picture of the window's size.
    plat::Bitmap drawBalloon(plat::Bitmap face) const;
    QImage transparentBalloon() const;

    QPointer<TVumHint> FSettings;
    THintDirection FPlacedDirection = hdUpRight;
    plat::Bitmap BackBitmap; // the screen under the window, from the last activation
    plat::ScreenCapture& mCapture;
    bool mTransparent; // the capture has no picture to give
};
