// Power, the step and scan buttons, the tuning slider, the frequency display and the mute
// ramp around every frequency change.
#include "radio/radiou.h"
#include "radio/settingsfile.h"

#include "platform/vcl/cursor.h"
#include "platform/core/format.h"
#include "platform/vcl/messages.h"
#include "platform/core/ticks.h"
#include "platform/core/wait.h"
#include "platform/vcl/focus.h"
#include "platform/vcl/fontcolor.h"
#include "radio/levelmeter.h"
#include "radio/receiverdisplay.h"
#include "radio/recorder.h"
#include "ui_radiou.h"

#include <QLabel>
#include <QScopedValueRollback>

namespace radio {

namespace {

constexpr uint32_t kRepeatDelayMs = 800;

// Enables or disables two buttons that stand for each other; the enabling comes first, so
// that a button going disabled with the focus can hand it to the other.
void enableCounterparts(QWidget* first, bool firstOn, QWidget* second, bool secondOn)
{
    if (firstOn)
        first->setEnabled(true);
    if (secondOn)
        second->setEnabled(true);
    if (!firstOn)
        plat::DisableHandingFocusTo(first, second);
    if (!secondOn)
        plat::DisableHandingFocusTo(second, first);
}

} // namespace

void TMainForm::PowerOnButtonClick(QObject*)
{
    // The switching on processes messages while it searches; a press meanwhile would
    // start a search of its own inside it.
    if (mPoweringOn)
        return;
    if (!VarnelRadio->Power())
        TurnOn();
}

void TMainForm::TurnOn()
{
    const QScopedValueRollback poweringOn(mPoweringOn, true);
    const bool wasMuted = RadioOutVolumeMixer->GetMute();
    RadioOutVolumeMixer->SetMute(true);
    BeforeRadioFreqChange();
    bool on = TurnOn1();
    if (!on) {
        VarnelRadio->ClosePort();
        // An adapter that answers the search's probe but not the tune after it (a line
        // that garbles replies, a device that went away meanwhile) is as good as none.
        on = VarnelRadio->DetectAdapter() && TurnOn1();
    }
    if (!on) {
        plat::MessageDlg(Radiou.NoAdapterText, plat::TMsgDlgType::mtError, plat::mbOK);
        VarnelRadio->ClosePort();
        VarnelRadio->SetPort(uint8_t(Radiou.ConfiguredPort));
        // Marked off, so that the next click on the power-on button tries again; the port
        // is closed, so nothing is sent.
        if (VarnelRadio->Power())
            VarnelRadio->SetPower(false);
        Radiou.RadioOn = false;
        mMeter->Turn_Volume_Indicator(false);
        mRecorder->StopLamps();
    }
    AfterRadioFreqChange();
    RadioOutVolumeMixer->SetMute(wasMuted);
}

bool TMainForm::TurnOn1()
{
    plat::HourglassScope hourglass;
    if (!VarnelRadio->OpenPort())
        return false;
    VarnelRadio->SetPower(true);
    // The channel is kept in 16 bits and held inside the band (the component would wrap).
    int16_t c = int16_t(mSettings->ReadValue(QStringLiteral("Basic"), QStringLiteral("Init")));
    if (c < BandMinChannel)
        c = BandMinChannel;
    else if (c > BandMaxChannel)
        c = BandMaxChannel;
    VarnelRadio->SetChannel(c);
    if (VarnelRadio->Lock() == NONE) {
        VarnelRadio->ClosePort();
        return false;
    }
    Radiou.RadioOn = true;
    SetButton(true);
    return true;
}

void TMainForm::PowerOffButtonClick(QObject* Sender)
{
    if (DeferDuringScan(Deferred::PowerOff, Sender))
        return;
    if (VarnelRadio->Power()) {
        SaveCurrentChannel();
        VarnelRadio->SetPower(false);
        VarnelRadio->ClosePort();
        SetButton(false);
        mDisplay->SetStereo(QStringLiteral("Power Off"), plat::clWhite);
    }
    Radiou.RadioOn = false;
}

void TMainForm::SaveCurrentChannel()
{
    if (Wave1->RecordOn())
        mMeter->Turn_Volume_Indicator(false);
    // A run in which no port opened knows no channel; the one saved before stays.
    if (mChannelSet)
        mSettings->Write(QStringLiteral("Basic"), QStringLiteral("Init"), QString::number(VarnelRadio->Channel()));
}

void TMainForm::SetButton(bool On)
{
    const plat::TColor boxColor = On ? plat::clBlue : plat::clTeal;
    const plat::TColor presetColor = On ? plat::clPurple : plat::clTeal;
    if (!On) {
        plat::SetFontColor(ui->StepBox, boxColor);
        plat::SetFontColor(ui->ScanBox, boxColor);
        // A step loop must not outlive the enabled state of its buttons: once they are
        // disabled their release may never arrive.
        Radiou.BackHeld = Radiou.FwdHeld = false;
    }
    ui->PPage->setEnabled(On);
    ui->NPage->setEnabled(On);
    enableCounterparts(ui->PowerOnButton, !On && Radiou.MediaState != btPlay, ui->PowerOffButton, On);
    const plat::TColor labelColor = On ? plat::clYellow : plat::clOlive;
    for (QWidget* label : {static_cast<QWidget*>(ui->FM), static_cast<QWidget*>(ui->MHz),
                           static_cast<QWidget*>(ui->STLabel)})
        plat::SetFontColor(label, labelColor);
    ui->FreqLED->SetLitColor(On ? plat::clLime : plat::clTeal);
    mDisplay->SetPowered(On);
    mDisplay->SetLampLit(On);
    if (On) {
        plat::SetFontColor(ui->StepBox, boxColor);
        plat::SetFontColor(ui->ScanBox, boxColor);
    }
    plat::SetFontColor(ui->PresetGroup, boxColor);
    for (QWidget* child : ui->PresetGroup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        plat::SetFontColor(child, presetColor);

    ui->PresetGroup->setEnabled(On);
    // Switched off, the meter also stills its pictures: the bars of both windows and the
    // oscilloscope.
    if (Radiou.MediaState == btRecord) {
        mMeter->Turn_Volume_Indicator(false);
    } else if (!mMeter->Turn_Volume_Indicator(On)) {
        ui->VolumeIndicator->setChecked(false);
    }
    ui->SliderX1->setEnabled(On);
    ui->SliderX1->Repaint();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->BackButton, ui->ForwardButton, ui->BackScanButton,
                                                      ui->ForwardScanButton, ui->StoreButton, ui->EditButton})
        w->setEnabled(On);
    repaint();
}

