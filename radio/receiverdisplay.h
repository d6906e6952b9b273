#pragma once

#include "platform/gdi/color.h"

#include <QObject>
#include <QString>

#include <cstdint>

class QLabel;
class TAnimated;
class TLRGauge;

namespace radio {

// What the receiver shows: its frequency, the stereo text, whether it is on, the lamp and
// the level bars. The main window and the miniature window both follow this one record,
// so they cannot disagree; the window and its panels write it, never a window's widgets.
// Every setter tells its followers, also when the value stays: a widget set by other
// means (a test, a window's own start) is put back in line.
class ReceiverDisplay : public QObject
{
    Q_OBJECT
public:
    explicit ReceiverDisplay(QObject* parent = nullptr) : QObject(parent) {}

    float Frequency() const { return mFrequency; }
    void SetFrequency(float mhz);

    QString StereoText() const { return mStereoText; }
    plat::TColor StereoColor() const { return mStereoColor; }
    // The text in the colour it had.
    void SetStereoText(const QString& text);
    void SetStereo(const QString& text, plat::TColor color);

    bool Powered() const { return mPowered; }
    void SetPowered(bool on);

    // The lamp lit or dark, and blinking over that while a recording or playback runs.
    bool LampLit() const { return mLampLit; }
    bool LampBlinking() const { return mLampBlinking; }
    void SetLampLit(bool lit);
    void SetLampBlinking(bool blinking);

    // How far each channel swings from silence, 0 to 128.
    int16_t LeftLevel() const { return mLeftLevel; }
    int16_t RightLevel() const { return mRightLevel; }
    void SetLevels(int16_t left, int16_t right);

signals:
    void frequencyChanged(float mhz);
    void stereoChanged(const QString& text, plat::TColor color);
    void powerChanged(bool on);
    void lampChanged(bool lit, bool blinking);
    void levelsChanged(int16_t left, int16_t right);

private:
    float mFrequency = 0;
    QString mStereoText;
    plat::TColor mStereoColor = plat::clRed;
    bool mPowered = false;
    bool mLampLit = false;
    bool mLampBlinking = false;
    int16_t mLeftLevel = 0;
    int16_t mRightLevel = 0;
};

// The widgets of a window that show the display the same way on both windows; the bars
// may be left out, for a window that shows the levels at its own times.
struct DisplayWidgets
{
    QLabel* Stereo = nullptr;
    TAnimated* Lamp = nullptr;
    TLRGauge* LeftBar = nullptr;
    TLRGauge* RightBar = nullptr;
};

// From now on, while context lives, the widgets show the display's stereo text, lamp and
// levels.
void FollowDisplay(const ReceiverDisplay& display, const DisplayWidgets& widgets, QObject* context);

} // namespace radio
