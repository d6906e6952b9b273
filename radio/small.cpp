#include "radio/small.h"

#include "controls/animate.h"
#include "controls/lrgauge.h"
#include "platform/gdi/font.h"
#include "platform/gdi/registry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace radio {

int16_t SmallX;
int16_t SmallY;
int16_t TopMostFlag;

void InitSmall()
{
    SmallX = SmallY = TopMostFlag = 0;
}

namespace {

QLabel* area(QWidget* parent, const QRect& rect, const char* color)
{
    auto* label = new QLabel(parent);
    label->setGeometry(rect);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(color)));
    return label;
}

} // namespace

TSmallForm::TSmallForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SmallForm"));
    setFixedSize(150, 35);
    setStyleSheet(QStringLiteral("TSmallForm { border: 1px solid black; }"));
    area(this, QRect(2, 1, 69, 32), "yellow");
    area(this, QRect(71, 2, 75, 31), "black");

    FreqLED = new QLabel(this);
    FreqLED->setObjectName(QStringLiteral("FreqLED"));
    // Wider than the 31 pixels of its place: the label grows to its text, and "108.00" in
    // bold reaches almost to the black area.
    FreqLED->setGeometry(34, 3, 37, 14);
    FreqLED->setFont(plat::ArialFont(11, true));
    StereoLabel = new QLabel(this);
    StereoLabel->setObjectName(QStringLiteral("StereoLabel"));
    StereoLabel->setGeometry(79, 2, 57, 12);
    StereoLabel->setFont(plat::ArialFont(9));
    QPalette red = StereoLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    StereoLabel->setPalette(red);

    LRGauge1 = new TLRGauge(this);
    LRGauge1->setObjectName(QStringLiteral("LRGauge1"));
    LRGauge1->SetSmall(true);
    LRGauge1->move(80, 16);
    LRGauge2 = new TLRGauge(this);
    LRGauge2->setObjectName(QStringLiteral("LRGauge2"));
    LRGauge2->SetSmall(true);
    LRGauge2->move(80, 23);

    Light = new TAnimated(this);
    Light->setObjectName(QStringLiteral("Light"));
    Light->SetBounds(129, 19, 8, 9);
    Light->SetFrameCount(2);
    Light->SetInterval(300);
    if (plat::HasBitmap(QStringLiteral("sLight")))
        Light->SetBitMap(plat::LoadBitmap(QStringLiteral("sLight")));
    Light->SetFrame(1);

    RestoreBtn = new QToolButton(this);
    RestoreBtn->setObjectName(QStringLiteral("RestoreBtn"));
    RestoreBtn->setGeometry(138, 3, 10, 10);
    RestoreBtn->setArrowType(Qt::UpArrow);
    RestoreBtn->setFocusPolicy(Qt::NoFocus);
    connect(RestoreBtn, &QToolButton::clicked, this, [this] { RestoreBtnClick(); });
}

void TSmallForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSmallForm::FormShow()
{
    LRGauge1->SetMax(128);
    LRGauge2->SetMax(128);
    // A position saved off the screen (another resolution since) is pulled back.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->geometry().size();
        if (SmallX < 0)
            SmallX = 0;
        else if (SmallX > size.width() - width())
            SmallX = int16_t(size.width() - width() - 55);
        if (SmallY < 0 || SmallY > size.height() - height())
            SmallY = 0;
    }
    move(SmallX, SmallY);
}

void TSmallForm::RestoreBtnClick()
{
    accept();
}

void TSmallForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    accept();
}

void TSmallForm::done(int result)
{
    // Every end of a showing records where the window stood.
    SmallX = int16_t(x());
    SmallY = int16_t(y());
    QDialog::done(result);
}

} // namespace radio
