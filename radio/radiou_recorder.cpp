// The main window's entry points into the recorder and its wave files: the menu, the
// idle hook, the settings loader, the start and the close call these, and so do the
// units that press the recorder's buttons.
#include "radio/radiou.h"

#include "radio/recorder.h"
#include "radio/wavefiles.h"

namespace radio {

// DoDefault is passed on by reference, so whatever the recorder writes to it reaches the caller
// that raised the click.
void TMainForm::MediaPlayer1Click(QObject* Sender, TMPBtnType Button, bool& DoDefault)
{
    mRecorder->MediaPlayer1Click(Sender, Button, DoDefault);
}

void TMainForm::MediaPlayer1PostClick(QObject* Sender, TMPBtnType Button)
{
    mRecorder->MediaPlayer1PostClick(Sender, Button);
}

void TMainForm::MediaPlayer1Notify(QObject* Sender)
{
    mRecorder->MediaPlayer1Notify(Sender);
}

void TMainForm::StopPlayRecord()
{
    // No forwarder here tests its pointer, so mRecorder and mWaveFiles must exist before the first
    // call. LoadSettings already uses mRecorder at start.
    mRecorder->StopPlayRecord();
}

void TMainForm::MediaTimerTimer(QObject* Sender)
{
    mRecorder->MediaTimerTimer(Sender);
}

void TMainForm::MediaTrackValueChange(QObject* Sender)
{
    mRecorder->MediaTrackValueChange(Sender);
}

void TMainForm::MediaTrackMouseUp(QObject* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X, int Y)
{
    mRecorder->MediaTrackMouseUp(Sender, Button, Shift, X, Y);
}

void TMainForm::ShowTotalMedia()
{
    mRecorder->ShowTotalMedia();
}

void TMainForm::ShowCurrentMedia()
{
    mRecorder->ShowCurrentMedia();
}

void TMainForm::WaveRecorderClick(QObject* Sender)
{
    mRecorder->WaveRecorderClick(Sender);
}

void TMainForm::FreeResourceClick(QObject* Sender)
{
    mRecorder->FreeResourceClick(Sender);
}

// LoadSettings picks between this view and FreeResourceShow by the "Cassette" value: 1 leads here,
// 0 to the other.
void TMainForm::WaveRecorderShow()
{
    mRecorder->WaveRecorderShow();
}

void TMainForm::FreeResourceShow()
{
    mRecorder->FreeResourceShow();
}

void TMainForm::WaveRecorder_Open()
{
    mRecorder->WaveRecorder_Open();
}

void TMainForm::WaveRecorder_Close()
{
    mRecorder->WaveRecorder_Close();
}

void TMainForm::WaveRecorder_Play()
{
    mRecorder->WaveRecorder_Play();
}

void TMainForm::WaveRecorder_Stop()
{
    mRecorder->WaveRecorder_Stop();
}

void TMainForm::WaveRecorder_Prev()
{
    mRecorder->WaveRecorder_Prev();
}

void TMainForm::WaveRecorder_Next()
{
    mRecorder->WaveRecorder_Next();
}

void TMainForm::NewWave()
{
    // Runs at once even during a scan; only the menu handlers below ask DeferDuringScan first.
    mWaveFiles->NewWave();
}

void TMainForm::New1Click()
{
    // A true result means the click must not go on now. The lambda re-enters this same method, so
    // a later run meets the scan check again. It captures a bare this and must not be run after
    // the window is gone.
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { New1Click(); }))
        return;
    mWaveFiles->New1Click();
}

void TMainForm::Open1Click()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { Open1Click(); }))
        return;
    mWaveFiles->Open1Click();
}

void TMainForm::Save1Click()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { Save1Click(); }))
        return;
    mWaveFiles->Save1Click();
}

void TMainForm::SaveAs1Click()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { SaveAs1Click(); }))
        return;
    mWaveFiles->SaveAs1Click();
}

void TMainForm::RecorderSetting1Click()
{
    // LoadSettings accepts only 1 or 2 channels, 11025, 22050 or 44100 samples and 8 or 16 bits. A
    // saved rate of 48000 would be back at 11025 after the next start, so a new choice has to be
    // added there too.
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { RecorderSetting1Click(); }))
        return;
    mWaveFiles->RecorderSetting1Click();
}

bool TMainForm::QueryWaveDataChanged()
{
    return mWaveFiles->QueryWaveDataChanged();
}

int16_t TMainForm::GetSystemDrive()
{
    return mWaveFiles->GetSystemDrive();
}

void TMainForm::ShowFreeSpace()
{
    mWaveFiles->ShowFreeSpace();
}

} // namespace radio
