#pragma once

#include "platform/vcl/control.h"
#include "platform/vcl/mediaplayer.h"
#include "radio/deferral.h"

#include <QObject>

#include <cstdint>
#include <functional>

class TVarnelRadio;
class TWave;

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

// The recorder and player of the main window: what the five buttons of MediaPlayer1 do,
// the radio and the level meter around a playback or a recording, skips and drags of the
// position slider, the time labels, the blinking lamps and the cassette panel. Its state
// is partly its own (the cassette and a playback that is to go on) and partly the window's
// shared record (Radiou.MediaState, DragState, RadioWasOn, DataChanged), which other units
// read and clear.
// The main window owns it; the recorder's controls connect to it, and the idle hook, the
// alarms and the miniature window press its buttons through MediaPlayer1->Click.
class RecorderPanel : public QObject
{
    Q_OBJECT
public:
    // What the window hands the recorder: its form with the recorder's controls, the
    // receiver's display (whose lamp and bars it sets), the components it drives,
    // radio.ini, and what it asks of the window.
    struct Wiring
    {
        Ui::TMainForm& ui;
        ReceiverDisplay& display;
        TVarnelRadio& radio;
        TWave& wave;
        TMediaPlayer& tester; // the device test before a playback or a recording
        RadioSettings& settings;
        // The power buttons' handlers, each with its button as the sender.
        std::function<void(QObject* Sender)> powerOn;
        std::function<void(QObject* Sender)> powerOff;
        // The level meter's switch; false when it could not be switched on.
        std::function<bool(bool On)> turnVolumeIndicator;
        std::function<void()> showFreeSpace;
        // The window's deferral of a command while a scan runs (see
        // TMainForm::DeferDuringScan).
        DeferDuringScanFn deferDuringScan;
    };

    // Applies the recorder controls' settings and connects their events to its handlers.
    RecorderPanel(QObject* parent, TRadiouState& radiou, Wiring wiring);
    ~RecorderPanel() override;

    void MediaPlayer1Click(QObject* Sender, TMPBtnType Button, bool& DoDefault);
    void MediaPlayer1PostClick(QObject* Sender, TMPBtnType Button);
    void MediaPlayer1Notify(QObject* Sender);
    void StopPlayRecord();
    void MediaTimerTimer(QObject* Sender);
    void MediaTrackValueChange(QObject* Sender);
    void MediaTrackMouseUp(QObject* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y);
    void ShowTotalMedia();
    void ShowCurrentMedia();

    void WaveRecorderClick(QObject* Sender);
    void FreeResourceClick(QObject* Sender);
    void WaveRecorderShow();
    void FreeResourceShow();

    void WaveRecorder_Open();
    void WaveRecorder_Close();
    void WaveRecorder_Play();
    void WaveRecorder_Stop();
    void WaveRecorder_Prev();
    void WaveRecorder_Next();

    // A playback, skip, drag or recording that runs is ended as its own end would end it
    // (the receiver and the meter come back), before the player is closed: a closed
    // player never notifies, so the recorder would otherwise stay busy for good.
    void EndRunning();
    // Both lamps, the main window's and the miniature window's, stop blinking and show
    // the receiver: lit while it is on, dark while it is off.
    void StopLamps();
    // Sets the player's buttons from the recorder's state: Play and Record exactly while
    // idle, Stop while busy, Next and Prev while a file is loaded, none without one.
    void EnableButtons();

    // Follows the player while it plays or records; 100 ms, off at start.
    plat::Timer* MediaTimer = nullptr;
    // MediaTrack's value at the previous drag step: the direction the reels turn.
    int32_t LastTrackPos = 0;
    // A skip or a drag stopped the playback, which is to go on from the new position.
    bool ResumePlay = false;
    // The cassette panel: 0 the door open, 1 shut, 2 the reels turning.
    uint8_t CassetteState = 0;

private:
    void playPressed(bool& DoDefault, int32_t Len);
    void nextPressed(bool& DoDefault, int32_t Len);
    void prevPressed(bool& DoDefault);
    void recordPressed(bool& DoDefault, int32_t Len);
    bool deviceTestPassed(bool record);
    void abandonResume();
    void pressResumingPlay();
    void startLamps();
    void spinReels(int16_t step);
    int32_t guardedPosition();

    TRadiouState& Radiou;
    Wiring mWiring;
    // A Play that the program presses to go on after a skip or a drag: a failed device
    // test then ends the playback instead of leaving it half-stopped.
    bool mResuming = false;
    // A play or recording that the player started is to end with its notice; cleared when
    // the recorder has ended it, so that the notice, coming late, ends nothing else.
    bool mAwaitingEnd = false;
};

// A time in milliseconds as the time labels show it: minutes in three places, seconds and
// hundredths in two ("  1:15.25").
QString MediaTimeText(int64_t ms);

} // namespace radio
