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
#include <utility>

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
        mClock.mWiring.tick.Stop();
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
        mClock.mWiring.tick.Start();
    }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    AlarmClock& mClock;
};

AlarmClock::AlarmClock(QObject* parent, TRadiouState& radiou, Wiring wiring)
    : QObject(parent), Radiou(radiou), mWiring(std::move(wiring))
{
    Ui::TMainForm* ui = &mWiring.ui;
    mWiring.tick.OnTimer = [this](QObject*) { SysTimerTimer(); };
    connect(ui->SleepEnabled, &QAction::triggered, this, [this] { SleepEnabledClick(); });
    connect(ui->WakeUpEnabled, &QAction::triggered, this, [this] { WakeUpEnabledClick(); });
    connect(ui->N24HourFormat1, &QAction::triggered, this, [this] { N24HourFormat1Click(); });
    connect(ui->SleepButton, &QPushButton::clicked, this, [this] { SleepButtonClick(); });
    connect(ui->WakeUpButton, &QPushButton::clicked, this, [this] { WakeUpButtonClick(); });
}

TSplashForm* AlarmClock::SplashForm() const
{
    return mSplashForm;
}

void AlarmClock::SysTimerTimer()
{
    Ui::TMainForm* ui = &mWiring.ui;
    const QTime now = plat::Time();
    ui->CurrentTime->setText(TimeToStr(Radiou, now));
    const int hour = now.hour();
    const int minute = now.minute();
    // The sleep alarm first: with both in one minute the receiver ends up on.
    testAlarm(Radiou.SleepEnabledFlag, Radiou.SleepHour, Radiou.SleepMin, hour, minute, SleepFired,
              [this] { DoSleep(); });
    testAlarm(Radiou.WakeUpEnabledFlag, Radiou.WakeHour, Radiou.WakeMin, hour, minute, WakeFired,
              [this] { DoWakeUp(); });
    if (ui->HintFreq->isVisible() && !ui->SliderX1->Dragging)
        ui->HintFreq->hide();
    if (mWiring.radio.Power())
        showStereo();
}

void AlarmClock::showStereo()
{
    ReceiverDisplay& display = mWiring.display;
    if (mWiring.radio.GetStereo() == STEREO_MODE)
        display.SetStereo(QStringLiteral("Stereo"), plat::clRed);
    else
        display.SetStereoText(QString());
}

void AlarmClock::SleepEnabledClick()
{
    // The checkable item has already toggled its tick when it triggers.
    Ui::TMainForm* ui = &mWiring.ui;
    Radiou.SleepEnabledFlag = ui->SleepEnabled->isChecked();
    ui->SleepButton->setEnabled(Radiou.SleepEnabledFlag);
    mWiring.settings.WriteFlag(QStringLiteral("Basic"), QStringLiteral("SleepEnabled"), Radiou.SleepEnabledFlag);
}

void AlarmClock::WakeUpEnabledClick()
{
    Ui::TMainForm* ui = &mWiring.ui;
    Radiou.WakeUpEnabledFlag = ui->WakeUpEnabled->isChecked();
    ui->WakeUpButton->setEnabled(Radiou.WakeUpEnabledFlag);
    mWiring.settings.WriteFlag(QStringLiteral("Basic"), QStringLiteral("WakeUpEnabled"), Radiou.WakeUpEnabledFlag);
}

void AlarmClock::N24HourFormat1Click()
{
    Radiou.Format24Flag = mWiring.ui.N24HourFormat1->isChecked();
    SetLongTimeFormat(Radiou, Radiou.Format24Flag);
    mWiring.settings.WriteFlag(QStringLiteral("TimeZone"), QStringLiteral("Format24"), Radiou.Format24Flag);
    GetSleepAlarm();
    GetWakeUpAlarm();
}

void AlarmClock::SleepButtonClick()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { SleepButtonClick(); }))
        return;
    alarmDialog(kSleepSection);
}

