#include "art/pixelfont.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/color.h"

#include <QPainter>
#include <QPainterPath>

// "MAIN": how the radio adapter is connected, 309 x 298, in the sixteen colours of the
// classic display: the back of the computer with its serial port and the sound card's
// jacks, the adapter plugged into the port, and its audio cable to LINE IN. Aqua is the
// transparent colour.
namespace art {

namespace {

constexpr int kWidth = 309;
constexpr int kHeight = 298;

void drawComputer(QPainter& p)
{
    // The case's back panel with its vents.
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clSilver));
    p.drawRect(8, 10, 142, 278);
    p.setPen(plat::ColorToQColor(plat::clGray));
    for (int y = 22; y <= 52; y += 6)
        p.drawLine(22, y, 136, y);
    p.setPen(plat::ColorToQColor(plat::clWhite));
    p.drawLine(9, 11, 149, 11);
    p.drawLine(9, 11, 9, 287);

    // The serial port: a D-shaped socket with nine pins.
    const QPoint socket[] = {{42, 92}, {112, 92}, {106, 114}, {48, 114}};
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clGray));
    p.drawPolygon(socket, 4);
    p.setBrush(plat::ColorToQColor(plat::clBlack));
    for (int i = 0; i < 5; ++i)
        p.drawRect(52 + i * 11, 98, 2, 2);
    for (int i = 0; i < 4; ++i)
        p.drawRect(57 + i * 11, 106, 2, 2);

    // The sound card's bracket with three jacks; LINE IN is the blue one.
    p.setBrush(plat::ColorToQColor(plat::clGray));
    p.drawRect(30, 178, 96, 96);
    const struct
    {
        int y;
        plat::TColor ring;
    } jacks[] = {{196, plat::clLime}, {224, plat::clBlue}, {252, plat::clFuchsia}};
    for (const auto& jack : jacks) {
        p.setBrush(plat::ColorToQColor(jack.ring));
        p.drawEllipse(QPoint(52, jack.y), 8, 8);
        p.setBrush(plat::ColorToQColor(plat::clBlack));
        p.drawEllipse(QPoint(52, jack.y), 3, 3);
    }
}

void drawAdapter(QPainter& p)
{
    // Its plug on the serial port and the cable up to the box.
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clGray));
    p.drawRect(116, 90, 24, 26);
    p.setPen(QPen(plat::ColorToQColor(plat::clBlack), 5));
    QPainterPath cable(QPointF(140, 103));
    cable.cubicTo(170, 103, 170, 86, 196, 86);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);

    // The box with its aerial wire.
    p.setPen(QPen(plat::ColorToQColor(plat::clBlack), 1));
    p.setBrush(plat::ColorToQColor(plat::clNavy));
    p.drawRect(194, 58, 104, 62);
    p.setBrush(plat::ColorToQColor(plat::clMaroon));
    p.drawRect(204, 100, 84, 10);
    p.setPen(QPen(plat::ColorToQColor(plat::clGray), 2));
    p.drawLine(286, 58, 300, 14);

    // The audio cable from the box down to LINE IN, with its red plugs.
    p.setPen(QPen(plat::ColorToQColor(plat::clBlack), 4));
    p.setBrush(Qt::NoBrush);
    QPainterPath audio(QPointF(246, 120));
    audio.cubicTo(246, 220, 150, 224, 68, 224);
    p.drawPath(audio);
    p.setPen(plat::ColorToQColor(plat::clBlack));
    p.setBrush(plat::ColorToQColor(plat::clRed));
    p.drawRect(60, 219, 14, 10);
    p.drawRect(241, 118, 10, 12);
}

} // namespace

plat::Bitmap HardwarePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(plat::ColorToQRgb(plat::clAqua));
    {
        QPainter p(&image);
        drawComputer(p);
        drawAdapter(p);
    }
    plat::Bitmap picture(image);
    DrawPixelText(picture, 50, 80, QStringLiteral("RS-232C"), plat::clBlack);
    DrawPixelText(picture, 68, 238, QStringLiteral("LINE IN"), plat::clBlack);
    DrawPixelText(picture, 204, 66, QStringLiteral("FM RADIO"), plat::clWhite);
    return picture;
}

} // namespace art
