#include "platform/vcl/hintwindow.h"

#include "platform/core/timer.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace plat {

namespace {

constexpr uint32_t kDefaultHintPauseMs = 600;
// The class library's default: a hint left alone goes after two and a half seconds.
constexpr uint32_t kHintHidePauseMs = 2500;

struct HintSettings
{
    HintWindowClass make;
    bool show = true;
    uint32_t pause = kDefaultHintPauseMs;
};

HintSettings& settings()
{
    static HintSettings hints;
    return hints;
}

// The widget whose hint applies at control: the control itself or the nearest of its
// parents in the same window that has one, as the toolkit passes a tooltip request on.
QWidget* hintHolder(QWidget* control)
{
    for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->toolTip().isEmpty())
            return w;
    return nullptr;
}

// Watches the pointer over every widget of the program and shows the hint window of the
// set class for the control it rests on.
class HintMachinery : public QObject
{
public:
    explicit HintMachinery(QObject* parent) : QObject(parent)
    {
        mPause->OnTimer = [this](QObject*) { pauseElapsed(); };
        mHide->OnTimer = [this](QObject*) { cancel(true); };
        mHide->SetInterval(kHintHidePauseMs);
        qApp->installEventFilter(this);
    }

    ~HintMachinery() override { delete mWindow; }

    THintWindow* window() const { return mWindow; }

    // Makes or frees the window as the settings now say.
    void apply()
    {
        cancel(false);
        mLastPos.reset();
        mPointerControl = nullptr;
        mDoneWith = nullptr;
        const HintSettings& hints = settings();
        if (hints.show && hints.make) {
            delete mWindow;
            mWindow = hints.make();
        } else {
            delete mWindow;
            mWindow = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip:
            // The toolkit's tooltip shows only while no class of ours, and hints are on.
            return settings().make || !settings().show;
        case QEvent::MouseMove:
            if (mWindow && watched->isWidgetType())
                pointerMoved(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (mWindow)
                cancel(true);
            break;
        case QEvent::Leave:
            if (mWindow && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
                && watched != mWindow) {
                cancel(false);
                mPointerControl = nullptr;
                mLastPos.reset();
            }
            break;
        case QEvent::ApplicationDeactivate:
            cancel(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void pointerMoved(const QMouseEvent& event)
    {
        if (event.buttons() != Qt::NoButton)
            return;
        const QPoint pos = event.globalPosition().toPoint();
        // A move that a widget ignored reaches its parents again with the same position.
        if (mLastPos == pos)
            return;
        mLastPos = pos;
        QWidget* control = hintHolder(FindDragTarget(pos));
        if (control && control == mShownFor && mWindow->isVisible())
            return;
        cancel(false);
        if (control != mDoneWith)
            mDoneWith = nullptr;
        mPointerControl = control;
        if (control && control != mDoneWith) {
            // A timer of 0 never fires; no pause is the shortest one.
            mPause->SetInterval(std::max<uint32_t>(settings().pause, 1));
            mPause->Start();
        }
    }

    void pauseElapsed()
    {
        mPause->Stop();
        QWidget* control = mPointerControl;
        if (!control || !mWindow)
            return;
        const QString hint = control->toolTip().section(QLatin1Char('|'), 0, 0);
        if (hint.isEmpty())
            return;
        QScreen* screen = QGuiApplication::screenAt(GetCursorPos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->geometry().width() : 640;
        mShownFor = control;
        mWindow->ActivateHint(mWindow->CalcHintRect(screenWidth, hint), hint);
        mHide->Start();
    }

    // Ends the hint being waited for or shown; when done, the control under the pointer
    // shows it again only after the pointer has been elsewhere.
    void cancel(bool done)
    {
        mPause->Stop();
        mHide->Stop();
        if (mWindow && mWindow->isVisible())
            mWindow->hide();
        if (done)
            mDoneWith = mShownFor ? mShownFor : mPointerControl;
        mShownFor = nullptr;
    }

    QPointer<THintWindow> mWindow;
    Timer* mPause = new Timer(this);
    Timer* mHide = new Timer(this);
    std::optional<QPoint> mLastPos;
    QPointer<QWidget> mPointerControl; // holds the hint of the control under the pointer
    QPointer<QWidget> mShownFor;
    QPointer<QWidget> mDoneWith;
};

HintMachinery* machinery()
{
    static QPointer<HintMachinery> instance;
    if (!instance && qApp)
        instance = new HintMachinery(qApp);
    return instance;
}

} // namespace

THintWindow::THintWindow(QWidget* parent)
    : Control(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                   | Qt::WindowTransparentForInput);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

TRect THintWindow::CalcHintRect(int maxWidth, const QString& hint) const
{
    Bitmap none;
    Canvas canvas(none);
    canvas.Font = CanvasFont;
    TRect rect = canvas.CalcTextRect(maxWidth, hint);
    rect.Right += 6;
    rect.Bottom += 2;
    return rect;
}

void SetHintWindowClass(HintWindowClass make)
{
    settings().make = std::move(make);
    machinery();
}

bool ShowHint()
{
    return settings().show;
}

void SetShowHint(bool show)
{
    if (show == settings().show)
        return;
    settings().show = show;
    if (HintMachinery* hints = machinery())
        hints->apply();
}

THintWindow* HintWindow()
{
    HintMachinery* hints = machinery();
    return hints ? hints->window() : nullptr;
}

void SetHintPause(uint32_t ms)
{
    settings().pause = ms;
}

QPoint GetCursorPos()
{
    return QCursor::pos();
}

QWidget* FindDragTarget(const QPoint& screenPos)
{
    QWidget* widget = QApplication::widgetAt(screenPos);
    if (widget && qobject_cast<THintWindow*>(widget->window()))
        return nullptr;
    return widget;
}

} // namespace plat
