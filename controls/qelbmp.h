#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/transparent.h"
#include "platform/vcl/control.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A picture with a transparent colour, optionally inside a raised or lowered bevel made
// of silhouettes of its figure, optionally stretched to the control's size. The parent's
// background colour is erased under it; its key-coloured pixels show that colour.
// (DrawTransparentBitmap and MakeSilhouette, which it draws with, are in platform/gdi.)
class TQelBmp : public plat::Control
{
    Q_OBJECT
public:
    explicit TQelBmp(QWidget* parent = nullptr);

    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    const plat::Bitmap& BitMap() const { return FBitMap; }
    // Takes a copy, its top-left pixel as the transparent colour and Color, and the
    // picture's size (4 pixels more with a bevel).
    void SetBitMap(const plat::Bitmap& value);
    // Loads the picture as a form does: TransparentColor, Color and the size stay.
    void LoadBitMap(const plat::Bitmap& value);
    TPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TPanelBevel bevel);
    plat::TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(plat::TColor color);
    plat::TColor LightColor() const { return FLightColor; }
    void SetLightColor(plat::TColor color);
    plat::TColor DarkColor() const { return FDarkColor; }
    void SetDarkColor(plat::TColor color);
    // Negative: no transparency, the picture is drawn opaque.
    plat::TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(plat::TColor color);

protected:
    void paint(plat::Canvas& canvas) override;

private:
    plat::Bitmap MakeBevelImage() const;
    void changed();

    bool FStretch = false;
    plat::Bitmap FBitMap;
    plat::TColor FShadowColor = plat::clGray;
    plat::TColor FLightColor = plat::clWhite;
    plat::TColor FDarkColor = plat::clBlack;
    plat::TColor FTransparentColor = -1;
    TPanelBevel FBevel = bvRaised;
};
