/*
 * Measures the caption in an assumed title font and, when the window is too narrow, widens it and
 * shifts its child widgets by half the gain.
 */
#include "platform/vcl/captionfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace plat {

namespace {

constexpr qreal kTitlePoints = 10;
constexpr int kFrameButtonsWidth = 100;

} // namespace

void WidenForCaption(QWidget* window)
{
    QFont title = QApplication::font();
    title.setBold(true);
    if (title.pointSizeF() < kTitlePoints)
        title.setPointSizeF(kTitlePoints);
    const int needed = QFontMetrics(title).horizontalAdvance(window->windowTitle()) + kFrameButtonsWidth;
    const int extra = needed - window->width();
    if (extra <= 0)
        return;
    // A 260 pixel caption in a 300 pixel window needs 360, so extra is 60 and direct children move
    // 30 right, taking their own children along.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->move(child->x() + extra / 2, child->y());
    }
    window->setFixedWidth(needed);
}

} // namespace plat
