#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/vcl/control.h"

#include <cstdint>

// A round volume knob: Position between Min and Max turns an LED dot over a 320-degree
// sweep, 250 degrees (lower left) at Min to -70 (lower right) at Max, leaving a gap at
// the bottom. The user turns it by dragging with the left button.
class TRotary : public plat::Control
{
    Q_OBJECT
public:
    explicit TRotary(QWidget* parent = nullptr);

    // Red, yellow or lime; any other colour selects red. Always repaints.
    plat::TColor LedColor() const;
    void SetLedColor(plat::TColor color);
    // Negative limits are refused; changing a limit moves nothing.
    int32_t Min() const { return FMin; }
    void SetMin(int32_t value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t value);
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t value);
    // Pointer angle in degrees, counter-clockwise from the right, -70..250.
    int16_t Degree() const { return FDegree; }
    void SetDegree(int16_t value);
    plat::TColor BackColor() const { return FBackColor; }
    void SetBackColor(plat::TColor color);
    plat::TColor FaceColor() const { return FFaceColor; }
    void SetFaceColor(plat::TColor color);
    // Ring width; a negative one or one above Width div 4 becomes Width div 4.
    int16_t Thickness() const { return FThickness; }
    void SetThickness(int16_t value);

    // Fired on every change of Position, before the repaint.
    plat::TNotifyEvent OnPositionChange;

protected:
    void paint(plat::Canvas& canvas) override;
    void prepaint() override;
    void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void MouseMove(plat::TShiftState shift, int x, int y) override;
    void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
    void EnabledChanged() override;

private:
    // The pointer angle of (x, y), or false on the centre itself.
    bool angleAt(int x, int y, int& angle) const;

    plat::Bitmap FLedStrip;
    int16_t FLedIndex = 0;
    int16_t FLedX = 0;
    int16_t FLedY = 0;
    bool FDragging = false;
    int32_t FMin = 0;
    int32_t FMax = 65535;
    int32_t FPosition = 0;
    int16_t FDegree = 250;
    plat::TColor FBackColor = plat::clGray;
    plat::TColor FFaceColor = plat::clGreen;
    int16_t FThickness = 4;
};
