#include "platform/gdi/canvas.h"

#include "platform/gdi/region.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

QPolygon toPolygon(std::span<const TPoint> points)
{
    QPolygon polygon;
    for (const TPoint& p : points)
        polygon << QPoint(p.X, p.Y);
    return polygon;
}

void preparePainter(QPainter& painter)
{
    // Smoothing would blend edge pixels into colours that are neither the pen's nor the brush's.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
}

// A one-pixel outline in the pen and, unless the brush is clear, an inside in the brush.
void prepareShape(QPainter& painter, const Canvas::PenState& pen, const Canvas::BrushState& brush)
{
    preparePainter(painter);
    // Width 0 makes a cosmetic pen, which stays one pixel wide under any painter transform.
    painter.setPen(QPen(QColor(ColorToQRgb(pen.Color)), 0));
    if (brush.Style == bsClear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QColor(ColorToQRgb(brush.Color)));
}

} // namespace

Canvas::Canvas(Bitmap& bitmap) : mBitmap(bitmap) {}

int Canvas::Width() const
{
    return mBitmap.Width();
}

int Canvas::Height() const
{
    return mBitmap.Height();
}

TColor Canvas::Pixel(int x, int y) const
{
    return mBitmap.Pixel(x, y);
}

void Canvas::SetPixel(int x, int y, TColor color)
{
    mBitmap.SetPixel(x, y, color);
}

void Canvas::FillRect(const TRect& rect)
{
    if (Brush.Style == bsClear)
        return;
    // The raw writes below have no bounds check, so the area must be cut to the image first. An
    // empty bitmap gives an empty area and ends here as well.
    const QRect area = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(mBitmap.Image().rect());
    if (area.isEmpty())
        return;
    QImage& image = mBitmap.Image();
    const QRgb rgb = ColorToQRgb(Brush.Color);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] = rgb;
    }
}

void Canvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    // right and bottom are exclusive. For (0, 0, 4, 3) the outline takes columns 0 to 3 and rows 0
    // to 2, and this fills columns 1 and 2 of row 1.
    FillRect(Rect(left + 1, top + 1, right - 1, bottom - 1));
    // LineTo leaves out its end pixel, so each corner is set as the start of the next side and the
    // path must return to the first point to close. The pen position ends at (left, top).
    const TPoint outline[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
    for (size_t i = 0; i + 1 < std::size(outline); ++i) {
        MoveTo(outline[i].X, outline[i].Y);
        LineTo(outline[i + 1].X, outline[i + 1].Y);
    }
    // A one-pixel rectangle has no line long enough to set its only pixel.
    if (right - left == 1 && bottom - top == 1)
        SetPixel(left, top, Pen.Color);
}

void Canvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1 || mBitmap.Empty())
        return;
    // Emptiness is tested before this because a painter cannot begin on a null image.
    QPainter painter(&mBitmap.Image());
    prepareShape(painter, Pen, Brush);
    // A Qt outline of width w covers w + 1 columns.
    painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Canvas::Polygon(std::span<const TPoint> points)
{
    if (points.empty() || mBitmap.Empty())
        return;
    QPainter painter(&mBitmap.Image());
    prepareShape(painter, Pen, Brush);
    painter.drawPolygon(toPolygon(points));
}

void Canvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    const Region shape = Region::RoundRect(left, top, right, bottom, cornerWidth, cornerHeight);
    const TRect& area = shape.Bounds();
    // The outline is the shape's pixels with a neighbour outside it across a side, which
    // gives one closed line of one pixel around curved corners too.
    auto onEdge = [&](int x, int y) {
        return !shape.PtInRegion(x - 1, y) || !shape.PtInRegion(x + 1, y) || !shape.PtInRegion(x, y - 1)
               || !shape.PtInRegion(x, y + 1);
    };
    // Runs over the whole shape, not just the visible part, and relies on SetPixel to ignore what
    // lies outside. The edge test asks the shape alone, so a shape cut by the bitmap's border gets
    // no outline along the cut.
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (!shape.PtInRegion(x, y))
                continue;
            if (onEdge(x, y))
                SetPixel(x, y, Pen.Color);
            else if (Brush.Style != bsClear)
                SetPixel(x, y, Brush.Color);
        }
    }
}

