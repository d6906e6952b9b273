#pragma once

#include "platform/gdi/canvas.h"

#include <span>
#include <vector>

// A region of the old graphics layer: a set of pixels for point tests and fills. A pixel
// belongs to a shape when its centre lies inside it, so that a region and the figure drawn
// with the same coordinates (Canvas::RoundRect) cover the same pixels.
namespace plat {

class Region
{
public:
    // The empty region.
    Region() = default;
    // Columns left..right-1 and rows top..bottom-1 with each corner cut by a quarter of an
    // ellipse of cornerWidth × cornerHeight (each at most the rectangle's size).
    static Region RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    // The inside of a closed polygon by the winding (non-zero) rule.
    static Region Polygon(std::span<const TPoint> points);

    bool PtInRegion(int x, int y) const;
    // The smallest rectangle holding every pixel that may belong.
    const TRect& Bounds() const { return mBounds; }

private:
    Region(const TRect& bounds);
    template <typename Inside>
    void fill(Inside inside);

    TRect mBounds;
    std::vector<bool> mInside; // row by row over mBounds
};

} // namespace plat
