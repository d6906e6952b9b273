/*
 * Turns shapes into pixel masks. Each factory finds the shape's bounding rectangle, then has fill
 * run an inside test at the centre of every pixel in it and store one flag per pixel, row by row.
 * PtInRegion reads the flags back with the same index formula, so the two must change together.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <climits>

namespace plat {

// A reversed rectangle counts as size zero here instead of wrapping to a huge unsigned size.
Region::Region(const TRect& bounds)
    : mBounds(bounds), mInside(size_t(std::max(0, bounds.Width())) * size_t(std::max(0, bounds.Height())))
{
}

template <typename Inside>
void Region::fill(Inside inside)
{
    const int w = mBounds.Width();
    for (int y = mBounds.Top; y < mBounds.Bottom; ++y)
        for (int x = mBounds.Left; x < mBounds.Right; ++x)
            mInside[size_t(y - mBounds.Top) * size_t(w) + size_t(x - mBounds.Left)] = inside(x + 0.5, y + 0.5);
}

Region Region::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    if (right <= left || bottom <= top)
        return Region();
    Region region(Rect(left, top, right, bottom));
    // Clamped before halving, so that opposite corners can at most meet: a cornerWidth of 30 on a
    // rectangle 10 wide gives rx 5.
    const double rx = std::clamp(cornerWidth, 0, right - left) / 2.0;
    const double ry = std::clamp(cornerHeight, 0, bottom - top) / 2.0;
    // Distance past the straight part of the edge, 0 between the corners.
    auto beyond = [](double p, double low, double high) { return p < low ? p - low : (p > high ? p - high : 0.0); };
    region.fill([&](double px, double py) {
        if (rx <= 0 || ry <= 0)
            return true;
        // With a 10 × 10 rectangle at (0, 0) and rx = ry = 5, pixel (0, 0) has dx = dy = (0.5 - 5)
        // / 5 = -0.9; the sum 1.62 exceeds 1, so it is cut.
        const double dx = beyond(px, left + rx, right - rx) / rx;
        const double dy = beyond(py, top + ry, bottom - ry) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
    return region;
}

Region Region::Polygon(std::span<const TPoint> points)
{
    if (points.size() < 3)
        return Region();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const TPoint& p : points) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    Region region(Rect(left, top, right, bottom));
    region.fill([&](double px, double py) {
        // Winding number of the polygon around the point: an edge crossing the point's
        // row to its right counts +1 upwards and -1 downwards.
        int winding = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % points.size()];
            // Both ends on one side of the row mean no crossing. Horizontal edges go here too, so
            // the division below never has a zero divisor.
            if ((a.Y <= py) == (b.Y <= py))
                continue;
            const double crossX = a.X + (py - a.Y) * (b.X - a.X) / double(b.Y - a.Y);
            if (crossX > px)
                winding += b.Y < a.Y ? 1 : -1;
        }
        return winding != 0;
    });
    return region;
}

bool Region::PtInRegion(int x, int y) const
{
    if (!mBounds.Contains(x, y))
        return false;
    return mInside[size_t(y - mBounds.Top) * size_t(mBounds.Width()) + size_t(x - mBounds.Left)];
}

} // namespace plat
