#include "radio/receiverdisplay.h"

#include "controls/animate.h"
#include "controls/lrgauge.h"
#include "platform/vcl/fontcolor.h"

#include <QLabel>

namespace radio {

void ReceiverDisplay::SetFrequency(float mhz)
{
    mFrequency = mhz;
    emit frequencyChanged(mhz);
}

void ReceiverDisplay::SetStereoText(const QString& text)
{
    SetStereo(text, mStereoColor);
}

void ReceiverDisplay::SetStereo(const QString& text, plat::TColor color)
{
    mStereoText = text;
    mStereoColor = color;
    emit stereoChanged(text, color);
}

void ReceiverDisplay::SetPowered(bool on)
{
    mPowered = on;
    emit powerChanged(on);
}

void ReceiverDisplay::SetLampLit(bool lit)
{
    mLampLit = lit;
    emit lampChanged(mLampLit, mLampBlinking);
}

void ReceiverDisplay::SetLampBlinking(bool blinking)
{
    mLampBlinking = blinking;
    emit lampChanged(mLampLit, mLampBlinking);
}

void ReceiverDisplay::SetLevels(int16_t left, int16_t right)
{
    mLeftLevel = left;
    mRightLevel = right;
    emit levelsChanged(left, right);
}

void FollowDisplay(const ReceiverDisplay& display, const DisplayWidgets& widgets, QObject* context)
{
    QObject::connect(&display, &ReceiverDisplay::stereoChanged, context,
                     [label = widgets.Stereo](const QString& text, plat::TColor color) {
                         label->setText(text);
                         plat::SetFontColor(label, color);
                     });
    // The frame set while the lamp blinks is where the blinking goes on from.
    QObject::connect(&display, &ReceiverDisplay::lampChanged, context,
                     [lamp = widgets.Lamp](bool lit, bool blinking) {
                         lamp->SetPlay(blinking);
                         lamp->SetFrame(lit ? 1 : 0);
                     });
    if (widgets.LeftBar && widgets.RightBar)
        QObject::connect(&display, &ReceiverDisplay::levelsChanged, context,
                         [left = widgets.LeftBar, right = widgets.RightBar](int16_t l, int16_t r) {
                             left->SetProgress(l);
                             right->SetProgress(r);
                         });
}

} // namespace radio