void TMainForm::BackButtonMouseDown()
{
    stepButtonDown(false);
}

void TMainForm::BackButtonMouseUp()
{
    Radiou.BackHeld = false;
}

void TMainForm::ForwardButtonMouseDown()
{
    stepButtonDown(true);
}

void TMainForm::ForwardButtonMouseUp()
{
    Radiou.FwdHeld = false;
}

void TMainForm::stepButtonDown(bool up)
{
    (up ? Radiou.FwdHeld : Radiou.BackHeld) = true;
    if (DeferDuringScan(up ? Deferred::StepUp : Deferred::StepDown))
        return;
    if (Radiou.BusyState == Busy::Idle)
        stepLoop(up);
    // While a step runs, the press only marks its button as held.
}

void TMainForm::BackStep()
{
    stepLoop(false);
}

void TMainForm::ForStep()
{
    stepLoop(true);
}

void TMainForm::stepLoop(bool up)
{
    const bool& held = up ? Radiou.FwdHeld : Radiou.BackHeld;
    const int16_t delta = up ? 1 : -1;
    Radiou.BusyState = up ? Busy::StepUp : Busy::StepDown;
    Unchecked();
    BeforeRadioFreqChange();
    VarnelRadio->SetChannel(int16_t(VarnelRadio->Channel() + delta));
    {
        plat::MessageWaitScope wait;
        const uint32_t start = plat::GetTickCount();
        while (held && plat::GetTickCount() - start < kRepeatDelayMs)
            plat::ProcessMessagesUntil(start + kRepeatDelayMs);
    }
    while (held) {
        {
            plat::MessageWaitScope wait;
            plat::ProcessPendingMessages();
        }
        VarnelRadio->SetChannel(int16_t(VarnelRadio->Channel() + delta));
    }
    AfterRadioFreqChange();
    Radiou.BusyState = Busy::Idle;
}

