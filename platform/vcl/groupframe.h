#pragma once

#include <QProxyStyle>

// Group boxes as the class library drew them: the frame's top line at half the caption's
// height with the caption on it, 8 pixels in, on the group's own colour, and an etched
// frame (a shadow line with a highlight line below and right of it). Qt's styles put the
// caption above the frame, so a frame drawn there runs through the first row of controls
// that the forms place at the class library's offsets.
namespace plat {

class GroupFrameStyle : public QProxyStyle
{
    Q_OBJECT
public:
    GroupFrameStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

// Puts the group frames over the application's style; the programs' application object
// does at start, test rigs of whole forms do the same.
void UseGroupFrames();

} // namespace plat
