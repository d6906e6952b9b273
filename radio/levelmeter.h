#pragma once

#include "platform/gdi/bitmap.h"

#include <QObject>

#include <cstdint>

class QAbstractButton;
class QAction;
class QLabel;
class QWidget;
class TAnimated;
class TLRGauge;
class TMediaPlayer;
class TWave;

namespace radio {

class RadioSettings;
class ReceiverDisplay;
struct TRadiouState;

// The main window's level meter: the panel a click switches between the two views, the
// oscilloscope's picture, and the bar view (the channel labels, the bars, the lamp); the
// meter's button and its menu option.
struct MeterWidgets
{
    QWidget* Panel = nullptr;
    QLabel* Picture = nullptr;
    QLabel* LeftLabel = nullptr;
    QLabel* RightLabel = nullptr;
    TLRGauge* LeftBar = nullptr;
    TLRGauge* RightBar = nullptr;
    TAnimated* Lamp = nullptr;
    QAbstractButton* AmpTude = nullptr;
    QAction* VolumeIndicator = nullptr;
};

// The level meter: the capture switched on with its device test and off, each captured
// buffer drawn as the oscilloscope of its left channel or given to the display's bars as
// the channels' levels, the two views, the menu option, and the notice that the meter
// holds the recording device.
class LevelMeter : public QObject
{
    Q_OBJECT
public:
    // radiou: the window's shared record (the view, the option, what the recorder runs);
    // capture: the wave input whose buffers the meter shows; deviceTest: the player that
    // tries the recording device before the capture takes it.
    LevelMeter(TRadiouState& radiou, const MeterWidgets& widgets, TWave* capture, TMediaPlayer* deviceTest,
               RadioSettings& settings, ReceiverDisplay& display, QObject* parent = nullptr);
    ~LevelMeter() override;

    // The oscilloscope's drawing buffer; the picture gets a copy of it.
    plat::Bitmap AmpBitmap;

    // Off: the capture ends and every picture of the meter goes still. On, when the
    // option is set and no recording or playback holds the device: the device test, then
    // the capture; false, with a message, when either fails.
    bool Turn_Volume_Indicator(bool On);
    // A captured buffer; dataPtr is valid during the call only.
    void Wave1WaveIN(const uint8_t* dataPtr, int32_t Len);
    // The idle oscilloscope, sized to the picture: a flat line across the middle.
    void ClearAmplitude();
    // The oscilloscope (true) or the bar view; the picture keeps its last image.
    void ChangeAmpShow(bool Show);
    void ampimageClick(QObject* Sender);
    void AmpTudeClick(QObject* Sender);
    void VolumeIndicatorClick(QObject* Sender);
    void ShowLEDWarning();

    struct Levels
    {
        int16_t Left = 0;
        int16_t Right = 0;
    };
    // How far each channel of a buffer of 8-bit stereo frames swings from silence: 0 to 128.
    static Levels LevelsOf(const uint8_t* data, int32_t len);

private:
    void connectControls();
    // One buffer of 8-bit stereo frames (left byte first, silence 128) as the curve of
    // every second frame's left sample, 0 on the top row.
    void drawWave(const uint8_t* data, int32_t len);
    void showBitmap();

    TRadiouState& Radiou;
    MeterWidgets mWidgets;
    TWave* mCapture;
    TMediaPlayer* mDeviceTest;
    RadioSettings& mSettings;
    ReceiverDisplay& mDisplay;
};

} // namespace radio
