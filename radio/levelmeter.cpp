#include "radio/levelmeter.h"

#include "controls/animate.h"
#include "controls/lrgauge.h"
#include "devices/wave.h"
#include "platform/core/arith.h"
#include "platform/gdi/canvas.h"
#include "platform/vcl/clickfilter.h"
#include "platform/vcl/mediaplayer.h"
#include "platform/vcl/messages.h"
#include "radio/ledmsg.h"
#include "radio/radiou.h"
#include "radio/receiverdisplay.h"
#include "radio/settingsfile.h"
#include "radio/strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <exception>

namespace radio {

namespace {

constexpr int kSilence = 128;
// A full capture buffer; a partial last one never reaches the display.
constexpr int32_t kMeterBufferBytes = 1024;

void showNoMeter(const QString& why)
{
    plat::MessageDlg(why + LoadStr(2), plat::TMsgDlgType::mtInformation, plat::mbOK);
}

} // namespace

LevelMeter::LevelMeter(TRadiouState& radiou, const MeterWidgets& widgets, TWave* capture,
                       TMediaPlayer* deviceTest, RadioSettings& settings, ReceiverDisplay& display, QObject* parent)
    : QObject(parent)
    , Radiou(radiou)
    , mWidgets(widgets)
    , mCapture(capture)
    , mDeviceTest(deviceTest)
    , mSettings(settings)
    , mDisplay(display)
{
    connectControls();
}

LevelMeter::~LevelMeter()
{
    // The capture outlives the panel in the window's teardown; its buffers end here.
    mCapture->OnWaveIN = nullptr;
}

void LevelMeter::connectControls()
{
    const MeterWidgets& w = mWidgets;
    mCapture->OnWaveIN = [this](const uint8_t* data, int32_t len) { Wave1WaveIN(data, len); };
    // A click anywhere on the meter switches the view. The labels and the picture let
    // their clicks through to the panel, so that one click is one switch.
    for (QWidget* passive : std::initializer_list<QWidget*>{w.Picture, w.LeftLabel, w.RightLabel})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    plat::SetOnClick(w.Panel, [this](QObject* sender) { ampimageClick(sender); });
    for (plat::Control* control : std::initializer_list<plat::Control*>{w.LeftBar, w.RightBar, w.Lamp})
        control->OnClick = [this](QObject* sender) { ampimageClick(sender); };
    connect(w.AmpTude, &QAbstractButton::clicked, this, [this] { AmpTudeClick(mWidgets.AmpTude); });
    connect(w.VolumeIndicator, &QAction::triggered, this,
            [this] { VolumeIndicatorClick(mWidgets.VolumeIndicator); });
}

bool LevelMeter::Turn_Volume_Indicator(bool On)
{
    if (!On) {
        if (mCapture->RecordOn())
            mCapture->SetRecordOn(false);
        // Every picture of the meter goes still with it, the miniature window's bars also
        // while the first showing runs (a start with "/u" shows them from the start).
        mDisplay.SetLevels(0, 0);
        ClearAmplitude();
        return true;
    }
    if (Radiou.MediaState == btPlay || Radiou.MediaState == btRecord || !Radiou.VolumeIndicatorEnabledFlag
        || mCapture->RecordOn())
        return true;
    try {
        // The device test: a recording device that is busy or missing makes the player
        // fail with a text that says why.
        mDeviceTest->StartRecording();
        if (mDeviceTest->Error() != 0) {
            const QString error = mDeviceTest->ErrorMessage();
            mDeviceTest->Stop();
            showNoMeter(error);
            return false;
        }
        mDeviceTest->Stop();
        mCapture->SetRecordOn(true);
        if (!mCapture->RecordOn()) {
            mDisplay.SetLevels(0, 0);
            showNoMeter(QString());
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // The exception's own text: the player's error text of a player that never
        // opened reads as success.
        showNoMeter(QString::fromUtf8(e.what()));
        return false;
    }
}

void LevelMeter::Wave1WaveIN(const uint8_t* dataPtr, int32_t Len)
{
    if (Len != kMeterBufferBytes)
        return;
    if (!Radiou.SmallShown && Radiou.AmpView) {
        drawWave(dataPtr, Len);
        return;
    }
    const Levels levels = LevelsOf(dataPtr, Len);
    mDisplay.SetLevels(levels.Left, levels.Right);
}

void LevelMeter::ClearAmplitude()
{
    QLabel* picture = mWidgets.Picture;
    AmpBitmap.SetSize(picture->width(), picture->height());
    const int w = AmpBitmap.Width();
    const int h = AmpBitmap.Height();
    plat::Canvas canvas(AmpBitmap);
    canvas.Brush.Color = plat::clBlack;
    canvas.FillRect(plat::Rect(0, 0, w, h));
    canvas.Pen.Color = plat::clAqua;
    canvas.MoveTo(0, h / 2);
    canvas.LineTo(w, h / 2);
    showBitmap();
}

void LevelMeter::ChangeAmpShow(bool Show)
{
    const MeterWidgets& w = mWidgets;
    for (QWidget* widget : std::initializer_list<QWidget*>{w.LeftLabel, w.RightLabel, w.LeftBar, w.RightBar, w.Lamp})
        widget->setVisible(!Show);
    w.Picture->setVisible(Show);
    Radiou.AmpView = Show;
}

void LevelMeter::ampimageClick(QObject*)
{
    ChangeAmpShow(!Radiou.AmpView);
    mSettings.WriteFlag(QStringLiteral("Basic"), QStringLiteral("AmpVolumeIndicator"), Radiou.AmpView);
}

void LevelMeter::AmpTudeClick(QObject* Sender)
{
    VolumeIndicatorClick(Sender);
}

void LevelMeter::VolumeIndicatorClick(QObject* Sender)
{
    // The menu item is a checkable action, which has toggled its tick already when it
    // triggers; the meter buttons toggle it here.
    QAction* option = mWidgets.VolumeIndicator;
    if (Sender != option)
        option->toggle();
    Radiou.VolumeIndicatorEnabledFlag = option->isChecked();
    const QString basic = QStringLiteral("Basic");
    const QString key = QStringLiteral("VolumeIndicatorEnabled");
    mSettings.WriteFlag(basic, key, Radiou.VolumeIndicatorEnabledFlag);
    if (!Turn_Volume_Indicator(Radiou.VolumeIndicatorEnabledFlag) && Radiou.VolumeIndicatorEnabledFlag) {
        option->setChecked(false);
        Radiou.VolumeIndicatorEnabledFlag = false;
        mSettings.WriteFlag(basic, key, false);
    }
}

void LevelMeter::ShowLEDWarning()
{
    if (Radiou.ShowLEDWarningFlag != 0 && mCapture->RecordOn() && LEDMsgForm)
        LEDMsgForm->show();
}

void LevelMeter::drawWave(const uint8_t* data, int32_t len)
{
    const int w = AmpBitmap.Width();
    const int h = AmpBitmap.Height();
    plat::Canvas canvas(AmpBitmap);
    canvas.Brush.Color = plat::clBlack;
    canvas.FillRect(plat::Rect(0, 0, w, h));
    // A sample of 255 lands on row h, just below the picture, and is left out.
    const double xs = double(w) / len;
    const double ys = h / 255.0;
    canvas.Pen.Color = plat::clAqua;
    canvas.MoveTo(0, int(plat::Trunc(ys * data[0])));
    for (int32_t k = 1; k <= len / 4 - 1; ++k) {
        const int32_t i = 4 * k;
        canvas.LineTo(int(plat::Trunc(xs * i)), int(plat::Trunc(ys * data[i])));
    }
    showBitmap();
}

LevelMeter::Levels LevelMeter::LevelsOf(const uint8_t* data, int32_t len)
{
    int maxLeft = 0, minLeft = 255, maxRight = 0, minRight = 255;
    for (int32_t frame = 0; frame < len / 2; ++frame) {
        maxLeft = std::max<int>(maxLeft, data[2 * frame]);
        minLeft = std::min<int>(minLeft, data[2 * frame]);
        maxRight = std::max<int>(maxRight, data[2 * frame + 1]);
        minRight = std::min<int>(minRight, data[2 * frame + 1]);
    }
    // The larger distance from 128 wins: a maximum of 200 and a minimum of 100 give 72 and 28, so
    // the level is 72.
    const auto swing = [](int max, int min) { return int16_t(std::max(max - kSilence, kSilence - min)); };
    return Levels{swing(maxLeft, minLeft), swing(maxRight, minRight)};
}

void LevelMeter::showBitmap()
{
    mWidgets.Picture->setPixmap(QPixmap::fromImage(AmpBitmap.Image()));
}

} // namespace radio
