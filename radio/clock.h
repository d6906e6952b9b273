#pragma once

#include "platform/vcl/mediaplayer.h"
#include "radio/deferral.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class TVarnelRadio;

namespace plat {
class Timer;
}

namespace Ui {
class TMainForm;
}

namespace radio {

class RadioSettings;
class ReceiverDisplay;
struct TRadiouState;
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
// switch the receiver while the program keeps running; it reads and writes the alarms'
// keys of radio.ini. The alarm times and switches live in the shared record; the tick, the
// menu's switches and the two alarm buttons connect to it, and the actions call back into
// the main window's power handlers and press the recorder's buttons.
class AlarmClock : public QObject
{
    Q_OBJECT
public:
    // What the window hands the clock: its form with the clock, the alarm controls and
    // the recorder, the receiver's display (whose stereo text it sets), the receiver, the
    // one-second tick, radio.ini, and what it asks of the window.
    struct Wiring
    {
        Ui::TMainForm& ui;
        ReceiverDisplay& display;
        TVarnelRadio& radio;
        plat::Timer& tick;
        RadioSettings& settings;
        // The power buttons' handlers as an alarm presses them.
        std::function<void()> powerOn;
        std::function<void()> powerOff;
        // The window's deferral of a command while a scan runs (see
        // TMainForm::DeferDuringScan).
        DeferDuringScanFn deferDuringScan;
    };

    // Connects the tick, the alarm switches and buttons and the 12/24-hour item.
    AlarmClock(QObject* parent, TRadiouState& radiou, Wiring wiring);

    void SysTimerTimer();
    void SleepEnabledClick();
    void WakeUpEnabledClick();
    void N24HourFormat1Click();
    void SleepButtonClick();
    void WakeUpButtonClick();
    void DoSleep();
    void DoWakeUp();
    void SetAlarmForm24Format();

    // The alarms' keys of radio.ini: [Sleep] and [WakeUp] Hour and Min, and the wake-up's
    // StartRecord. A value out of range is pulled into it.
    void GetSleepWakeTime(const QString& Section, int16_t& Hour, int16_t& Min);
    void SaveSleepWakeTime(const QString& Section, int16_t Hour, int16_t Min);
    void GetSleepAlarm();
    void GetWakeUpAlarm();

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

    TRadiouState& Radiou;
    Wiring mWiring;
    QPointer<TSetAlarmForm> mSetAlarmForm;
    QPointer<TSplashForm> mSplashForm;
};

} // namespace radio
