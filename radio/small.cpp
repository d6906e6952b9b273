#include "radio/small.h"

#include "controls/animate.h"
#include "controls/lrgauge.h"
#include "controls/qelbmp.h"
#include "platform/core/format.h"
#include "platform/core/timer.h"
#include "platform/dos/drives.h"
#include "platform/gdi/bevel.h"
#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "platform/gdi/registry.h"
#include "radio/clock.h"
#include "radio/formtexts.h"
#include "radio/radiou.h"
#include "radio/receiverdisplay.h"
#include "radio/settingsfile.h"
#include "ui_radiou.h"
#include "ui_small.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>

#include <array>
#include <utility>

namespace radio {

namespace {

// Outside 152 x 37: the client area of 150 x 35 inside a border of one pixel. The .ui
// holds window coordinates, every control one pixel further in than on the client area;
// the FM mark lies on the yellow area, whose colour shows through it.
constexpr int kBorder = 1;
constexpr QSize kClientSize(150, 35);
constexpr int kWindowWidth = 152;
constexpr int kWindowHeight = 37;
// A window saved too far right comes back this much further left than the flush place.
constexpr int kRightEdgeRetreat = 55;
constexpr uint32_t kColorStepMs = 5000;
// The frequency's colours while the receiver is on, by step.
constexpr std::array<plat::TColor, 4> kColorCycle{plat::clBlack, plat::clPurple, plat::clRed, plat::clBlue};

void fillBackground(QWidget* widget, plat::TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, plat::ColorToQColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A speed button's glyph leaves out the colour of its bottom-left pixel.
QIcon glyphIcon(const QString& name)
{
    const plat::Bitmap glyph = plat::LoadBitmap(name);
    if (glyph.Empty())
        return QIcon();
    QPixmap pixmap = QPixmap::fromImage(glyph.Image());
    const QRgb key = plat::ColorToQRgb(glyph.Pixel(0, glyph.Height() - 1));
    pixmap.setMask(QBitmap::fromImage(glyph.Image().createMaskFromColor(key, Qt::MaskInColor)));
    return QIcon(pixmap);
}

} // namespace

TSmallForm::TSmallForm(TRadiouState& radiou, Wiring wiring)
    // Owned by the application, not by the main window, which it stands in for.
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , ui(std::make_unique<Ui::TSmallForm>())
    , Radiou(radiou)
    , mWiring(std::move(wiring))
{
    ui->setupUi(this);
    setFixedSize(kWindowWidth, kWindowHeight);
    setUpControls();
    followDisplay(mWiring.display);
    FormCreate();
}

TSmallForm::~TSmallForm() = default;

void TSmallForm::setUpControls()
{
    QelBmp1 = ui->QelBmp1;
    SmallLogo = ui->SmallLogo;
    FreqLED = ui->FreqLED;
    StereoLabel = ui->StereoLabel;
    Light = ui->Light;
    LRGauge1 = ui->LRGauge1;
    LRGauge2 = ui->LRGauge2;
    RestoreBtn = ui->RestoreBtn;
    PowerBtn = ui->PowerBtn;
    AmpTudeBtn = ui->AmpTudeBtn;
    StayOnTop1 = ui->StayOnTop1;

    setFont(plat::ArialFont(13));
    fillBackground(ui->Label4, plat::clYellow);
    fillBackground(ui->Label1, plat::clBlack);
    QelBmp1->SetBevel(bvNone);
    QelBmp1->SetBitMap(plat::LoadBitmap(QStringLiteral("sFM")));
    QelBmp1->SetTransparentColor(plat::clYellow);
    // Wider than the 31 pixels of its place: the label grows to its text, and "108.00" in
    // bold reaches almost to the black area.
    FreqLED->setFont(plat::ArialFont(11, true));
    plat::SetFontColor(FreqLED, plat::clBlue);
    StereoLabel->setFont(plat::ArialFont(9));
    plat::SetFontColor(StereoLabel, plat::clRed);
    for (QLabel* channel : {ui->Label3, ui->Label2}) {
        channel->setFont(plat::ArialFont(7));
        plat::SetFontColor(channel, plat::clAqua);
    }
    SmallLogo->setScaledContents(true);
    LRGauge1->SetSmall(true);
    LRGauge2->SetSmall(true);
    Light->SetBitMap(plat::LoadBitmap(QStringLiteral("sLight")));
    Light->SetFrameCount(2);
    Light->SetInterval(300);
    Light->SetFrame(1);

    // Everything but the three buttons is drawn on the window: a press there reaches the
    // window's hit test, which makes the strip its title bar.
    for (QWidget* drawn : std::initializer_list<QWidget*>{ui->Label4, ui->Label1, QelBmp1, SmallLogo, FreqLED,
                                                          StereoLabel, ui->Label3, ui->Label2, LRGauge1, LRGauge2,
                                                          Light})
        drawn->setAttribute(Qt::WA_TransparentForMouseEvents);
    const std::pair<QToolButton*, const char*> glyphs[] = {
        {RestoreBtn, "sRestore"}, {PowerBtn, "sPower"}, {AmpTudeBtn, "sAmpTude"}};
    for (const auto& [button, glyph] : glyphs) {
        button->setIcon(glyphIcon(QLatin1String(glyph)));
        button->setIconSize(button->size());
    }
    connect(RestoreBtn, &QToolButton::clicked, this, [this] { RestoreBtnClick(); });
    connect(PowerBtn, &QToolButton::clicked, this, [this] { PowerBtnClick(PowerBtn); });
    connect(AmpTudeBtn, &QToolButton::clicked, this, [this] { AmpTudeBtnClick(AmpTudeBtn); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(StayOnTop1);
    connect(StayOnTop1, &QAction::triggered, this, [this] { StayOnTop1Click(); });

    // It runs while the window is hidden too, so the colour has moved on when it shows.
    Timer1 = new plat::Timer(this);
    Timer1->SetInterval(kColorStepMs);
    Timer1->OnTimer = [this](QObject*) { Timer1Timer(); };
    Timer1->Start();
}

void TSmallForm::followDisplay(const ReceiverDisplay& display)
{
    FollowDisplay(display, DisplayWidgets{StereoLabel, Light, LRGauge1, LRGauge2}, this);
    connect(&display, &ReceiverDisplay::frequencyChanged, this,
            [this](float mhz) { FreqLED->setText(plat::Format(QStringLiteral("%5.2f"), {mhz})); });
    // Switched on, the frequency shows blue until the colour cycle's next step; off, it greys.
    connect(&display, &ReceiverDisplay::powerChanged, this,
            [this](bool on) { plat::SetFontColor(FreqLED, on ? plat::clBlue : plat::clSilver); });
}

void TSmallForm::FormCreate()
{
    LoadFormTexts(this);
    plat::Bitmap logo = plat::LoadBitmap(QStringLiteral("sLogo"));
    if (logo.Width() == 0) {
        // The main window reports a logo file that cannot be read; this one stays quiet
        // and leaves the yellow area empty.
        const QString name = mWiring.settings.ReadText(QStringLiteral("Basic"), QStringLiteral("Logo"));
        const QString path = plat::ToHostPath(name);
        if (!name.isEmpty() && !path.isEmpty())
            logo.LoadFromFile(path);
    }
    if (!logo.Empty())
        SmallLogo->setPixmap(QPixmap::fromImage(logo.Image()));
    SmallLogo->resize(62, 16);
    SmallLogo->repaint();
}

void TSmallForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window system's own show (back from another desktop) is no new showing: the
    // window stays where it was dragged.
    if (!event->spontaneous())
        FormShow();
}

void TSmallForm::FormShow()
{
    LRGauge1->SetMax(128);
    LRGauge2->SetMax(128);
    StayOnTop1->setChecked(TopMostFlag != 0);
    // A position saved off the screen (another resolution since) is pulled back.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->geometry().size();
        if (SmallX < 0)
            SmallX = 0;
        else if (SmallX > size.width() - kWindowWidth)
            SmallX = int16_t(size.width() - kWindowWidth - kRightEdgeRetreat);
        if (SmallY < 0 || SmallY > size.height() - kWindowHeight)
            SmallY = 0;
    }
    move(SmallX, SmallY);
    setStaysOnTop(TopMostFlag != 0);
}

void TSmallForm::setStaysOnTop(bool onTop)
{
    // Through the window itself: QWidget::setWindowFlags would hide the shown dialog and
    // so end its modal showing. The widget's own copy of the flags follows quietly.
    overrideWindowFlags(onTop ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void TSmallForm::FormClose()
{
    recordPosition();
}

void TSmallForm::recordPosition()
{
    SmallX = int16_t(x());
    SmallY = int16_t(y());
}

void TSmallForm::done(int result)
{
    // Every end of a showing records where the window stood; a window that was not shown
    // keeps the position it was given.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

void TSmallForm::RestoreBtnClick()
{
    accept();
}

void TSmallForm::PowerBtnClick(QObject* Sender)
{
    if (!Radiou.RadioOn) {
        mWiring.powerOn(Sender);
        return;
    }
    if (Radiou.MediaState != btStop) {
        // The recording or playback ends without the receiver coming back on.
        Radiou.RadioWasOn = false;
        PressIgnoringErrors(*mWiring.main.MediaPlayer1, btStop);
    }
    mWiring.powerOff(Sender);
}

void TSmallForm::AmpTudeBtnClick(QObject* Sender)
{
    mWiring.volumeIndicatorClick(Sender);
}

void TSmallForm::StayOnTop1Click()
{
    // The checkable item has already toggled its tick when it triggers.
    const bool onTop = StayOnTop1->isChecked();
    TopMostFlag = onTop ? 1 : 0;
    setStaysOnTop(onTop);
}

void TSmallForm::Timer1Timer()
{
    if (!mWiring.radio.Power()) {
        plat::SetFontColor(FreqLED, plat::clSilver);
        return;
    }
    // Not reset at power on: the cycle goes on where it stopped.
    mColorStep = uint8_t((mColorStep + 1) % kColorCycle.size());
    plat::SetFontColor(FreqLED, kColorCycle[mColorStep]);
}

TSmallForm::HitCode TSmallForm::WMNCHitTest(const QPoint& pos) const
{
    if (!QRect(QPoint(kBorder, kBorder), kClientSize).contains(pos))
        return HTBORDER;
    // The buttons' client bounds, all four edges included, against the position from the
    // outer corner: one more column left and one more row above each button than it
    // covers go to the window's client area, where a press does nothing.
    for (const QToolButton* button : {RestoreBtn, AmpTudeBtn, PowerBtn}) {
        const QRect bounds = button->geometry().translated(-kBorder, -kBorder);
        if (bounds.left() <= pos.x() && pos.x() <= bounds.left() + bounds.width() && bounds.top() <= pos.y()
            && pos.y() <= bounds.top() + bounds.height())
            return HTCLIENT;
    }
    return HTCAPTION;
}

void TSmallForm::WMNCRButtonDown(const QPoint& globalPos)
{
    PopupMenu1->popup(globalPos);
}

void TSmallForm::WMNCLButtonDblClk()
{
    accept();
}

void TSmallForm::mousePressEvent(QMouseEvent* event)
{
    if (WMNCHitTest(event->position().toPoint()) != HTCAPTION)
        return;
    if (event->button() == Qt::RightButton) {
        WMNCRButtonDown(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The window manager's move starts only once the pointer has gone past the drag
    // distance: it grabs the pointer at once and would swallow a double click's second
    // press.
    mPressed = true;
    mMoving = false;
    mMoveStartCursor = event->globalPosition().toPoint();
    mMoveStartWindow = pos();
}

void TSmallForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!mPressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint cursor = event->globalPosition().toPoint();
    if (!mMoving && (cursor - mMoveStartCursor).manhattanLength() >= QApplication::startDragDistance()) {
        // The window manager moves the window on from where the pointer is now; up to
        // here the window has followed the pointer itself, so that it keeps up with it.
        if (startSystemMove(*event)) {
            mPressed = false;
            return;
        }
        mMoving = true;
    }
    move(mMoveStartWindow + cursor - mMoveStartCursor);
}

bool TSmallForm::startSystemMove(const QMouseEvent& event)
{
    QWindow* window = windowHandle();
    if (!window)
        return false;
    // The window system hands the move the pointer's screen position as the toolkit
    // reckons it from where it believes the window stands. Right after the first showing
    // that belief can still be the place before the window was put at its position, and
    // the window would jump by that distance; where the pointer event says the window
    // stands is the truth.
    const QPoint actual = (event.globalPosition() - event.position()).toPoint();
    if (window->position() != actual)
        move(actual);
    return window->startSystemMove();
}

void TSmallForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Let go within the drag distance: a click, not a move.
    if (mPressed && !mMoving)
        move(mMoveStartWindow);
    mPressed = mMoving = false;
}

void TSmallForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && WMNCHitTest(event->position().toPoint()) == HTCAPTION)
        WMNCLButtonDblClk();
}

void TSmallForm::keyPressEvent(QKeyEvent* event)
{
    // Only Restore and a double click end the showing, not the dialog's Escape.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSmallForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect client(QPoint(kBorder, kBorder), kClientSize);
    painter.fillRect(client, plat::ColorToQColor(plat::clBtnFace));
    plat::DrawBevel(painter, client, 1, true);
}

} // namespace radio
