#include "radio/splashu.h"

#include "platform/gdi/bevel.h"
#include "platform/gdi/color.h"
#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/position.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace radio {

namespace {

constexpr int kWidth = 307;
constexpr int kHeight = 91;
constexpr int kBevelWidth = 2;
constexpr int kTextMargin = 6;

// Panel1: a single border line around a lowered inner bevel on lime.
class BannerPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), plat::ColorToQColor(plat::clLime));
        painter.setPen(Qt::black);
        // A one-pixel pen draws one pixel beyond the rectangle's size, so 306 x 90 puts the right
        // and bottom lines on the panel's last column and row.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        plat::DrawBevel(painter, rect().adjusted(1, 1, -1, -1), kBevelWidth, false);
    }
};

} // namespace

// An ordinary window, not one that stays on top: the boxes that its action raises (no
// adapter, no recording device) must come above it.
TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(kWidth, kHeight);
    Panel1 = new BannerPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Label1 = new QLabel(QStringLiteral("Sleeping"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(plat::ArialFont(19, true));
    plat::SetFontColor(Label1, plat::clRed);
    Label1->move(4, 30);
    Label1->adjustSize();
    plat::CentreOnScreen(this);
}

void TSplashForm::SetText(const QString& text)
{
    Label1->setText(text);
    Label1->adjustSize();
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The height comes from adjustSize; the width becomes 307 - 2 * 2 - 6 = 297, since in a label
    // as narrow as its text centring would show nothing.
    Label1->resize(Panel1->width() - 2 * kBevelWidth - kTextMargin, Label1->height());
}

} // namespace radio