void Canvas::FillRegion(const Region& region)
{
    const TRect& area = region.Bounds();
    // Cut to the bitmap, so a region far larger than it costs no extra region tests.
    for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, Height()); ++y)
        for (int x = std::max(area.Left, 0); x < std::min(area.Right, Width()); ++x)
            if (region.PtInRegion(x, y))
                SetPixel(x, y, Brush.Color);
}

void Canvas::MoveTo(int x, int y)
{
    mPenPos = {x, y};
}

void Canvas::LineTo(int x, int y)
{
    // Bresenham from the pen position up to, but not including, (x, y).
    int cx = mPenPos.X;
    int cy = mPenPos.Y;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    // dx is positive and dy negative, so a step in x lowers the error and a step in y raises it.
    // From (0, 0) to (3, 1) it starts at 3 - 1 = 2, and the pixels set are (0, 0), (1, 0) and (2,
    // 1).
    int error = dx + dy;
    while (cx != x || cy != y) {
        SetPixel(cx, cy, Pen.Color);
        // Taken once, so that both tests judge the same value; when both hold, the step is
        // diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
    }
    // The end point becomes the start of the next line, which then sets that pixel. Joined lines
    // thus set the shared point once.
    mPenPos = {x, y};
}

void Canvas::Polyline(std::span<const TPoint> points)
{
    if (points.empty())
        return;
    MoveTo(points[0].X, points[0].Y);
    // The last point stays unset, as LineTo stops short of it; a single point only moves the pen.
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
}

namespace {

// Calls put(destX, destY, sourcePixel) for every destination pixel of dest that lies on
// both images, the source sampled with nearest neighbours.
template <typename Put>
void mapRect(const Bitmap& target, const TRect& dest, const Bitmap& source, const TRect& src, Put put)
{
    // Empty or reversed rectangles draw nothing, so there is no mirroring, and the divisions below
    // never meet a zero size.
    if (dest.Width() <= 0 || dest.Height() <= 0 || src.Width() <= 0 || src.Height() <= 0 || source.Empty())
        return;
    const QImage& image = source.Image();
    for (int dy = 0; dy < dest.Height(); ++dy) {
        const int ty = dest.Top + dy;
        if (ty < 0 || ty >= target.Height())
            continue;
        // Scales the row down to a whole source row: 2 rows stretched over 4 give 0, 0, 1, 1. The
        // product is formed in 64 bits so that large rectangles do not overflow it.
        const int sy = src.Top + static_cast<int>(int64_t(dy) * src.Height() / dest.Height());
        // A source row outside the picture leaves its destination row as it was; columns are
        // treated likewise.
        if (sy < 0 || sy >= source.Height())
            continue;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
        for (int dx = 0; dx < dest.Width(); ++dx) {
            const int tx = dest.Left + dx;
            if (tx < 0 || tx >= target.Width())
                continue;
            const int sx = src.Left + static_cast<int>(int64_t(dx) * src.Width() / dest.Width());
            if (sx < 0 || sx >= source.Width())
                continue;
            // The top byte carries no colour in RGB32. Setting it to FF keeps comparisons and
            // results independent of what the source held there.
            put(tx, ty, line[sx] | 0xFF000000u);
        }
    }
}

} // namespace

void Canvas::CopyRect(const TRect& dest, const Bitmap& source, const TRect& src)
{
    // Reading from a copy keeps a copy of the canvas's own bitmap onto itself correct.
    const Bitmap from = source;
    // If the copy above shares its pixels with this image, the first scanLine call detaches the
    // image and leaves the old pixels to the copy.
    QImage& image = mBitmap.Image();
    // With cmSrcPaint the colour bits are combined, so black source pixels leave the canvas
    // unchanged and white ones turn it white. Any other mode copies.
    const bool isOr = CopyMode == cmSrcPaint;
    mapRect(mBitmap, dest, from, src, [&](int x, int y, QRgb pixel) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        line[x] = isOr ? (line[x] | pixel) : pixel;
    });
}

