// The level meter: the capture switched on with its device test and off, each captured
// buffer drawn as the oscilloscope or the bars, the two views, the menu option, and the
// notice that the meter holds the recording device.
#include "radio/radiou.h"
#include "radio/settingsfile.h"

#include "controls/lrgauge.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/clickfilter.h"
#include "radio/ledmsg.h"
#include "radio/levelmeter.h"
#include "radio/small.h"
#include "radio/strings.h"
#include "ui_radiou.h"

#include <exception>

namespace radio {

namespace {

// A full capture buffer; a partial last one never reaches the display.
constexpr int32_t kMeterBufferBytes = 1024;

void showNoMeter(const QString& why)
{
    plat::MessageDlg(why + LoadStr(2), plat::TMsgDlgType::mtInformation, plat::mbOK);
}

} // namespace

void TMainForm::setUpMeter()
{
    Ui::TMainForm& f = *ui;
    mMeter = std::make_unique<LevelMeter>(
        f.ampimage, std::vector<QWidget*>{f.Label4, f.Label5, f.LRGauge1, f.LRGauge2, f.Light});
    Wave1->OnWaveIN = [this](const uint8_t* data, int32_t len) { Wave1WaveIN(data, len); };
    // A click anywhere on the meter switches the view. The labels and the picture let
    // their clicks through to the panel, so that one click is one switch.
    for (QWidget* passive : std::initializer_list<QWidget*>{f.ampimage, f.Label4, f.Label5})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    plat::SetOnClick(f.Panel4, [this](QObject* sender) { ampimageClick(sender); });
    for (plat::Control* control : std::initializer_list<plat::Control*>{f.LRGauge1, f.LRGauge2, f.Light})
        control->OnClick = [this](QObject* sender) { ampimageClick(sender); };
    connect(f.AmpTude, &QToolButton::clicked, this, [this] { AmpTudeClick(ui->AmpTude); });
    connect(f.VolumeIndicator, &QAction::triggered, this, [this] { VolumeIndicatorClick(ui->VolumeIndicator); });
}

bool TMainForm::Turn_Volume_Indicator(bool On)
{
    if (!On) {
        if (Wave1->RecordOn())
            Wave1->SetRecordOn(false);
        // Every picture of the meter goes still with it, the miniature window's bars also
        // while the first showing runs (a start with "/u" shows them from the start).
        for (TLRGauge* bar : {ui->LRGauge1, ui->LRGauge2, SmallForm->LRGauge1, SmallForm->LRGauge2})
            bar->SetProgress(0);
        ClearAmplitude();
        return true;
    }
    if (Radiou.MediaState == btPlay || Radiou.MediaState == btRecord || !Radiou.VolumeIndicatorEnabledFlag
        || Wave1->RecordOn())
        return true;
    try {
        // The device test: a recording device that is busy or missing makes the player
        // fail with a text that says why.
        MediaPlayer2->StartRecording();
        if (MediaPlayer2->Error() != 0) {
            const QString error = MediaPlayer2->ErrorMessage();
            MediaPlayer2->Stop();
            showNoMeter(error);
            return false;
        }
        MediaPlayer2->Stop();
        Wave1->SetRecordOn(true);
        if (!Wave1->RecordOn()) {
            ui->LRGauge1->SetProgress(0);
            ui->LRGauge2->SetProgress(0);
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

void TMainForm::Wave1WaveIN(const uint8_t* dataPtr, int32_t Len)
{
    if (Len != kMeterBufferBytes)
        return;
    if (!Radiou.SmallShown && Radiou.AmpView) {
        mMeter->DrawWave(dataPtr, Len);
        return;
    }
    // The bars of the hidden view are left as they are.
    const LevelMeter::Levels levels = LevelMeter::LevelsOf(dataPtr, Len);
    TLRGauge* left = Radiou.SmallShown ? SmallForm->LRGauge1 : ui->LRGauge1;
    TLRGauge* right = Radiou.SmallShown ? SmallForm->LRGauge2 : ui->LRGauge2;
    left->SetProgress(levels.Left);
    right->SetProgress(levels.Right);
}

void TMainForm::ClearAmplitude()
{
    mMeter->Clear();
}

void TMainForm::ChangeAmpShow(bool Show)
{
    mMeter->ShowOscilloscope(Show);
    Radiou.AmpView = Show;
}

void TMainForm::ampimageClick(QObject*)
{
    ChangeAmpShow(!Radiou.AmpView);
    mSettings->WriteFlag(QStringLiteral("Basic"), QStringLiteral("AmpVolumeIndicator"), Radiou.AmpView);
}

void TMainForm::AmpTudeClick(QObject* Sender)
{
    VolumeIndicatorClick(Sender);
}

void TMainForm::VolumeIndicatorClick(QObject* Sender)
{
    // The menu item is a checkable action, which has toggled its tick already when it
    // triggers; the meter buttons toggle it here.
    if (Sender != ui->VolumeIndicator)
        ui->VolumeIndicator->toggle();
    Radiou.VolumeIndicatorEnabledFlag = ui->VolumeIndicator->isChecked();
    const QString basic = QStringLiteral("Basic");
    const QString key = QStringLiteral("VolumeIndicatorEnabled");
    mSettings->WriteFlag(basic, key, Radiou.VolumeIndicatorEnabledFlag);
    if (!Turn_Volume_Indicator(Radiou.VolumeIndicatorEnabledFlag) && Radiou.VolumeIndicatorEnabledFlag) {
        ui->VolumeIndicator->setChecked(false);
        Radiou.VolumeIndicatorEnabledFlag = false;
        mSettings->WriteFlag(basic, key, false);
    }
}

void TMainForm::ShowLEDWarning()
{
    if (Radiou.ShowLEDWarningFlag != 0 && Wave1->RecordOn() && LEDMsgForm)
        LEDMsgForm->show();
}

} // namespace radio
