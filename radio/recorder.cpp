#include "radio/recorder.h"

#include "controls/animate.h"
#include "controls/qelbmp.h"
#include "controls/slideru.h"
#include "platform/core/format.h"
#include "platform/vcl/messages.h"
#include "platform/core/ticks.h"
#include "platform/core/timer.h"
#include "platform/core/wait.h"
#include "platform/gdi/registry.h"
#include "platform/vcl/clickfilter.h"
#include "platform/vcl/focus.h"
#include "radio/radiou.h"
#include "radio/receiverdisplay.h"
#include "radio/settingsfile.h"
#include "ui_radiou.h"

#include <QScopeGuard>

#include <utility>

namespace radio {

namespace {

constexpr uint32_t kMediaTimerMs = 100;
constexpr int32_t kSkipMs = 3000;
constexpr int16_t kAnimationMs = 100;
constexpr int16_t kDoorFrames = 4;
constexpr int16_t kDoorShut = kDoorFrames - 1;
constexpr int16_t kReelFrames = 13;
constexpr int16_t kReelsAtLoad = 10;
constexpr int kReelSpinSteps = 8;
// A wait turn's longest block; the waits look at their condition after every message.
constexpr uint32_t kWaitTurnMs = 100;

} // namespace

QString MediaTimeText(int64_t ms)
{
    const int64_t seconds = ms / 1000;
    return plat::Format(QStringLiteral("%3d:%.2d.%.2d"), {seconds / 60, seconds % 60, (ms % 1000) / 10});
}

RecorderPanel::RecorderPanel(QObject* parent, TRadiouState& radiou, Wiring wiring)
    : QObject(parent), Radiou(radiou), mWiring(std::move(wiring))
{
    Ui::TMainForm& ui = mWiring.ui;
    ui.MediaTrack->SetOrientation(slHoriz);
    ui.MediaTrack->SetSegNo(20);
    ui.MediaTrack->SetTrackWidth(4);
    ui.MediaTrack->SetTrackColor(plat::clBlack);
    ui.MediaTrack->SetThumbHeight(9);
    ui.MediaTrack->SetThumbColor(plat::clBtnFace);
    ui.MediaTrack->SetMinimum(0);
    ui.MediaTrack->SetMaximum(1);
    ui.MediaTrack->SetValue(0);

    TMediaPlayer* player = ui.MediaPlayer1;
    player->SetDeviceType(TMPDeviceTypes::dtWaveAudio);
    player->SetVisibleButtons({btPlay, btStop, btNext, btPrev, btRecord});
    // The recorder sets the buttons itself, from its own state (EnableButtons): the
    // player's automatic enabling comes after the handlers and cannot know that Next
    // and Prev leave a recording running or that a press was cancelled.
    player->SetAutoEnable(false);
    player->SetAutoRewind(true);
    player->SetEnabledButtons({});

    ui.QelBmp1->SetBitMap(plat::LoadBitmap(QStringLiteral("Recorder")));
    ui.QelBmp1->SetTransparentColor(plat::clSilver);

    ui.WaveRecorder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui.WaveRecorder->setLineWidth(1);
    // The pictures go in as a form loads them: the controls keep their sizes.
    ui.Animated1->LoadBitMap(plat::LoadBitmap(QStringLiteral("Door")));
    ui.Animated1->SetVertical(true);
    ui.Animated1->SetFrameCount(kDoorFrames);
    ui.Animated1->SetInterval(kAnimationMs);
    ui.Animated1->SetLoop(false);
    ui.Animated1->SetTransparentColor(plat::clSilver);
    ui.Animated1->SetFrame(0);
    ui.Animated2->LoadBitMap(plat::LoadBitmap(QStringLiteral("Reels")));
    ui.Animated2->SetFrameCount(kReelFrames);
    ui.Animated2->SetInterval(kAnimationMs);
    ui.Animated2->SetLoop(true);
    ui.Animated2->SetTransparentColor(plat::clSilver);
    ui.Animated2->SetFrame(kReelsAtLoad);
    ui.Animated2->hide();

    // The time labels change ten times a second while playing: painting their own
    // background spares the group box beneath (frame and title) a repaint each time.
    for (QLabel* label : {ui.MediaLen, ui.MediaCur})
        label->setAutoFillBackground(true);

    MediaTimer = new plat::Timer(this);
    MediaTimer->SetInterval(kMediaTimerMs);

    // Other units press the buttons too: the idle hook, the alarms, the miniature window.
    player->OnClick = [this](QObject* s, TMPBtnType b, bool& d) { MediaPlayer1Click(s, b, d); };
    player->OnPostClick = [this](QObject* s, TMPBtnType b) { MediaPlayer1PostClick(s, b); };
    player->OnNotify = [this](QObject* s) { MediaPlayer1Notify(s); };
    MediaTimer->OnTimer = [this](QObject* s) { MediaTimerTimer(s); };
    ui.MediaTrack->OnValueChange = [this](QObject* s) { MediaTrackValueChange(s); };
    ui.MediaTrack->OnMouseUp = [this](QObject* s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        MediaTrackMouseUp(s, b, sh, x, y);
    };
    auto waveRecorderClick = [this](QObject* s) { WaveRecorderClick(s); };
    plat::SetOnClick(ui.WaveRecorder, waveRecorderClick);
    ui.Animated1->OnClick = waveRecorderClick;
    ui.Animated2->OnClick = waveRecorderClick;
    for (QWidget* part : std::initializer_list<QWidget*>{ui.FreeResource, ui.FreeDisk, ui.FreeGauge})
        plat::SetOnClick(part, [this](QObject* s) { FreeResourceClick(s); });
}

RecorderPanel::~RecorderPanel() = default;

void RecorderPanel::MediaPlayer1Click(QObject*, TMPBtnType Button, bool& DoDefault)
{
    // Whatever the press did, the buttons show the state it left.
    const auto enable = qScopeGuard([this] { EnableButtons(); });
    if (mWiring.deferDuringScan(Deferred::MediaButton, nullptr, {})) {
        Radiou.PendingMediaButton = Button;
        DoDefault = false;
        return;
    }
    TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    int32_t Len = 0;
    try {
        Len = player->Length();
    } catch (const EMCIDeviceError&) {
        DoDefault = false; // no file is loaded: every button does nothing
        return;
    }
    if (player->Error() != 0) {
        DoDefault = false;
        return;
    }
    switch (Button) {
    case btPlay: playPressed(DoDefault, Len); break;
    case btNext: nextPressed(DoDefault, Len); break;
    case btPrev: prevPressed(DoDefault); break;
    case btRecord: recordPressed(DoDefault, Len); break;
    default: break; // Stop: the player stops, then the post-click ends the run
    }
}

bool RecorderPanel::deviceTestPassed(bool record)
{
    TMediaPlayer* tester = &mWiring.tester;
    // A closed test player raises here, as the class library's player does; the error box
    // shows it and the press goes no further.
    record ? tester->StartRecording() : tester->Play();
    if (tester->Error() != 0) {
        plat::MessageDlg(tester->ErrorMessage(), plat::TMsgDlgType::mtInformation, plat::mbOK);
        return false;
    }
    tester->Stop();
    return true;
}

void RecorderPanel::abandonResume()
{
    // A resumption that cannot play ends the playback, as its end would have: the
    // receiver comes back.
    Radiou.DragState = btStop;
    Radiou.MediaState = btPlay;
    StopPlayRecord();
}

void RecorderPanel::playPressed(bool& DoDefault, int32_t Len)
{
    Ui::TMainForm& ui = mWiring.ui;
    if (!mWiring.wave.RecordOn()) {
        bool passed = false;
        try {
            passed = deviceTestPassed(false);
        } catch (...) {
            if (mResuming)
                abandonResume();
            throw;
        }
        if (!passed) {
            // Cancelled: the player must not play behind the recorder's back.
            DoDefault = false;
            if (mResuming)
                abandonResume();
            return;
        }
    }
    if (Len < 1) {
        ui.MediaTrack->SetMaximum(1);
        DoDefault = false;
        return;
    }
    ui.MediaTrack->SetMaximum(Len);
    MediaTimer->Start();
    ui.MediaPlayer1->SetNotify(true);
    Radiou.MediaState = btPlay;
    if (!ResumePlay) {
        if (mWiring.radio.Power()) {
            mWiring.powerOff(ui.PowerOffButton);
            Radiou.RadioWasOn = true;
        } else {
            plat::DisableHandingFocusTo(ui.PowerOnButton, ui.PowerOffButton);
        }
        plat::MessageWaitScope waiting;
        while (mWiring.radio.Power() && Radiou.MediaState == btPlay)
            plat::ProcessMessagesUntil(plat::GetTickCount() + kWaitTurnMs);
    }
    startLamps();
    WaveRecorder_Play();
}

void RecorderPanel::nextPressed(bool& DoDefault, int32_t Len)
{
    DoDefault = false;
    if (Len < 1 || Radiou.MediaState == btRecord)
        return;
    TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    const int32_t position = player->Position();
    if (position < Len)
        WaveRecorder_Next();
    player->Seek(int32_t(std::min<int64_t>(int64_t(position) + kSkipMs, Len)));
    if (Radiou.MediaState == btPlay)
        Radiou.MediaState = btNext;
    ShowCurrentMedia();
}

void RecorderPanel::prevPressed(bool& DoDefault)
{
    DoDefault = false;
    if (Radiou.MediaState == btRecord)
        return;
    TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    const int32_t position = player->Position();
    if (position > 0)
        WaveRecorder_Prev();
    player->Seek(std::max(position - kSkipMs, 0));
    ShowCurrentMedia();
    if (Radiou.MediaState == btPlay)
        Radiou.MediaState = btPrev;
}

void RecorderPanel::recordPressed(bool& DoDefault, int32_t Len)
{
    Ui::TMainForm& ui = mWiring.ui;
    if (!mWiring.wave.RecordOn() && !deviceTestPassed(true)) {
        DoDefault = false;
        return;
    }
    if (mWiring.radio.Power()) {
        Radiou.RadioWasOn = true;
        mWiring.turnVolumeIndicator(false);
        plat::DisableHandingFocusTo(ui.PowerOffButton, ui.PowerOnButton);
    } else {
        plat::DisableHandingFocusTo(ui.PowerOnButton, ui.PowerOffButton);
    }
    // Appended to the end of the loaded sound, wherever the position was.
    ui.MediaPlayer1->Seek(Len);
    MediaTimer->Start();
    Radiou.MediaState = btRecord;
    startLamps();
    WaveRecorder_Play();
    Radiou.DataChanged = true;
    ShowCurrentMedia();
    ui.MediaTrack->setEnabled(false);
}

void RecorderPanel::MediaPlayer1PostClick(QObject*, TMPBtnType Button)
{
    if (Button == btPlay || Button == btRecord)
        mAwaitingEnd = true;
    else if (Button == btStop)
        StopPlayRecord();
}

void RecorderPanel::MediaPlayer1Notify(QObject*)
{
    // The notice of the stop that began a drag is no end of the playback. Nor is the late
    // notice of a run that was stopped by a press and already ended here: it comes while
    // the next run is being started (nothing awaited yet) or runs (the player busy), and
    // would end that one.
    const TMPModes mode = mWiring.ui.MediaPlayer1->Mode();
    if (Radiou.DragState == btStop && mAwaitingEnd && mode != TMPModes::mpPlaying && mode != TMPModes::mpRecording)
        StopPlayRecord();
}

void RecorderPanel::pressResumingPlay()
{
    const auto reset = qScopeGuard([this] { mResuming = false; });
    mResuming = true;
    mWiring.ui.MediaPlayer1->Click(btPlay);
}

void RecorderPanel::StopPlayRecord()
{
    Ui::TMainForm& ui = mWiring.ui;
    const auto enable = qScopeGuard([this] { EnableButtons(); });
    ShowTotalMedia();
    ShowCurrentMedia();
    switch (Radiou.MediaState) {
    case btNext:
    case btPrev: {
        // A skip ended the playback: it goes on from the new position.
        WaveRecorder_Stop();
        const auto reset = qScopeGuard([this] { ResumePlay = false; });
        ResumePlay = true;
        pressResumingPlay();
        break;
    }
    case btPlay:
        Radiou.MediaState = btStop;
        mAwaitingEnd = false;
        StopLamps();
        WaveRecorder_Stop();
        MediaTimer->Stop();
        if (Radiou.RadioWasOn) {
            Radiou.RadioWasOn = false;
            mWiring.powerOn(ui.PowerOnButton);
        } else {
            ui.PowerOnButton->setEnabled(true);
        }
        break;
    case btRecord: {
        Radiou.MediaState = btStop;
        mAwaitingEnd = false;
        StopLamps();
        WaveRecorder_Stop();
        MediaTimer->Stop();
        int32_t length = 0;
        try {
            length = ui.MediaPlayer1->Length();
            ui.MediaPlayer1->Seek(0);
        } catch (const EMCIDeviceError&) {
            // Closed meanwhile: nothing is loaded to go back to.
        }
        ui.MediaTrack->SetMaximum(std::max(length, 1));
        // The slider back at 0, and the position label with it, not left at the end.
        ShowCurrentMedia();
        ui.MediaTrack->setEnabled(true);
        if (Radiou.RadioWasOn) {
            if (Radiou.VolumeIndicatorEnabledFlag && !mWiring.turnVolumeIndicator(true))
                ui.VolumeIndicator->setChecked(false);
            Radiou.RadioWasOn = false;
            ui.PowerOffButton->setEnabled(true);
        } else {
            ui.PowerOnButton->setEnabled(true);
        }
        break;
    }
    default:
        break; // idle: a late notice after a stop
    }
}

void RecorderPanel::EndRunning()
{
    if (Radiou.MediaState == btStop && Radiou.DragState == btStop)
        return;
    try {
        mWiring.ui.MediaPlayer1->Stop();
    } catch (const EMCIDeviceError&) {
        // Already closed; the state is ended all the same.
    }
    if (Radiou.MediaState != btRecord) {
        // A skip or a drag under way is a playback too, and is not to resume.
        Radiou.DragState = btStop;
        ResumePlay = false;
        Radiou.MediaState = btPlay;
    }
    StopPlayRecord();
}

void RecorderPanel::EnableButtons()
{
    TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    if (player->Mode() == TMPModes::mpNotReady)
        player->SetEnabledButtons({});
    else if (Radiou.MediaState == btStop)
        player->SetEnabledButtons({btPlay, btNext, btPrev, btRecord});
    else
        player->SetEnabledButtons({btStop, btNext, btPrev});
}

void RecorderPanel::MediaTimerTimer(QObject*)
{
    if (Radiou.MediaState == btPlay) {
        ShowCurrentMedia();
    } else if (Radiou.MediaState == btRecord) {
        mWiring.showFreeSpace();
        ShowTotalMedia();
    }
}

void RecorderPanel::MediaTrackValueChange(QObject*)
{
    Ui::TMainForm& ui = mWiring.ui;
    if (!ui.MediaTrack->Dragging)
        return;
    const int32_t value = ui.MediaTrack->Value();
    if (Radiou.MediaState == btPlay) {
        // The first step of a drag during a playback: the sound stops until the release.
        Radiou.DragState = btPlay;
        ResumePlay = true;
        Radiou.MediaState = btStop;
        try {
            ui.MediaPlayer1->Stop();
        } catch (const EMCIDeviceError&) {
        }
        StopLamps();
        WaveRecorder_Stop();
        LastTrackPos = value;
        EnableButtons();
        return;
    }
    if (value > LastTrackPos)
        ui.Animated2->SetFrame(int16_t(ui.Animated2->Frame() + 1));
    else if (value < LastTrackPos)
        ui.Animated2->SetFrame(int16_t(ui.Animated2->Frame() - 1));
    LastTrackPos = value;
    ui.MediaCur->setText(MediaTimeText(value));
}

void RecorderPanel::MediaTrackMouseUp(QObject*, plat::TMouseButton, plat::TShiftState, int, int)
{
    Ui::TMainForm& ui = mWiring.ui;
    if (!ui.MediaTrack->Dragging)
        return;
    try {
        ui.MediaPlayer1->Seek(ui.MediaTrack->Value());
    } catch (const EMCIDeviceError&) {
        // No file to seek in: the labels show where the player stands.
    }
    ShowCurrentMedia();
    if (Radiou.DragState == btPlay && ResumePlay) {
        const auto reset = qScopeGuard([this] { Radiou.DragState = btStop; });
        ResumePlay = false;
        pressResumingPlay();
    }
}

int32_t RecorderPanel::guardedPosition()
{
    TMediaPlayer* player = mWiring.ui.MediaPlayer1;
    try {
        const int32_t position = player->Position();
        return player->Error() == 0 ? position : 0;
    } catch (const EMCIDeviceError&) {
        return 0;
    }
}

void RecorderPanel::ShowTotalMedia()
{
    int32_t length = 0;
    try {
        length = mWiring.ui.MediaPlayer1->Length();
    } catch (const EMCIDeviceError&) {
    }
    mWiring.ui.MediaLen->setText(MediaTimeText(length));
}

void RecorderPanel::ShowCurrentMedia()
{
    const int32_t position = guardedPosition();
    // The label first: the slider's repaint at once then takes the label's along, one
    // painting and one flush to the screen where there would be two.
    mWiring.ui.MediaCur->setText(MediaTimeText(position));
    mWiring.ui.MediaTrack->SetValue(position);
}

void RecorderPanel::startLamps()
{
    mWiring.display.SetLampBlinking(true);
}

void RecorderPanel::StopLamps()
{
    // Whatever frame the blinking had reached, the lamps go back to saying whether the
    // receiver is on.
    ReceiverDisplay& display = mWiring.display;
    display.SetLampLit(mWiring.radio.Power());
    display.SetLampBlinking(false);
}

void RecorderPanel::WaveRecorderClick(QObject*)
{
    FreeResourceShow();
}

void RecorderPanel::FreeResourceClick(QObject*)
{
    WaveRecorderShow();
}

void RecorderPanel::WaveRecorderShow()
{
    mWiring.ui.FreeResource->hide();
    mWiring.ui.WaveRecorder->show();
    mWiring.settings.Write(QStringLiteral("Basic"), QStringLiteral("Cassette"), QStringLiteral("1"));
}

void RecorderPanel::FreeResourceShow()
{
    mWiring.ui.WaveRecorder->hide();
    mWiring.ui.FreeResource->show();
    mWiring.settings.Write(QStringLiteral("Basic"), QStringLiteral("Cassette"), QStringLiteral("0"));
}

void RecorderPanel::WaveRecorder_Open()
{
    if (CassetteState == 0)
        return;
    CassetteState = 0;
    TAnimated* reels = mWiring.ui.Animated2;
    reels->SetPlay(false);
    reels->hide();
    TAnimated* door = mWiring.ui.Animated1;
    door->SetReverse(true);
    door->SetLoop(false);
    door->SetPlay(true);
}

void RecorderPanel::WaveRecorder_Close()
{
    if (CassetteState == 1)
        return;
    TAnimated* door = mWiring.ui.Animated1;
    CassetteState = 1;
    if (door->Frame() == kDoorShut) {
        // An opening that has not yet moved it: a run from the shut frame would first
        // throw the door wide open.
        door->SetPlay(false);
        return;
    }
    door->SetReverse(false);
    door->SetLoop(false);
    door->SetPlay(true);
    // The door is shut before the caller goes on. An opening that comes meanwhile (a
    // handler run by the wait) ends the wait, or it would never see the door shut.
    plat::MessageWaitScope waiting;
    while (CassetteState == 1 && door->Frame() != kDoorShut && door->Play())
        plat::ProcessMessagesUntil(plat::GetTickCount() + kWaitTurnMs);
}

void RecorderPanel::WaveRecorder_Play()
{
    if (CassetteState == 2)
        return;
    if (CassetteState == 0)
        WaveRecorder_Close();
    TAnimated* reels = mWiring.ui.Animated2;
    reels->SetFrame(1);
    reels->SetInterval(kAnimationMs);
    reels->SetReverse(false);
    reels->show();
    reels->SetPlay(true);
    CassetteState = 2;
}

void RecorderPanel::WaveRecorder_Stop()
{
    if (CassetteState != 2)
        return;
    CassetteState = 1;
    mWiring.ui.Animated2->SetPlay(false);
}

void RecorderPanel::spinReels(int16_t step)
{
    if (CassetteState == 0)
        WaveRecorder_Close();
    TAnimated* reels = mWiring.ui.Animated2;
    for (int i = 0; i < kReelSpinSteps; ++i)
        reels->SetFrame(int16_t(reels->Frame() + step));
}

void RecorderPanel::WaveRecorder_Prev()
{
    spinReels(-1);
}

void RecorderPanel::WaveRecorder_Next()
{
    spinReels(1);
}

} // namespace radio
