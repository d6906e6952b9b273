#pragma once

#include "devices/mixer.h"
#include "devices/profile.h"
#include "devices/radiocom.h"
#include "devices/wave.h"
#include "platform/profile/privateprofile.h"
#include "platform/vcl/control.h"
#include "platform/vcl/mediaplayer.h"
#include "radio/deferral.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractButton;
class QMouseEvent;
class QRadioButton;
class TJustOne;
class TVumHint;

namespace plat {
class Timer;
}

namespace Ui {
class TMainForm;
}

namespace radio {

class AlarmClock;
class LevelMeter;
class MixerPanel;
class RadioSettings;
class ReceiverDisplay;
class RecorderPanel;
class TSmallForm;
class Tspform;
class WaveFiles;

// The state that the main window's handlers share. The main window owns it and hands it by
// reference to the units that use it; each member starts at the value given here, so a new
// window starts from a fresh record. State that one unit alone uses lives in that unit.
struct TRadiouState
{
    int16_t Page = 1;                 // current preset page, 1..20
    bool RadioOn = false;             // the receiver was switched on by this program
    bool SmallShown = false;          // the miniature window stands in for the main window
    bool FirstMainShow = true;        // the main window has not finished its first showing
    Busy BusyState = Busy::Idle;
    Deferred PendingCommand = Deferred::None; // the one deferred command
    QPointer<QObject> PendingSender;  // the control whose event was deferred
    uint8_t PendingMediaButton = 0;   // the media-player button of a deferred press
    bool BackHeld = false;
    bool FwdHeld = false;
    bool TuningPreset = false;        // key and left-button input is dropped meanwhile
    bool MixerEventsMuted = false;    // the radio line's notices are ignored by the mute ramp
    int16_t ConfiguredPort = 0;       // put back into the adapter after a failed search
    QString NoAdapterText;
    bool TurnOffRadioOnExitFlag = false;
    uint8_t MediaState = btStop;      // TMPBtnType ordinals: stop idle, play, next/prev, record
    uint8_t DragState = btStop;
    bool RadioWasOn = false;
    bool DataChanged = false;
    bool AmpView = true;              // oscilloscope (true) or level bars
    int16_t CurrentPresetButton = 0;  // the checked preset button 1..10, 0 none
    int16_t SystemDrive = 0;          // drive number of the Windows directory, A: = 1
    bool SettingsLossTold = false;    // the user knows that radio.ini cannot be written

    // Presets, 1-based as the file numbers them (index 0 is unused).
    std::array<float, 201> PresetFreq{};
    std::array<QString, 201> PresetAlias{};
    bool ShowAliasFlag = false;

    // Options read by the settings loader.
    int16_t ShowLEDWarningFlag = 0;
    bool SleepEnabledFlag = false;
    bool WakeUpEnabledFlag = false;
    bool VolumeIndicatorEnabledFlag = false;
    bool Format24Flag = false;
    // The long time format that every time of day is shown in (see SetLongTimeFormat).
    QString LongTimeFormat = QStringLiteral("hh:mm:ss AMPM");
    bool StartRecordFlag = false;
    int16_t SleepHour = 0;
    int16_t SleepMin = 0;
    int16_t WakeHour = 0;
    int16_t WakeMin = 0;
    int16_t RadioOutLine = 0;
    int16_t RadioInLine = 0;
    int16_t WaveOutLine = 0;

    // [Basic] Title, Version, CopyRight and Company, as the settings loader read them; the
    // main window's texts leave the application title in TitleText (see LoadFormTexts).
    QString TitleText;
    QString VersionText;
    QString CopyRightText;
    QString CompanyText;
};

// The program's command line, program name first, as the start-up reads its first
// parameter; main sets it from the process arguments.
extern QStringList CommandLine;

// Waits ms milliseconds processing no message: the first-show pause and the mute ramp
// must not be interleaved with any handler.
void BusyWait(int32_t Ms);

constexpr uint32_t SC_MINIMIZE = 0xF020;

// The radio program's main window: tuning, presets, power, and the start-up and shut-down
// sequences. It creates and wires the panels (mixers, level meter, recorder, wave files,
// clock) and the receiver's display, which its widgets and the miniature window follow.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The shared state, named after unit Radiou: Radiou.Page reads as the unit's Page.
    // Declared first: the units made in the constructor hold a reference to it.
    TRadiouState Radiou;

    // The non-visual components of the form.
    TJustOne* JustOne1 = nullptr;
    TVarnelRadio* VarnelRadio = nullptr;
    TWave* Wave1 = nullptr;
    TProfile* RadioIni = nullptr;
    TMixer* MasterVolumeMixer = nullptr;
    TMixer* RadioOutVolumeMixer = nullptr;
    TMixer* RadioInVolumeMixer = nullptr;
    TMixer* WaveOutVolumeMixer = nullptr;
    TMixer* MixerIn = nullptr;
    TMediaPlayer* MediaPlayer2 = nullptr;
    plat::Timer* SysTimer = nullptr;
    TSmallForm* SmallForm = nullptr;
    Tspform* spform = nullptr;
    TVumHint* VumHint1 = nullptr;