void AlarmClock::WakeUpButtonClick()
{
    if (mWiring.deferDuringScan(Deferred::OpenWindow, nullptr, [this] { WakeUpButtonClick(); }))
        return;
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

void AlarmClock::GetSleepWakeTime(const QString& Section, int16_t& Hour, int16_t& Min)
{
    Hour = int16_t(mWiring.settings.ReadValue(Section, QStringLiteral("Hour")));
    Min = int16_t(mWiring.settings.ReadValue(Section, QStringLiteral("Min")));
    if (Hour > 24)
        Hour = int16_t(Hour % 24);
    else if (Hour < 0)
        Hour = 0;
    if (Min > 59)
        Min = 59;
    else if (Min < 0)
        Min = 0;
    if (Section != kSleepSection) {
        Radiou.StartRecordFlag = mWiring.settings.ReadValue(Section, QStringLiteral("StartRecord")) != 0;
        mWiring.settings.WriteFlag(Section, QStringLiteral("StartRecord"), Radiou.StartRecordFlag);
    }
}

void AlarmClock::SaveSleepWakeTime(const QString& Section, int16_t Hour, int16_t Min)
{
    mWiring.settings.Write(Section, QStringLiteral("Hour"), QString::number(Hour));
    mWiring.settings.Write(Section, QStringLiteral("Min"), QString::number(Min));
    if (Section != kSleepSection)
        mWiring.settings.WriteFlag(Section, QStringLiteral("StartRecord"), Radiou.StartRecordFlag);
}

void AlarmClock::GetSleepAlarm()
{
    GetSleepWakeTime(kSleepSection, Radiou.SleepHour, Radiou.SleepMin);
}

void AlarmClock::GetWakeUpAlarm()
{
    GetSleepWakeTime(kWakeUpSection, Radiou.WakeHour, Radiou.WakeMin);
}

void AlarmClock::alarmDialog(const QString& section)
{
    const bool wakeUp = section == kWakeUpSection;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t ampm = 0;
    // The wake-up section also brings StartRecordFlag up to date.
    GetSleepWakeTime(section, hour, minute);
    if (!Radiou.Format24Flag)
        TransformToAMPM(hour, minute, ampm);

    TSetAlarmForm dialog(Radiou);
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
    SaveSleepWakeTime(section, hour, minute);
    // Confirmed on the current minute, the alarm fires at the next tick.
    if (wakeUp) {
        GetWakeUpAlarm();
        WakeFired = false;
    } else {
        GetSleepAlarm();
        SleepFired = false;
    }
}

void AlarmClock::DoSleep()
{
    // A scan is stopped and the alarm tried again at the next tick of its minute.
    if (mWiring.deferDuringScan(Deferred::None, nullptr, {}))
        return;
    ActionScope action(*this, kSleepTextId);
    if (Radiou.MediaState != btStop) {
        // The end of the playback or recording must neither switch the receiver back on
        // nor restart the level meter.
        Radiou.RadioWasOn = false;
        PressIgnoringErrors(*mWiring.ui.MediaPlayer1, btStop);
        waitForIdleRecorder();
    }
    plat::WaitProcessingMessages(kActionPauseMs);
    mWiring.powerOff();
    SleepFired = true;
}

void AlarmClock::DoWakeUp()
{
    if (mWiring.deferDuringScan(Deferred::None, nullptr, {}))
        return;
    // A playback, a recording or a drag that holds a playback is left alone; the next
    // tick of the minute tries again. The skip states are short and run on.
    if (Radiou.MediaState == btPlay || Radiou.MediaState == btRecord || Radiou.DragState == btPlay)
        return;
    ActionScope action(*this, kWakeUpTextId);
    mWiring.powerOn();
    plat::WaitProcessingMessages(kActionPauseMs);
    if (Radiou.StartRecordFlag)
        PressIgnoringErrors(*mWiring.ui.MediaPlayer1, btRecord);
    WakeFired = true;
}

void AlarmClock::waitForIdleRecorder()
{
    const uint32_t start = plat::GetTickCount();
    while (Radiou.MediaState != btStop && plat::GetTickCount() - start < kIdleWaitMs)
        plat::ProcessMessagesUntil(start + kIdleWaitMs);
}

} // namespace radio
