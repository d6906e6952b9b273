#include "platform/gdi/color.h"

#include <array>

namespace plat {

namespace {

// The classic desktop scheme, by system colour index.
constexpr std::array<TColor, 21> kSystemColors = {
    0xC0C0C0, // scroll bar
    0x808080, // desktop
    0x800000, // active caption
    0xFFFFFF, // inactive caption
    0xFFFFFF, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0x808080, // application workspace
    0x800000, // highlight
    0xFFFFFF, // highlight text
    0xC0C0C0, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
};

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color >= 0)
        return color & 0xFFFFFF;
    const uint32_t index = static_cast<uint32_t>(color) & 0xFFFFFFu;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
}

QRgb ColorToQRgb(TColor color)
{
    const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(color));
    return qRgb(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

TColor QRgbToColor(QRgb rgb)
{
    return static_cast<TColor>(static_cast<uint32_t>(qRed(rgb)) | (static_cast<uint32_t>(qGreen(rgb)) << 8)
                               | (static_cast<uint32_t>(qBlue(rgb)) << 16));
}

QColor ColorToQColor(TColor color)
{
    return QColor::fromRgb(ColorToQRgb(color));
}

} // namespace plat