    // Form events.
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void WMSysCommand(uint32_t command);
    // While a scan runs: stops it, leaves command (with the control that sent it, or the
    // window to open) for the idle hook in place of any command waiting, and returns true;
    // the caller then returns. Deferred::None only stops the scan. False, doing nothing,
    // when no scan runs. A modal window is put off because its loop inside the scan's
    // exchange wait would hold the scan where it stands, muted, and let it go on after
    // the window closes; it does not replace a waiting close.
    bool DeferDuringScan(Deferred command, QObject* sender = nullptr, std::function<void()> openWindow = {});
    bool AppMessage(QObject* receiver, QEvent* event);
    void AppIdle(bool& done);
    void Exit1Click();
    void TurnOffRadioOnExit1Click();
    void Contents1Click();
    void About1Click();

    // Settings file.
    void LoadSettings();

    // Power and tuning.
    void PowerOnButtonClick(QObject* Sender);
    void TurnOn();
    bool TurnOn1();
    void PowerOffButtonClick(QObject* Sender);
    void SetButton(bool On);
    void BackButtonMouseDown();
    void BackButtonMouseUp();
    void ForwardButtonMouseDown();
    void ForwardButtonMouseUp();
    void BackStep();
    void ForStep();
    void BackScanButtonClick(QObject* Sender);
    void ForwardScanButtonClick(QObject* Sender);
    void VarnelRadioFreqChange(QObject* Sender, float F);
    void SliderX1ValueChange();
    void SliderX1MouseMove(int X);
    void SliderX1MouseUp(int X);
    void SaveCurrentChannel();
    void BeforeRadioFreqChange();
    void AfterRadioFreqChange();

    // Presets.
    void RadioChannelClick(QObject* Sender);
    void StoreButtonClick();
    void EditButtonClick();
    void PPageClick();
    void NPageClick();
    void ShowStationNameClick();
    void ShowPresetChannel();
    void Unchecked();

    // The mixers (radio/mixerpanel.h), the level meter (radio/levelmeter.h), and what the
    // receiver shows on both windows (radio/receiverdisplay.h).
    MixerPanel& Mixers() const { return *mMixerPanel; }
    LevelMeter& Meter() const { return *mMeter; }
    ReceiverDisplay& Display() const { return *mDisplay; }

    // The panels that own the recorder, its wave files and the clock with its alarms;
    // their controls connect to them, and other units call them here.
    RecorderPanel& Recorder() const { return *mRecorder; }
    WaveFiles& Files() const { return *mWaveFiles; }
    AlarmClock* Clock = nullptr;

    // The first command-line parameter, as the start-up reads it.
    static QString FirstParameter();

    Ui::TMainForm* Form() const { return ui.get(); }
    // radio.ini, for the window and the panels that keep settings.
    RadioSettings& Settings() const { return *mSettings; }

signals:
    // The close sequence has run; the program ends.
    void formClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createComponents();
    void connectHandlers();
    void setUpMixers();
    void setUpMeter();
    void setUpDisplay();
    void showLevels();
    void applyFonts();
    void loadLogo();
    void showSmallFormModal();
    // DeferDuringScan as the panels are handed it.
    DeferDuringScanFn deferDuringScan();
    QRadioButton* presetButton(int16_t tag) const;
    QString presetCaption(int n) const;
    void checkPresetButton(int16_t tag);
    void runPendingCommand(Deferred command, QObject* sender);
    void stepButtonDown(bool up);
    void stepLoop(bool up);
    void scan(bool up, QObject* Sender);
    int sliderChannelAt(int X) const;
    void writePresetPage(bool aliasAlways, int first, int last);

    std::unique_ptr<Ui::TMainForm> ui;
    std::unique_ptr<RadioSettings> mSettings;
    RecorderPanel* mRecorder = nullptr; // both owned by the window as its children
    WaveFiles* mWaveFiles = nullptr;
    std::array<QRadioButton*, 10> mPresetButtons{};
    std::unique_ptr<ReceiverDisplay> mDisplay;
    std::unique_ptr<MixerPanel> mMixerPanel;
    std::unique_ptr<LevelMeter> mMeter;
    int mRampDepth = 0;   // nested mute ramps: only the outermost saves and restores
    bool mSavedMute = false; // the radio line as the outermost ramp found it
    uint16_t mSavedVolume = 0;
    bool mChannelSet = false; // a channel was tuned in this run: only then is it saved
    bool mClosed = false; // the close sequence has run
    std::function<void()> mPendingWindow; // of Deferred::OpenWindow
    // Switching on (the start's, or the power-on button's) talks to the adapter and waits
    // with messages processed; a close that arrives meanwhile waits for its end.
    bool mPoweringOn = false;
};

} // namespace radio
