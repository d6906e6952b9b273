/*
 * Paints a portable radio from back to front: sky, shadow, aerial and handle, then the case, and
 * the dial, speaker and knobs on its front. Each helper sets its own pens and brushes, so none
 * depends on what the one before left in the painter. The lettering comes last, because
 * DrawPixelText works on the finished plat::Bitmap and not through the QPainter.
 */
#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>

// "RADIO": the setup's welcome picture, 213 x 256: a portable radio with its handle, its
// aerial drawn out, the dial, the speaker and two knobs, on a pale sky. No colour is left
// out.
namespace art {

namespace {

constexpr int kWidth = 213;
constexpr int kHeight = 256;
constexpr int kSkyBands = 32;

const QColor kSkyTop(0xB8, 0xE8, 0xF0);
const QColor kSkyBottom(0xFF, 0xFF, 0xFF);
const QColor kCase(0x00, 0x00, 0x80);
const QColor kCaseEdge(0x00, 0x00, 0x40);
const QColor kFront(0xC0, 0xC0, 0xC0);
const QColor kDial(0xFF, 0xFF, 0xC0);
const QColor kInk(0x00, 0x00, 0x80);
const QColor kSpeaker(0x40, 0x40, 0x40);
const QColor kShadow(0x90, 0xA8, 0xB0);

void drawDial(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kDial);
    p.drawRect(40, 84, 132, 40);
    p.setPen(kInk);
    p.drawLine(46, 112, 166, 112);
    // 20 steps of 6 pixels run from 46 to 166, the ends of the base line; every fifth tick, at 46,
    // 76, 106, 136 and 166, is longer.
    for (int i = 0; i <= 20; ++i) {
        const int x = 46 + i * 6;
        p.drawLine(x, 112, x, i % 5 == 0 ? 104 : 108);
    }
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(121, 88, 121, 120);
}

void drawSpeaker(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kSpeaker);
    p.drawEllipse(QPoint(80, 176), 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The holes lie on an 8-pixel grid, cut to a circle of radius 38 so that they stay clear of
    // the rim at 44: (32, 16) gives 1280 and is drawn, (32, 24) gives 1600, above 1444, and is
    // not.
    for (int y = -40; y <= 40; y += 8)
        for (int x = -40; x <= 40; x += 8)
            if (x * x + y * y <= 38 * 38)
                p.drawEllipse(QPoint(80 + x, 176 + y), 2, 2);
}

void drawKnob(QPainter& p, QPoint centre)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(centre, 14, 14);
    p.setBrush(QColor(0x60, 0x60, 0x60));
    p.drawEllipse(centre, 10, 10);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(centre, centre + QPoint(0, -9));
}

} // namespace

plat::Bitmap SetupRadioPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter p(&image);
        // The sky in bands and no smoothing: the picture keeps to 256 colours.
        for (int band = 0; band < kSkyBands; ++band) {
            // The next band's top is this band's bottom, so the bands leave no gap and cover the
            // image, which is not filled beforehand.
            const int top = band * kHeight / kSkyBands;
            const int bottom = (band + 1) * kHeight / kSkyBands;
            // Dividing by kSkyBands - 1 lets the last band reach the end colour exactly: red goes
            // from 184 in band 0 to 255 in band 31.
            const auto mix = [band](int from, int to) { return from + (to - from) * band / (kSkyBands - 1); };
            p.fillRect(0, top, kWidth, bottom - top,
                       QColor(mix(kSkyTop.red(), kSkyBottom.red()), mix(kSkyTop.green(), kSkyBottom.green()),
                              mix(kSkyTop.blue(), kSkyBottom.blue())));
        }

        // Shadow, aerial and handle behind the case.
        p.setPen(Qt::NoPen);
        p.setBrush(kShadow);
        p.drawEllipse(QRect(24, 232, 170, 18));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
        p.drawLine(172, 66, 200, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(200, 9), 4, 4);
        p.setPen(QPen(Qt::black, 8));
        // Without a brush the sky shows through the handle's loop.
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRect(56, 26, 100, 60), 18, 18);

        // The case with its silver front.
        p.setPen(QPen(kCaseEdge, 2));
        // The case must follow the aerial and the handle: it starts at row 58 and hides the
        // aerial's foot at (172, 66) and the handle's lower part, down to row 86.
        p.setBrush(kCase);
        p.drawRoundedRect(QRect(18, 58, 177, 180), 14, 14);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(kFront);
        p.drawRoundedRect(QRect(30, 72, 153, 154), 8, 8);

        drawDial(p);
        drawSpeaker(p);
        drawKnob(p, QPoint(154, 156));
        drawKnob(p, QPoint(154, 198));
    }
    plat::Bitmap radio(image);
    DrawPixelText(radio, 48, 90, QStringLiteral("88"), plat::clNavy);
    DrawPixelText(radio, 100, 90, QStringLiteral("98"), plat::clNavy);
    DrawPixelText(radio, 148, 90, QStringLiteral("108"), plat::clNavy);
    // Starts between the two knobs, which end at row 170 and begin again at row 184.
    DrawPixelText(radio, 139, 176, QStringLiteral("FM"), plat::clRed);
    return radio;
}

} // namespace art
