#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

// The recorder's cassette deck, on silver, the colour the animations leave out:
// "Door", four frames of 129 x 50 one above the other, from 0 (open, the compartment
// empty) to 3 (shut, a cassette seen through the door's window); and "Reels", thirteen
// frames of 23 x 23 side by side, the left reel turning. The left reel of the shut door
// lies exactly where the reel animation stands (18 right of and 11 below the door's
// corner), so the two pictures join seamlessly.
namespace art {

namespace {

constexpr int kDoorWidth = 129;
constexpr int kDoorHeight = 50;
constexpr int kDoorFrames = 4;
constexpr int kReelSize = 23;
constexpr int kReelFrames = 13;
constexpr int kLeftReelX = 18;
constexpr int kReelY = 11;
constexpr int kRightReelX = kDoorWidth - kLeftReelX - kReelSize;


// One reel in a box of 23 x 23 at (left, top): the wound tape, the white hub with its
// three teeth turned by angle; what lies outside the tape is silver.
void drawReel(QPainter& p, int left, int top, double angle)
{
    const double c = kReelSize / 2.0;
    p.save();
    p.translate(left + c, top + c);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 56, 24)); // brown tape
    p.drawEllipse(QPointF(0, 0), 10.5, 10.5);
    p.setBrush(plat::ColorToQColor(plat::clWhite));
    p.drawEllipse(QPointF(0, 0), 6.0, 6.0);
    p.setBrush(plat::ColorToQColor(plat::clBlack));
    p.drawEllipse(QPointF(0, 0), 2.5, 2.5);
    // The teeth, dark against the white, show the turning.
    p.setBrush(plat::ColorToQColor(plat::clGray));
    for (int tooth = 0; tooth < 3; ++tooth) {
        const double a = angle + tooth * 2.0 * std::numbers::pi / 3.0;
        const QPointF tip(std::cos(a) * 5.5, std::sin(a) * 5.5);
        const QPointF side(std::cos(a + std::numbers::pi / 2) * 1.2, std::sin(a + std::numbers::pi / 2) * 1.2);
        QPainterPath path;
        path.moveTo(side * 1.6);
        path.lineTo(tip + side);
        path.lineTo(tip - side);
        path.lineTo(-side * 1.6);
        path.closeSubpath();
        p.drawPath(path);
    }
    p.restore();
}

// The door as a whole, shut, at (0, top) of the picture: a grey flap with a window in
// which the cassette and its two reels show.
void drawDoor(QPainter& p, int top)
{
    p.fillRect(QRect(1, top + 1, kDoorWidth - 2, kDoorHeight - 2), plat::ColorToQColor(plat::clGray));
    p.setPen(plat::ColorToQColor(plat::clWhite));
    p.drawLine(1, top + 1, kDoorWidth - 2, top + 1);
    p.drawLine(1, top + 1, 1, top + kDoorHeight - 2);
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.drawLine(1, top + kDoorHeight - 2, kDoorWidth - 2, top + kDoorHeight - 2);
    p.drawLine(kDoorWidth - 2, top + 1, kDoorWidth - 2, top + kDoorHeight - 2);
    // The cassette behind the window, with a label strip between the reels.
    p.fillRect(QRect(8, top + 6, kDoorWidth - 16, kDoorHeight - 12), plat::ColorToQColor(plat::clBlack));
    p.fillRect(QRect(kLeftReelX, top + kReelY, kRightReelX + kReelSize - kLeftReelX, kReelSize),
               plat::ColorToQColor(plat::clSilver));
    p.fillRect(QRect(kLeftReelX + kReelSize + 4, top + kReelY + 5, kRightReelX - kLeftReelX - kReelSize - 8, 13),
               plat::ColorToQColor(plat::clWhite));
    p.fillRect(QRect(kLeftReelX + kReelSize + 8, top + kReelY + 9, kRightReelX - kLeftReelX - kReelSize - 16, 1),
               plat::ColorToQColor(plat::clRed));
    drawReel(p, kLeftReelX, top + kReelY, 0.0);
    drawReel(p, kRightReelX, top + kReelY, 0.0);
}

// Frame k of the door: the dark compartment, into which the door has risen from below
// by k thirds of its height.
void drawDoorFrame(QPainter& p, int frame)
{
    const int top = frame * kDoorHeight;
    p.fillRect(QRect(0, top, kDoorWidth, kDoorHeight), plat::ColorToQColor(plat::clBlack));
    p.setPen(plat::ColorToQColor(plat::clGray));
    p.drawRect(QRect(0, top, kDoorWidth - 1, kDoorHeight - 1));
    const int risen = kDoorHeight * frame / (kDoorFrames - 1);
    if (risen <= 0) {
        // Folded down: only the flap's edge shows at the bottom.
        p.fillRect(QRect(1, top + kDoorHeight - 4, kDoorWidth - 2, 3), plat::ColorToQColor(plat::clGray));
        return;
    }
    p.save();
    p.setClipRect(QRect(0, top + kDoorHeight - risen, kDoorWidth, risen));
    drawDoor(p, top + kDoorHeight - risen);
    p.restore();
}

} // namespace

plat::Bitmap CassetteDoor()
{
    plat::Bitmap strip(kDoorWidth, kDoorHeight * kDoorFrames);
    strip.Image().fill(plat::ColorToQRgb(plat::clSilver));
    QPainter p(&strip.Image());
    for (int frame = 0; frame < kDoorFrames; ++frame)
        drawDoorFrame(p, frame);
    return strip;
}

plat::Bitmap CassetteReels()
{
    plat::Bitmap strip(kReelSize * kReelFrames, kReelSize);
    strip.Image().fill(plat::ColorToQRgb(plat::clSilver));
    QPainter p(&strip.Image());
    // Thirteen steps of a third of a turn: the hub looks the same after each third.
    for (int frame = 0; frame < kReelFrames; ++frame)
        drawReel(p, frame * kReelSize, 0, frame * (2.0 * std::numbers::pi / 3.0) / kReelFrames);
    return strip;
}

} // namespace art
