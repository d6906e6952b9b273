#pragma once

#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QFont>
#include <QString>

#include <span>

// The drawing surface of a bitmap with the extents of the old graphics layer: a rectangle
// (l, t, r, b) covers columns l..r-1 and rows t..b-1, a line leaves out its end point.
// Lines are our own so that every pixel is predictable; pens are one pixel wide.
namespace plat {

struct TPoint
{
    int X = 0;
    int Y = 0;
};

struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }

class Region;

enum TBrushStyle { bsSolid, bsClear };
// Copy modes of CopyRect and Draw: plain copy, or the destination ORed with the source.
enum TCopyMode { cmSrcCopy, cmSrcPaint };

class Canvas
{
public:
    // Draws on bitmap, which must outlive the canvas.
    explicit Canvas(Bitmap& bitmap);

    struct PenState
    {
        TColor Color = clBlack;
    } Pen;
    struct BrushState
    {
        TColor Color = clWhite;
        TBrushStyle Style = bsSolid;
    } Brush;
    struct FontState
    {
        QFont Face;
        TColor Color = clBlack;
    } Font;
    TCopyMode CopyMode = cmSrcCopy;

    int Width() const;
    int Height() const;
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // Fills with the brush, no outline.
    void FillRect(const TRect& rect);
    // Outline in the pen, inside in the brush (unless the brush is clear).
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(std::span<const TPoint> points);
    // A rectangle with corners cut by quarters of a cornerWidth × cornerHeight ellipse: the
    // pixels of Region::RoundRect, those on its edge in the pen.
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    // Every pixel of region in the brush colour (also with a clear brush).
    void FillRegion(const Region& region);

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Joined lines; only the very last point is left out.
    void Polyline(std::span<const TPoint> points);

    // Copies src of source to dest in the copy mode, stretched with nearest neighbours
    // when the sizes differ.
    void CopyRect(const TRect& dest, const Bitmap& source, const TRect& src);
    // The whole of source at (x, y) in its own size, in the copy mode.
    void Draw(int x, int y, const Bitmap& source);
    void StretchDraw(const TRect& dest, const Bitmap& source);
    // Copies src of source to dest, every pixel of colour replaced by the brush colour.
    void BrushCopy(const TRect& dest, const Bitmap& source, const TRect& src, TColor colour);

    // Text in the font inside rect, clipped to it, broken into lines at blanks so that it
    // fits rect's width (a word wider than that runs over) and at line breaks, the lines
    // one font height apart; "&" is drawn as it stands. A solid brush fills behind them.
    void DrawText(const TRect& rect, const QString& text);
    // The rectangle, from (0, 0), that DrawText fills with text broken to maxWidth.
    TRect CalcTextRect(int maxWidth, const QString& text) const;

private:
    Bitmap& mBitmap;
    TPoint mPenPos;
};

} // namespace plat
