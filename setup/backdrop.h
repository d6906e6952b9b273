#pragma once

#include "platform/vcl/control.h"

enum TDirection { bdUp, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut };
// Which pure colour the gradient runs to from black; ordinals of this list, not colour
// values (Paint turns them into colours).
enum class TBackClrs { clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite };

// The setup program's backdrop: 256 bands of colour between a pure colour and black, in
// one of eight directions, over the whole of its parent.
class TBackDrop : public plat::Control
{
    Q_OBJECT
public:
    explicit TBackDrop(QWidget* parent = nullptr);

    TDirection Direction() const { return FDirection; }
    // Both setters repaint at once, also for the value the control already has.
    void SetDirection(TDirection Value);
    TBackClrs Color() const { return FColor; }
    void SetColor(TBackClrs Value);

protected:
    void paint(plat::Canvas& canvas) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GradientRows(plat::Canvas& canvas, plat::TColor A, plat::TColor B);
    void GradientColumns(plat::Canvas& canvas, plat::TColor A, plat::TColor B);
    void GradientRowsMirrored(plat::Canvas& canvas, plat::TColor A, plat::TColor B);
    void GradientColumnsMirrored(plat::Canvas& canvas, plat::TColor A, plat::TColor B);
    void gradient(plat::Canvas& canvas, plat::TColor A, plat::TColor B, bool columns);
    void gradientMirrored(plat::Canvas& canvas, plat::TColor A, plat::TColor B, bool columns);
    void fillBand(plat::Canvas& canvas, int band, bool columns);
    void fillParent();

    TDirection FDirection = bdUp;
    TBackClrs FColor = TBackClrs::clBlue;
};
