#include "radio/clock.h"

#include "controls/slideru.h"
#include "platform/core/ticks.h"
#include "platform/core/timeofday.h"
#include "platform/core/timer.h"
#include "platform/core/wait.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/tags.h"
#include "radio/longtime.h"
#include "radio/radiou.h"
#include "radio/receiverdisplay.h"
#include "radio/settingsfile.h"
#include "radio/setalrm.h"
#include "radio/splashu.h"
#include "radio/strings.h"
#include "ui_radiou.h"
#include "ui_setalrm.h"

#include <QLabel>

#include <functional>

namespace radio {

namespace {

const QString kSleepSection = QStringLiteral("Sleep");
const QString kWakeUpSection = QStringLiteral("WakeUp");
constexpr int kSleepTextId = 3;
constexpr int kWakeUpTextId = 4;
constexpr int32_t kActionPauseMs = 500;
// How long the sleep action waits for a stopped playback or recording to end. A Stop that
// never takes effect (a player that is gone) must not keep the receiver on, nor stop the
// clock and both alarms for good.
constexpr uint32_t kIdleWaitMs = 5000;

// An alarm's part of the tick: the action runs at the first tick of its minute; any
// other minute makes it ready again.
void testAlarm(bool enabled, int16_t alarmHour, int16_t alarmMin, int hour, int minute, bool& fired,
               const std::function<void()>& action)
{
    if (!enabled)
        return;
    if (alarmHour == hour && alarmMin == minute) {
        if (!fired)
            action();
    } else {
        fired = false;
    }
}

} // namespace

void TransformTo24(int16_t& Hour, int16_t&, int16_t& AMPM)
{
    if (AMPM == 0) {
        if (Hour == 12)
            Hour = 0;
    } else {
        Hour = int16_t(Hour + 12);
        if (Hour == 24)
            Hour = 12;
    }
}

void TransformToAMPM(int16_t& Hour, int16_t&, int16_t& AMPM)
{
    if (Hour < 12) {
        AMPM = 0;
        if (Hour == 0)
            Hour = 12;
    } else {
        AMPM = 1;
        Hour = int16_t(Hour % 12);
        if (Hour == 0)
            Hour = 12;
    }
}

void PressIgnoringErrors(TMediaPlayer& player, TMPBtnType button)
{
    try {
        player.Click(button);
    } catch (const std::exception&) {
        // The action goes on: the receiver is switched whatever the recorder says.
    }
}

// An alarm action's frame: the clock stands still and the banner shows while it runs;
// on every way out, an exception too, the banner goes and the clock runs again.
class AlarmClock::ActionScope
{
public:
    ActionScope(AlarmClock& clock, int textId) : mClock(clock)
    {
        mClock.mForm.SysTimer->Stop();
        auto* banner = new TSplashForm();
        banner->SetText(LoadStr(textId));
        banner->show();
        banner->repaint();
        mClock.mSplashForm = banner;
    }
    ~ActionScope()
    {
        if (mClock.mSplashForm) {
            mClock.mSplashForm->close();
            delete mClock.mSplashForm;
        }
        mClock.mForm.SysTimer->Start();
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    AlarmClock& mClock;
};

AlarmClock::AlarmClock(TMainForm& form) : QObject(&form), mForm(form) {}

TSplashForm* AlarmClock::SplashForm() const
{
    return mSplashForm;
}

void AlarmClock::SysTimerTimer()
{
    Ui::TMainForm* ui = mForm.Form();
    const QTime now = plat::Time();
    ui->CurrentTime->setText(TimeToStr(now));
    const int hour = now.hour();
    const int minute = now.minute();
    // The sleep alarm first: with both in one minute the receiver ends up on.
    testAlarm(Radiou.SleepEnabledFlag, Radiou.SleepHour, Radiou.SleepMin, hour, minute, Radiou.SleepFired,
              [this] { mForm.DoSleep(); });
    testAlarm(Radiou.WakeUpEnabledFlag, Radiou.WakeHour, Radiou.WakeMin, hour, minute, Radiou.WakeFired,
              [this] { mForm.DoWakeUp(); });
    if (ui->HintFreq->isVisible() && !ui->SliderX1->Dragging)
        ui->HintFreq->hide();
    if (mForm.VarnelRadio->Power())
        showStereo();
}

void AlarmClock::showStereo()
{
    ReceiverDisplay& display = mForm.Display();
    if (mForm.VarnelRadio->GetStereo() == STEREO_MODE)
        display.SetStereo(QStringLiteral("Stereo"), plat::clRed);
    else
        display.SetStereoText(QString());
}

void AlarmClock::SleepEnabledClick()
{
    // The checkable item has already toggled its tick when it triggers.
    Ui::TMainForm* ui = mForm.Form();
    Radiou.SleepEnabledFlag = ui->SleepEnabled->isChecked();
    ui->SleepButton->setEnabled(Radiou.SleepEnabledFlag);
    mForm.Settings().WriteFlag(QStringLiteral("Basic"), QStringLiteral("SleepEnabled"), Radiou.SleepEnabledFlag);
}

void AlarmClock::WakeUpEnabledClick()
{
    Ui::TMainForm* ui = mForm.Form();
    Radiou.WakeUpEnabledFlag = ui->WakeUpEnabled->isChecked();
    ui->WakeUpButton->setEnabled(Radiou.WakeUpEnabledFlag);
    mForm.Settings().WriteFlag(QStringLiteral("Basic"), QStringLiteral("WakeUpEnabled"), Radiou.WakeUpEnabledFlag);
}

void AlarmClock::N24HourFormat1Click()
{
    Radiou.Format24Flag = mForm.Form()->N24HourFormat1->isChecked();
    SetLongTimeFormat(Radiou.Format24Flag);
    mForm.Settings().WriteFlag(QStringLiteral("TimeZone"), QStringLiteral("Format24"), Radiou.Format24Flag);
    mForm.GetSleepAlarm();
    mForm.GetWakeUpAlarm();
}

void AlarmClock::SleepButtonClick()
{
    alarmDialog(kSleepSection);
}

void AlarmClock::WakeUpButtonClick()
{
    alarmDialog(kWakeUpSection);
}

void AlarmClock::SetAlarmForm24Format()
{
    if (!mSetAlarmForm)
        return;
    Ui::TSetAlarmForm* dialog = mSetAlarmForm->Form();
    dialog->RBAM->setVisible(!Radiou.Format24Flag);
    dialog->RMPM->setVisible(!Radiou.Format24Flag);
    if (Radiou.Format24Flag)
        dialog->SpinEdit1->setRange(-1, 24);
    else
        dialog->SpinEdit1->setRange(0, 13);
}

void AlarmClock::alarmDialog(const QString& section)
{
    const bool wakeUp = section == kWakeUpSection;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t ampm = 0;
    // The wake-up section also brings StartRecordFlag up to date.
    mForm.GetSleepWakeTime(section, hour, minute);
    if (!Radiou.Format24Flag)
        TransformToAMPM(hour, minute, ampm);

    TSetAlarmForm dialog;
    mSetAlarmForm = &dialog;
    Ui::TSetAlarmForm* ui = dialog.Form();
    SetAlarmForm24Format();
    ui->StartRecord->setVisible(wakeUp);
    if (wakeUp) {
        ui->StartRecord->setChecked(Radiou.StartRecordFlag);
        dialog.setWindowTitle(LoadStr(plat::Tag(&dialog) + 10));
    }
    ui->SpinEdit1->setValue(hour);
    ui->SpinEdit2->setValue(minute);
    if (!Radiou.Format24Flag)
        (ampm == 0 ? ui->RBAM : ui->RMPM)->setChecked(true);

    const bool ok = dialog.exec() == QDialog::Accepted;
    mSetAlarmForm = nullptr;
    if (!ok)
        return;
    hour = int16_t(ui->SpinEdit1->value());
    minute = int16_t(ui->SpinEdit2->value());
    if (wakeUp)
        Radiou.StartRecordFlag = ui->StartRecord->isChecked();
    if (!Radiou.Format24Flag) {
        if (ui->RBAM->isChecked())
            ampm = 0;
        else if (ui->RMPM->isChecked())
            ampm = 1;
        TransformTo24(hour, minute, ampm);
    }
    mForm.SaveSleepWakeTime(section, hour, minute);
    // Confirmed on the current minute, the alarm fires at the next tick.
    if (wakeUp) {
        mForm.GetWakeUpAlarm();
        Radiou.WakeFired = false;
    } else {
        mForm.GetSleepAlarm();
        Radiou.SleepFired = false;
    }
}

void AlarmClock::DoSleep()
{
    // A scan is stopped and the alarm tried again at the next tick of its minute.
    if (Radiou.BusyState >= cmdScanUp) {
        mForm.VarnelRadio->StopScan();
        return;
    }
    ActionScope action(*this, kSleepTextId);
    if (Radiou.MediaState != btStop) {
        // The end of the playback or recording must neither switch the receiver back on
        // nor restart the level meter.
        Radiou.RadioWasOn = false;
        PressIgnoringErrors(*mForm.Form()->MediaPlayer1, btStop);
        waitForIdleRecorder();
    }
    plat::WaitProcessingMessages(kActionPauseMs);
    mForm.PowerOffButtonClick(&mForm);
    Radiou.SleepFired = true;
}

void AlarmClock::DoWakeUp()
{
    if (Radiou.BusyState >= cmdScanUp) {
        mForm.VarnelRadio->StopScan();
        return;
    }
    // A playback, a recording or a drag that holds a playback is left alone; the next
    // tick of the minute tries again. The skip states are short and run on.
    if (Radiou.MediaState == btPlay || Radiou.MediaState == btRecord || Radiou.DragState == btPlay)
        return;
    ActionScope action(*this, kWakeUpTextId);
    mForm.PowerOnButtonClick(&mForm);
    plat::WaitProcessingMessages(kActionPauseMs);
    if (Radiou.StartRecordFlag)
        PressIgnoringErrors(*mForm.Form()->MediaPlayer1, btRecord);
    Radiou.WakeFired = true;
}

void AlarmClock::waitForIdleRecorder()
{
    const uint32_t start = plat::GetTickCount();
    while (Radiou.MediaState != btStop && plat::GetTickCount() - start < kIdleWaitMs)
        plat::ProcessMessagesUntil(start + kIdleWaitMs);
}

} // namespace radio
