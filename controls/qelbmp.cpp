/*
 * Draws a picture whose key-coloured pixels let the background through, with an edge built from
 * tinted copies of its own outline. The property setters store their value and ask for a redraw;
 * paint then composes the image afresh in MakeBevelImage, stretches it if asked and lays it on the
 * canvas without the key colour.
 */
#include "controls/qelbmp.h"

#include "platform/gdi/canvas.h"

using namespace plat;

namespace {

// The bevel image is this much wider and higher than the picture.
constexpr int kBevelMargin = 4;

} // namespace

TQelBmp::TQelBmp(QWidget* parent) : Control(parent)
{
    resize(30, 30);
    SetColor(clWindow);
}

void TQelBmp::changed()
{
    // Key-coloured pixels show what lies beneath, so the parent is redrawn along with this
    // control.
    if (QWidget* parent = parentWidget())
        parent->update();
    Invalidate();
}

void TQelBmp::SetStretch(bool stretch)
{
    if (stretch == FStretch)
        return;
    FStretch = stretch;
    changed();
}

void TQelBmp::SetBitMap(const Bitmap& value)
{
    FBitMap = value;
    // An empty picture has no top-left pixel to take the key from: it gets none.
    SetTransparentColor(FBitMap.Empty() ? -1 : FBitMap.Pixel(0, 0));
    // With Color equal to the key, the background that MakeBevelImage paints into its work copy
    // drops out when that copy is drawn.
    if (!FBitMap.Empty())
        SetColor(FTransparentColor);
    // Room for the bevel follows the bevel set at this moment; SetBevel itself leaves the size
    // alone.
    const int margin = FBevel == bvNone ? 0 : kBevelMargin;
    resize(FBitMap.Width() + margin, FBitMap.Height() + margin);
    changed();
}

void TQelBmp::LoadBitMap(const Bitmap& value)
{
    FBitMap = value;
    Invalidate();
}

void TQelBmp::SetBevel(TPanelBevel bevel)
{
    if (bevel == FBevel)
        return;
    FBevel = bevel;
    changed();
}

void TQelBmp::SetShadowColor(TColor color)
{
    if (color == FShadowColor)
        return;
    FShadowColor = color;
    changed();
}

void TQelBmp::SetLightColor(TColor color)
{
    if (color == FLightColor)
        return;
    FLightColor = color;
    changed();
}

void TQelBmp::SetDarkColor(TColor color)
{
    if (color == FDarkColor)
        return;
    FDarkColor = color;
    changed();
}

void TQelBmp::SetTransparentColor(TColor color)
{
    if (color == FTransparentColor)
        return;
    FTransparentColor = color;
    changed();
}

Bitmap TQelBmp::MakeBevelImage() const
{
    const int w = FBitMap.Width();
    const int h = FBitMap.Height();
    const TColor key = FTransparentColor;
    const auto x16 = [](int v) { return static_cast<int16_t>(v); };

    Bitmap image(w + kBevelMargin, h + kBevelMargin);
    Canvas canvas(image);
    canvas.Brush.Color = key;
    canvas.FillRect(Rect(0, 0, image.Width(), image.Height()));
    if (FBevel == bvNone) {
        DrawTransparentBitmap(canvas, FBitMap, 0, 0, key);
        return image;
    }

    // The picture with its key area in the control's colour.
    Bitmap work(w, h);
    Canvas workCanvas(work);
    workCanvas.Brush.Color = Color();
    workCanvas.BrushCopy(Rect(0, 0, w, h), FBitMap, Rect(0, 0, w, h), key);
    // Work's own background colour (the control's) counts as background of its figure.
    Bitmap shadow, dark, light;
    MakeSilhouette(work, shadow, FShadowColor, key, Color());
    MakeSilhouette(work, dark, FDarkColor, key, Color());
    MakeSilhouette(work, light, FLightColor, key, Color());
    if (FBevel == bvRaised) {
        // Later copies cover earlier ones. Offsets 4 and 3 throw a shadow to the lower right,
        // while 2 and 0 leave a dark and a light edge around the picture at 1. The largest offset
        // equals kBevelMargin, so the shadow just fits.
        DrawTransparentBitmap(canvas, shadow, x16(4), x16(4), key);
        DrawTransparentBitmap(canvas, shadow, x16(3), x16(3), key);
        DrawTransparentBitmap(canvas, dark, x16(2), x16(2), key);
        DrawTransparentBitmap(canvas, light, x16(0), x16(0), key);
    } else {
        // Lowered swaps the edges, dark at the upper left and light at the lower right, and has no
        // shadow.
        DrawTransparentBitmap(canvas, dark, x16(0), x16(0), key);
        DrawTransparentBitmap(canvas, light, x16(2), x16(2), key);
    }
    DrawTransparentBitmap(canvas, work, x16(1), x16(1), key);
    return image;
}

void TQelBmp::paint(Canvas& canvas)
{
    if (FBitMap.Height() <= 0)
        return;
    // Bevel and Stretch have no effect on a picture without a key.
    if (FTransparentColor < 0) {
        canvas.Draw(0, 0, FBitMap);
        return;
    }
    const Bitmap image = MakeBevelImage();
    if (FStretch) {
        // The image is complete before scaling, so the bevel is stretched along with the picture.
        Bitmap stretched(Width(), Height());
        Canvas stretchedCanvas(stretched);
        stretchedCanvas.StretchDraw(Rect(0, 0, Width(), Height()), image);
        DrawTransparentBitmap(canvas, stretched, 0, 0, FTransparentColor);
    } else {
        DrawTransparentBitmap(canvas, image, 0, 0, FTransparentColor);
    }
}
