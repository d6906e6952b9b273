/*
 * Builds two cursor pictures pixel by pixel on a transparent square, the hand from a character map
 * and the four-way arrow by calculation. Each picture is paired with its hot spot, and cursorOf
 * turns such a pair into a QCursor.
 */
#include "art/cursors.h"

#include <QPixmap>

#include <array>

namespace art {

namespace {

constexpr QRgb kTransparent = 0x00000000;
constexpr QRgb kOutline = 0xFF000000;
constexpr QRgb kFill = 0xFFFFFFFF;

// A hand pointing up, its index finger's tip at (5, 0). B outline, W fill.
constexpr std::array<const char*, 19> kHand = {
    ".....BB.........",
    "....BWWB........",
    "....BWWB........",
    "....BWWB........",
    "....BWWB........",
    "....BWWBBB......",
    "....BWWBWWBBB...",
    "....BWWBWWBWWBB.",
    ".BB.BWWBWWBWWBWB",
    "BWWBBWWWWWWWWBWB",
    "BWWWBWWWWWWWWWWB",
    ".BWWBWWWWWWWWWWB",
    "..BWWWWWWWWWWWWB",
    "..BWWWWWWWWWWWB.",
    "...BWWWWWWWWWWB.",
    "...BWWWWWWWWWB..",
    "....BWWWWWWWWB..",
    "....BWWWWWWWWB..",
    "....BBBBBBBBBB..",
};

// The cursor size of the platform; the picture sits in its top-left corner.
constexpr int kCursorSize = 32;

QImage blankCursor()
{
    QImage image(kCursorSize, kCursorSize, QImage::Format_ARGB32);
    // A new QImage holds uninitialized pixels, and both drawings set only some of them.
    image.fill(kTransparent);
    return image;
}

// The four-way arrow: white shafts and heads, then a black outline around every white
// pixel. The middle is at (8, 8).
QImage moveImage()
{
    constexpr int kMiddle = 8;
    // The tips lie at 1 and 15, so the outline spans 0 to 16 and stays inside the image.
    constexpr int kReach = 7; // from the middle to an arrow's tip
    QImage image = blankCursor();
    auto white = [&](int along, int across, bool horizontal) {
        const int x = horizontal ? kMiddle + along : kMiddle + across;
        const int y = horizontal ? kMiddle + across : kMiddle + along;
        image.setPixel(x, y, kFill);
    };
    for (bool horizontal : {true, false}) {
        for (int along = -kReach; along <= kReach; ++along)
            white(along, 0, horizontal);
        // Each head widens away from its tip: at head = 2 the left one fills x = 3, y = 6 to 10.
        for (int head = 1; head <= 2; ++head) {
            for (int across = -head; across <= head; ++across) {
                white(-kReach + head, across, horizontal);
                white(kReach - head, across, horizontal);
            }
        }
    }
    // The first setPixel below detaches image from this copy, which keeps the white shape alone.
    const QImage filled = image;
    for (int y = 0; y < kCursorSize; ++y) {
        for (int x = 0; x < kCursorSize; ++x) {
            if (filled.pixel(x, y) != kTransparent)
                continue;
            bool touches = false;
            // Diagonal neighbours count too, which closes the outline at corners; valid() guards
            // the image's edges.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    touches |= filled.valid(x + dx, y + dy) && filled.pixel(x + dx, y + dy) == kFill;
            if (touches)
                image.setPixel(x, y, kOutline);
        }
    }
    return image;
}

QImage handImage()
{
    QImage image = blankCursor();
    for (int y = 0; y < int(kHand.size()); ++y)
        for (int x = 0; kHand[y][x] != '\0'; ++x)
            if (kHand[y][x] != '.')
                image.setPixel(x, y, kHand[y][x] == 'B' ? kOutline : kFill);
    return image;
}

QCursor cursorOf(const CursorPicture& picture)
{
    // QPixmap needs a running QGuiApplication; the QImage pictures do not.
    return QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x(), picture.hotSpot.y());
}

} // namespace

CursorPicture HandCursorPicture()
{
    return {handImage(), QPoint(5, 0)};
}

CursorPicture MoveCursorPicture()
{
    // Must match kMiddle in moveImage.
    return {moveImage(), QPoint(8, 8)};
}

QCursor HandCursor()
{
    return cursorOf(HandCursorPicture());
}

} // namespace art