void Canvas::Draw(int x, int y, const Bitmap& source)
{
    CopyRect(Rect(x, y, x + source.Width(), y + source.Height()), source,
             Rect(0, 0, source.Width(), source.Height()));
}

void Canvas::StretchDraw(const TRect& dest, const Bitmap& source)
{
    CopyRect(dest, source, Rect(0, 0, source.Width(), source.Height()));
}

void Canvas::BrushCopy(const TRect& dest, const Bitmap& source, const TRect& src, TColor colour)
{
    const Bitmap from = source;
    QImage& image = mBitmap.Image();
    const QRgb replaced = ColorToQRgb(colour);
    const QRgb brush = ColorToQRgb(Brush.Color);
    mapRect(mBitmap, dest, from, src, [&](int x, int y, QRgb pixel) {
        // An exact comparison is enough because nearest-neighbour sampling creates no blended
        // colours, even when stretched.
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = pixel == replaced ? brush : pixel;
    });
}

namespace {

// The lines of text broken to maxWidth: at line breaks, and at the blank before a word that
// would cross maxWidth. A word wider than that stands on a line of its own.
QStringList wrappedLines(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    QString paragraphs = text;
    // "\r\n" must be replaced first; otherwise each such pair would become two line breaks.
    paragraphs.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString& paragraph : paragraphs.split(QLatin1Char('\n'))) {
        QString line;
        bool first = true;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            // Runs of blanks survive: "a  b" splits into "a", "" and "b", and joining restores
            // both blanks.
            const QString longer = first ? word : line + QLatin1Char(' ') + word;
            // With 10 pixels a character and a maxWidth of 50, "ab cd" measures exactly 50 and
            // stays together, while adding " ef" makes 80 and starts a new line. The test for an
            // empty line prevents an empty output line before a wide word that follows a leading
            // blank.
            if (!first && !line.isEmpty() && metrics.horizontalAdvance(longer) > maxWidth) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
            first = false;
        }
        // Added even when empty, so blank lines, including one after a final line break, keep
        // their height.
        lines << line;
    }
    return lines;
}

// Only the font can switch off smoothing for certain: every pixel is the font colour or
// untouched, also where a window is drawn see-through around its text. Wrapped text is
// measured in the same face that draws it.
QFont crispFace(const QFont& font)
{
    QFont face = font;
    // Added to the strategy flags already set, on a copy, so the canvas's own font is unchanged.
    face.setStyleStrategy(QFont::StyleStrategy(face.styleStrategy() | QFont::NoAntialias));
    return face;
}

int widestLine(const QStringList& lines, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

void Canvas::DrawText(const TRect& rect, const QString& text)
{
    if (mBitmap.Empty() || text.isEmpty() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const QFont face = crispFace(Font.Face);
    const QFontMetrics metrics(face);
    const QStringList lines = wrappedLines(text, metrics, rect.Width());
    QPainter painter(&mBitmap.Image());
    preparePainter(painter);
    painter.setFont(face);
    const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
    // Wrapping limits neither an overlong word nor the number of lines, so the clip is what keeps
    // text and background inside rect.
    painter.setClipRect(area);
    // The background covers only the block of lines, as wide as the widest one, and not the whole
    // of rect.
    if (Brush.Style != bsClear)
        painter.fillRect(QRect(rect.Left, rect.Top, widestLine(lines, metrics), int(lines.size()) * metrics.height()),
                         QColor(ColorToQRgb(Brush.Color)));
    painter.setPen(QColor(ColorToQRgb(Font.Color)));
    // Each line as plain text: no mnemonic, no markup.
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPoint(rect.Left, rect.Top + int(i) * metrics.height() + metrics.ascent()), lines[i]);
}

TRect Canvas::CalcTextRect(int maxWidth, const QString& text) const
{
    if (text.isEmpty())
        return Rect(0, 0, 0, 0);
    const QFontMetrics metrics(crispFace(Font.Face));
    const QStringList lines = wrappedLines(text, metrics, maxWidth);
    // maxWidth decides only where lines break: a single wider word makes the result wider than it.
    // Three lines of a font 13 pixels high give a height of 39.
    return Rect(0, 0, widestLine(lines, metrics), int(lines.size()) * metrics.height());
}

} // namespace plat
