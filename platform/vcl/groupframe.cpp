/*
 * Lays out and draws group boxes with an etched frame whose top line runs behind the caption.
 * drawComplexControl() takes its rectangles from subControlRect(), so what is drawn matches what
 * layouts are told. Other controls and group boxes with a check box go to the base style.
 */
#include "platform/vcl/groupframe.h"

#include "platform/gdi/color.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>

namespace plat {

namespace {

constexpr int kCaptionLeft = 8;

int captionHeight(const QStyleOption* option)
{
    return option->fontMetrics.height();
}

} // namespace

// No base style is named, so QProxyStyle picks the default one itself.
GroupFrameStyle::GroupFrameStyle() : QProxyStyle() {}

QRect GroupFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                      const QWidget* widget) const
{
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    // drawComplexControl() makes the same test. The two must agree, or the base style would draw a
    // box with rectangles meant for this frame.
    if (control != CC_GroupBox || !group || (group->subControls & SC_GroupBoxCheckBox))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const int height = captionHeight(option);
    // With a font 16 pixels high, the frame of a box 100 high starts at 8 and is 92 high, so its
    // top line passes through the middle of the caption.
    const QRect frame = option->rect.adjusted(0, height / 2, 0, 0);
    switch (part) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        return frame.adjusted(2, 2, -2, -2);
    case SC_GroupBoxLabel:
        // The empty rectangle makes drawComplexControl() skip the caption, which leaves the top
        // line unbroken.
        if (group->text.isEmpty())
            return {};
        // Measured as drawn: "&&" shows as one "&", a single "&" not at all.
        return QRect(option->rect.left() + kCaptionLeft, option->rect.top(),
                     option->fontMetrics.boundingRect(QRect(), Qt::TextShowMnemonic, group->text).width(), height);
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void GroupFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !group || (group->subControls & SC_GroupBoxCheckBox)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    // Rectangles cover their last pixel here: each line is one pixel inside the frame.
    const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect() cover one pixel more than the rectangle's width. In a frame
    // 100 wide the highlight spans columns 1 to 99 and the shadow 0 to 98. The shadow is drawn
    // second, so it stays whole where the two cross.
    painter->setPen(ColorToQColor(clBtnHighlight));
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->setPen(ColorToQColor(clBtnShadow));
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
    if (!label.isEmpty()) {
        // The caption hides the line behind it.
        painter->fillRect(label, option->palette.brush(QPalette::Window));
        proxy()->drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option->palette,
                              option->state & State_Enabled, group->text, QPalette::WindowText);
    }
    painter->restore();
}

void UseGroupFrames()
{
    // A second call finds the style in place and changes nothing. QApplication takes ownership of
    // the new style.
    if (!qobject_cast<GroupFrameStyle*>(QApplication::style()))
        QApplication::setStyle(new GroupFrameStyle);
}

} // namespace plat