void TMainForm::BackScanButtonClick(QObject* Sender)
{
    scan(false, Sender);
}

void TMainForm::ForwardScanButtonClick(QObject* Sender)
{
    scan(true, Sender);
}

void TMainForm::scan(bool up, QObject* Sender)
{
    const Busy running = up ? Busy::ScanUp : Busy::ScanDown;
    QToolButton* button = up ? ui->ForwardScanButton : ui->BackScanButton;
    // A click on the running scan's own button only stops it and leaves whatever was
    // deferred before in place.
    const bool ownScan = Radiou.BusyState == running;
    if (DeferDuringScan(ownScan ? Deferred::None : up ? Deferred::ScanUp : Deferred::ScanDown, Sender)) {
        if (!ownScan)
            button->setChecked(false); // it shows down only while its scan runs
        return;
    }
    Radiou.BusyState = running;
    button->setChecked(true);
    Unchecked();
    repaint();
    BeforeRadioFreqChange();
    VarnelRadio->Scan(up);
    AfterRadioFreqChange();
    button->setChecked(false);
    Radiou.BusyState = Busy::Idle;
}

void TMainForm::VarnelRadioFreqChange(QObject*, float F)
{
    mChannelSet = true;
    mDisplay->SetFrequency(F);
    ui->SliderX1->SetValue(VarnelRadio->Channel());
}

int TMainForm::sliderChannelAt(int X) const
{
    const TSliderX* slider = ui->SliderX1;
    const int64_t span = int64_t(slider->Width()) - slider->ThumbHeight();
    const int64_t range = int64_t(slider->Maximum()) - slider->Minimum();
    // Truncating division as the slider's own arithmetic; a slider no wider than its
    // thumb has only its minimum.
    int64_t v = slider->Minimum() + (span > 0 ? range * X / span : 0);
    if (v < slider->Minimum())
        v = slider->Minimum();
    if (v > slider->Maximum())
        v = slider->Maximum();
    return int(v);
}

void TMainForm::SliderX1MouseMove(int X)
{
    const int v = sliderChannelAt(X);
    ui->HintFreq->setText(plat::Format(QStringLiteral("%5.2f"), {v * 0.05 + 76.0}));
    ui->HintFreq->setVisible(true);
}

void TMainForm::SliderX1ValueChange()
{
    if (!ui->SliderX1->Dragging)
        return;
    ui->HintFreq->setText(plat::Format(QStringLiteral("%5.2f"), {ui->SliderX1->Value() * 0.05 + 76.0}));
    ui->HintFreq->setVisible(true);
}

void TMainForm::SliderX1MouseUp(int X)
{
    const int v = ui->SliderX1->Dragging ? ui->SliderX1->Value() : sliderChannelAt(X);
    VarnelRadio->SetChannel(int16_t(v));
    ui->SliderX1->SetValue(v);
    Unchecked();
}

void TMainForm::BeforeRadioFreqChange()
{
    // A ramp inside a ramp (a preset edited during a scan) leaves the line to the outer
    // one: the inner one would save the muted state and restore it for good.
    if (mRampDepth++ > 0 || !RadioOutVolumeMixer->IsOpen())
        return;
    Radiou.MixerEventsMuted = true;
    mSavedMute = RadioOutVolumeMixer->GetMute();
    RadioOutVolumeMixer->SetMute(true);
}

void TMainForm::AfterRadioFreqChange()
{
    if (mRampDepth > 0)
        --mRampDepth;
    if (mRampDepth > 0 || !RadioOutVolumeMixer->IsOpen())
        return;
    mSavedVolume = uint16_t(RadioOutVolumeMixer->GetVolume());
    RadioOutVolumeMixer->SetVolume(mSavedVolume >> 1);
    BusyWait(100);
    RadioOutVolumeMixer->SetMute(mSavedMute);
    BusyWait(50);
    RadioOutVolumeMixer->SetVolume(mSavedVolume);
    Radiou.MixerEventsMuted = false;
}

} // namespace radio
