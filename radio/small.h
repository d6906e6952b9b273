#pragma once

#include <QDialog>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TAnimated;
class TLRGauge;
class TQelBmp;
class TVarnelRadio;

namespace plat {
class Timer;
}

namespace Ui {
class TMainForm;
class TSmallForm;
}

namespace radio {

class RadioSettings;
class ReceiverDisplay;
struct TRadiouState;

// The miniature window that stands in for the minimised main window, shown modally: a
// strip with the logo, the frequency, the stereo text, the lamp and the level bars, and
// three tiny buttons (back to the main window, power, level meter). The rest of it is its
// title bar: a drag there moves it, a double click returns to the main window, the right
// button opens its menu. Its frequency, stereo text, lamp and bars follow the receiver's
// display, as the main window's do.
class TSmallForm : public QDialog
{
    Q_OBJECT
public:
    // What the main window hands it: its form (the recorder's buttons), the receiver's
    // display that it follows, the receiver, radio.ini, and the main window's handlers
    // that its buttons press.
    struct Wiring
    {
        Ui::TMainForm& main;
        const ReceiverDisplay& display;
        TVarnelRadio& radio;
        RadioSettings& settings;
        std::function<void(QObject* Sender)> powerOn;
        std::function<void(QObject* Sender)> powerOff;
        std::function<void(QObject* Sender)> volumeIndicatorClick;
    };

    TSmallForm(TRadiouState& radiou, Wiring wiring);
    ~TSmallForm() override;

    // The answers of the hit test: the form's border ring, a press that goes to the
    // buttons' neighbourhood (to a button, or to nothing), the title bar.
    enum HitCode { HTBORDER, HTCLIENT, HTCAPTION };

    TQelBmp* QelBmp1 = nullptr;
    QLabel* SmallLogo = nullptr;
    QLabel* FreqLED = nullptr;
    QLabel* StereoLabel = nullptr;
    TAnimated* Light = nullptr;
    TLRGauge* LRGauge1 = nullptr;
    TLRGauge* LRGauge2 = nullptr;
    QToolButton* RestoreBtn = nullptr;
    QToolButton* PowerBtn = nullptr;
    QToolButton* AmpTudeBtn = nullptr;
    plat::Timer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* StayOnTop1 = nullptr;

    // Where the window stands (its outer corner) and whether it stays on top; kept in
    // radio.ini [SmallForm] between runs.
    int16_t SmallX = 0;
    int16_t SmallY = 0;
    int16_t TopMostFlag = 0;

    void FormCreate();
    void FormShow();
    void FormClose();
    void RestoreBtnClick();
    void PowerBtnClick(QObject* Sender);
    void AmpTudeBtnClick(QObject* Sender);
    void StayOnTop1Click();
    void Timer1Timer();

    // pos: relative to the window's outer corner, border included.
    HitCode WMNCHitTest(const QPoint& pos) const;
    void WMNCRButtonDown(const QPoint& globalPos);
    void WMNCLButtonDblClk();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void setUpControls();
    void followDisplay(const ReceiverDisplay& display);
    void recordPosition();
    void setStaysOnTop(bool onTop);
    // The window system's own move where it offers one.
    bool startSystemMove(const QMouseEvent& event);

    std::unique_ptr<Ui::TSmallForm> ui;
    TRadiouState& Radiou;
    Wiring mWiring;
    // A press on the body that may become a move (once past the drag distance), and a
    // move of our own where the window system offers none (offscreen): the press's
    // screen position and where the window stood then.
    bool mPressed = false;
    bool mMoving = false;
    QPoint mMoveStartCursor;
    QPoint mMoveStartWindow;
    // Step 0..3 of the frequency's colour cycle.
    uint8_t mColorStep = 0;
};

} // namespace radio
