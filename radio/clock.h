#pragma once

#include "platform/vcl/mediaplayer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace radio {

class TMainForm;
class TSetAlarmForm;
class TSplashForm;

// 12-hour form: AMPM 0 for AM, 1 for PM. Min is carried along untouched.
void TransformTo24(int16_t& Hour, int16_t& Min, int16_t& AMPM);
void TransformToAMPM(int16_t& Hour, int16_t& Min, int16_t& AMPM);

// A press of a recorder button by the program where a failure must not stop what it is
// part of (an alarm, the miniature window's power button): what the press raises is let
// pass.
void PressIgnoringErrors(TMediaPlayer& player, TMPBtnType button);

// The main window's sense of time: the clock text of every tick, the sleep and wake-up
// alarms with their switches and dialog, the 12/24-hour choice, and the two actions that
// switch the receiver while the program keeps running. Its state lives in the shared
// record (the alarm times and switches); the tick, the menu's switches and the two alarm
// buttons connect to it, and the actions call back into the main window's power handlers
// and press the recorder's buttons.
class AlarmClock : public QObject
{
    Q_OBJECT
public:
    // Connects the tick, the alarm switches and buttons and the 12/24-hour item.
    explicit AlarmClock(TMainForm& form);

    void SysTimerTimer();
    void SleepEnabledClick();
    void WakeUpEnabledClick();
    void N24HourFormat1Click();
    void SleepButtonClick();
    void WakeUpButtonClick();
    void DoSleep();
    void DoWakeUp();
    void SetAlarmForm24Format();

    // The banner while an action runs; otherwise null.
    TSplashForm* SplashForm() const;

    // The alarm already ran in its minute; any other minute makes it ready again.
    bool SleepFired = false;
    bool WakeFired = false;

private:
    class ActionScope;

    void alarmDialog(const QString& section);
    void showStereo();
    // Waits, processing messages, until the recorder is idle or the bound has passed.
    void waitForIdleRecorder();

    TMainForm& mForm;
    QPointer<TSetAlarmForm> mSetAlarmForm;
    QPointer<TSplashForm> mSplashForm;
};

} // namespace radio
