#include "radio/radiou.h"
#include "radio/settingsfile.h"

#include "art/cursors.h"
#include "controls/vumhint.h"
#include "devices/justone.h"
#include "platform/vcl/cursor.h"
#include "platform/core/format.h"
#include "platform/core/hooks.h"
#include "platform/vcl/messages.h"
#include "platform/vcl/termination.h"
#include "platform/core/ticks.h"
#include "platform/core/timeofday.h"
#include "platform/core/timer.h"
#include "platform/core/wait.h"
#include "platform/dos/drives.h"
#include "platform/gdi/font.h"
#include "platform/gdi/registry.h"
#include "platform/vcl/formborder.h"
#include "platform/vcl/paintnow.h"
#include "platform/vcl/tags.h"
#include "radio/clock.h"
#include "radio/formtexts.h"
#include "radio/levelmeter.h"
#include "radio/longtime.h"
#include "radio/mixerpanel.h"
#include "radio/receiverdisplay.h"
#include "radio/recorder.h"
#include "radio/settingsnotice.h"
#include "radio/small.h"
#include "radio/spu.h"
#include "radio/strings.h"
#include "radio/wavefiles.h"
#include "ui_radiou.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace radio {

QStringList CommandLine;

void BusyWait(int32_t Ms)
{
    plat::BusyWait(Ms);
}

namespace {

constexpr int kClientWidth = 585;
constexpr int kStartUpPictureExposeMs = 300;
constexpr int kClientHeight = 237;

// Pixel heights of the fonts that differ from the form's Arial 11.
struct FontSpec
{
    const char* name;
    int pixels;
    bool italic;
};
constexpr FontSpec kFonts[] = {
    {"CurrentTime", 11, false}, {"StereoLabel", 11, false}, {"FM", 16, true},
    {"STLabel", 9, false},      {"MHz", 11, true},          {"Label5", 9, false},
    {"Label4", 9, false},
};

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TMainForm>())
{
    // A second copy of the program hands over to the first here and ends, before any
    // window of its own exists.
    JustOne1 = new TJustOne(this);
    ui->setupUi(this);
    plat::SetFormBorder(this, plat::TFormBorderStyle::bsSingle, plat::biSystemMenu | plat::biMinimize);
    centralWidget()->setFixedSize(kClientWidth, kClientHeight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    applyFonts();
    // The display first: the miniature window and the panels made with the components
    // follow or write it.
    setUpDisplay();
    createComponents();
    connectHandlers();
    setUpMixers();
    setUpMeter();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    FormCreate();
}

TMainForm::~TMainForm()
{
    plat::ClearHooks();
    // The level meter frees its picture with itself; the device-test file c:\temp.~av
    // stays on disk for the next start.
    // Freed only now, at the end of the program: a step loop that a close interrupted
    // may still write into it until the loop has unwound.
    delete SmallForm;
    delete spform;
}

void TMainForm::applyFonts()
{
    setFont(plat::ArialFont(11));
    for (const FontSpec& spec : kFonts)
        if (auto* widget = findChild<QWidget*>(QLatin1String(spec.name)))
            widget->setFont(plat::ArialFont(spec.pixels, false, spec.italic));
    for (int b = 1; b <= 10; ++b) {
        auto* button = findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(b));
        button->setFont(plat::ArialFont(12));
        button->setAutoExclusive(false); // Unchecked must be able to leave none checked
        mPresetButtons[b - 1] = button;
    }
}

void TMainForm::createComponents()
{
    VarnelRadio = new TVarnelRadio(this);
    VarnelRadio->SetStereo(MONO_MODE);
    VarnelRadio->SetLock(NONE);
    VarnelRadio->SetJapan(false);
    Wave1 = new TWave(this);
    RadioIni = new TProfile(this);
    RadioIni->SetFileName(QStringLiteral("Radio.ini"));
    RadioIni->OnWriteError = [this](QObject*, const QString& fileName, const QString& reason) {
        TellSettingsNotKept(Radiou, fileName, reason);
    };
    mSettings = std::make_unique<RadioSettings>(*RadioIni, Radiou);

    auto mixer = [this](TMixerDstType dst, TMixerSrcType src, int16_t controlNo, const char* name) {
        auto* m = new TMixer(this);
        m->SetDeviceDstType(dst);
        m->SetDeviceSrcType(src);
        m->SetControlNo(controlNo);
        m->SetComponentShortName(QLatin1String(name));
        m->SetComponentLongName(QLatin1String(name));
        return m;
    };
    MasterVolumeMixer = mixer(PLAYBACK, MASTER_VOLUME_SRC, 100, "");
    RadioOutVolumeMixer = mixer(PLAYBACK, LINE_IN_SRC, 0, "LINE");
    WaveOutVolumeMixer = mixer(PLAYBACK, WAVE_OUT_SRC, 0, "WAVE");
    RadioInVolumeMixer = mixer(RECORDING, LINE_IN_SRC, 0, "LINE");
    MixerIn = mixer(RECORDING, MASTER_VOLUME_SRC, 100, "");

    // The device-test player has no buttons on the window.
    MediaPlayer2 = new TMediaPlayer(this);
    MediaPlayer2->hide();

    SmallForm = new TSmallForm(Radiou,
                               {.main = *ui,
                                .display = *mDisplay,
                                .radio = *VarnelRadio,
                                .settings = *mSettings,
                                .powerOn = [this](QObject* sender) { PowerOnButtonClick(sender); },
                                .powerOff = [this](QObject* sender) { PowerOffButtonClick(sender); },
                                .volumeIndicatorClick = [this](QObject* sender) { mMeter->VolumeIndicatorClick(sender); }});

    SysTimer = new plat::Timer(this);
    SysTimer->SetInterval(1000);
    Clock = new AlarmClock(this, Radiou,
                           {.ui = *ui,
                            .display = *mDisplay,
                            .radio = *VarnelRadio,
                            .tick = *SysTimer,
                            .settings = *mSettings,
                            .powerOn = [this] { PowerOnButtonClick(this); },
                            .powerOff = [this] { PowerOffButtonClick(this); },
                            .deferDuringScan = deferDuringScan()});

    VumHint1 = new TVumHint(this);
    VumHint1->SetHintDirection(hdDownRight);
    VumHint1->SetHintColor(plat::clLime);
    VumHint1->SetHintFont({plat::ArialFont(16, true), plat::clBlue});
    VumHint1->Loaded();

    ui->SliderX1->SetOrientation(slHoriz);
    ui->SliderX1->SetSegNo(15);
    ui->SliderX1->SetThumbHeight(6);
    ui->FreqLED->SetColumns(5);
    // The step and scan buttons grey out when disabled, as pictures on buttons do; the
    // dimmed colour of their group is for its title.
    const QPalette standard = QApplication::palette();
    for (QWidget* button : std::initializer_list<QWidget*>{ui->BackButton, ui->ForwardButton, ui->BackScanButton,
                                                           ui->ForwardScanButton}) {
        QPalette palette; // only these roles are its own; the rest follows the group
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, standard.color(QPalette::Disabled, role));
        button->setPalette(palette);
    }
    // The window's pictures are drawn flat: a bevel's offset silhouettes smear the scale's
    // numbers and the logo.
    for (TQelBmp* picture : {ui->QelBmp1, ui->QelBmp2, ui->QelBmp3})
        picture->SetBevel(bvNone);
    mRecorder = new RecorderPanel(this, Radiou,
                                  {.ui = *ui,
                                   .display = *mDisplay,
                                   .radio = *VarnelRadio,
                                   .wave = *Wave1,
                                   .tester = *MediaPlayer2,
                                   .settings = *mSettings,
                                   .powerOn = [this](QObject* sender) { PowerOnButtonClick(sender); },
                                   .powerOff = [this](QObject* sender) { PowerOffButtonClick(sender); },
                                   .turnVolumeIndicator = [this](bool on) { return mMeter->Turn_Volume_Indicator(on); },
                                   .showFreeSpace = [this] { mWaveFiles->ShowFreeSpace(); },
                                   .deferDuringScan = deferDuringScan()});
    mWaveFiles = new WaveFiles(this, Radiou,
                               {.window = *this,
                                .ui = *ui,
                                .recorder = *mRecorder,
                                .wave = *Wave1,
                                .settings = *mSettings,
                                .deferDuringScan = deferDuringScan()});
    ui->Light->SetBitMap(plat::LoadBitmap(QStringLiteral("Light")));
    ui->Light->SetFrameCount(2);
    ui->Light->SetInterval(300);
    for (TRotary* knob : {ui->MasterVolumeKnob, ui->RadioVolumeKnob, ui->WaveOutVolumeKnob}) {
        knob->SetMin(0);
        knob->SetMax(65535);
        knob->setEnabled(false);
    }
    ui->MasterVolumeKnob->SetFaceColor(plat::clBlue);
    ui->RadioVolumeKnob->SetFaceColor(plat::clLime);
    ui->WaveOutVolumeKnob->SetFaceColor(plat::clYellow);
}

void TMainForm::connectHandlers()
{
    VarnelRadio->OnFreqChange = [this](QObject* sender, float f) { VarnelRadioFreqChange(sender, f); };
    connect(ui->PowerOnButton, &QPushButton::clicked, this, [this] { PowerOnButtonClick(ui->PowerOnButton); });
    connect(ui->PowerOffButton, &QPushButton::clicked, this, [this] { PowerOffButtonClick(ui->PowerOffButton); });
    ui->BackButton->OnMouseDown = [this] { BackButtonMouseDown(); };
    ui->BackButton->OnMouseUp = [this] { BackButtonMouseUp(); };
    ui->ForwardButton->OnMouseDown = [this] { ForwardButtonMouseDown(); };
    ui->ForwardButton->OnMouseUp = [this] { ForwardButtonMouseUp(); };
    connect(ui->BackScanButton, &QToolButton::clicked, this, [this] { BackScanButtonClick(ui->BackScanButton); });
    connect(ui->ForwardScanButton, &QToolButton::clicked, this,
            [this] { ForwardScanButtonClick(ui->ForwardScanButton); });
    ui->SliderX1->OnValueChange = [this](QObject*) { SliderX1ValueChange(); };
    ui->SliderX1->OnMouseMove = [this](QObject*, plat::TShiftState, int x, int) { SliderX1MouseMove(x); };
    ui->SliderX1->OnMouseUp = [this](QObject*, plat::TMouseButton, plat::TShiftState, int x, int) {
        SliderX1MouseUp(x);
    };
    for (QRadioButton* button : mPresetButtons)
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioChannelClick(button); });
    connect(ui->StoreButton, &QPushButton::clicked, this, [this] { StoreButtonClick(); });
    connect(ui->EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
    connect(ui->PPage, &QToolButton::clicked, this, [this] { PPageClick(); });
    connect(ui->NPage, &QToolButton::clicked, this, [this] { NPageClick(); });
    connect(ui->ShowStationName, &QAction::triggered, this, [this] { ShowStationNameClick(); });
    connect(ui->Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(ui->TurnOffRadioOnExit1, &QAction::triggered, this, [this] { TurnOffRadioOnExit1Click(); });
    connect(ui->Contents1, &QAction::triggered, this, [this] { Contents1Click(); });
    connect(ui->About1, &QAction::triggered, this, [this] { About1Click(); });
}

void TMainForm::setUpDisplay()
{
    mDisplay = std::make_unique<ReceiverDisplay>();
    FollowDisplay(*mDisplay, DisplayWidgets{ui->StereoLabel, ui->Light}, this);
    connect(mDisplay.get(), &ReceiverDisplay::frequencyChanged, this,
            [this](float mhz) { ui->FreqLED->SetCaption(plat::Format(QStringLiteral("%6.2f"), {mhz})); });
    // While the miniature window stands in, its bars show the levels alone; the main
    // window's catch up when it is back.
    connect(mDisplay.get(), &ReceiverDisplay::levelsChanged, this, [this] {
        if (!Radiou.SmallShown)
            showLevels();
    });
}

void TMainForm::showLevels()
{
    ui->LRGauge1->SetProgress(mDisplay->LeftLevel());
    ui->LRGauge2->SetProgress(mDisplay->RightLevel());
}

void TMainForm::setUpMixers()
{
    Ui::TMainForm& f = *ui;
    mMixerPanel = std::make_unique<MixerPanel>(
        Radiou, MixerGroup{MasterVolumeMixer, f.MasterVolumeKnob, f.MasterVolumeMute, {f.Label6, f.Label7, f.Label8}},
        MixerGroup{RadioOutVolumeMixer, f.RadioVolumeKnob, f.RadioVolumeMute, {f.Label3, f.Label19, f.Label20}},
        MixerGroup{WaveOutVolumeMixer, f.WaveOutVolumeKnob, f.WaveOutVolumeMute, {f.Label21, f.Label22, f.Label23}},
        RecordingLines{RadioInVolumeMixer, MixerIn}, f.VolumeControllersSetting1,
        deferDuringScan());
}

void TMainForm::setUpMeter()
{
    Ui::TMainForm& f = *ui;
    mMeter = std::make_unique<LevelMeter>(
        Radiou, MeterWidgets{f.Panel4, f.ampimage, f.Label4, f.Label5, f.LRGauge1, f.LRGauge2, f.Light, f.AmpTude,
                     f.VolumeIndicator},
        Wave1, MediaPlayer2, *mSettings, *mDisplay);
}

QString TMainForm::FirstParameter()
{
    return CommandLine.size() > 1 ? CommandLine.at(1) : QString();
}

void TMainForm::loadLogo()
{
    const QString name = mSettings->ReadText(QStringLiteral("Basic"), QStringLiteral("Logo"));
    const QString path = plat::ToHostPath(name);
    plat::Bitmap bitmap;
    if (!name.isEmpty() && !path.isEmpty() && bitmap.LoadFromFile(path) && !bitmap.Empty()) {
        ui->QelBmp3->SetBitMap(bitmap);
        ui->QelBmp3->SetTransparentColor(bitmap.Pixel(0, 0));
        ui->QelBmp3->resize(bitmap.Width(), bitmap.Height());
        return;
    }
    // The name is data: it fills the %s of text 10 and is shown as plain text.
    plat::MessageDlg(plat::Format(LoadStr(10), {name}), plat::TMsgDlgType::mtInformation, plat::mbOK);
}

void TMainForm::FormCreate()
{
    spform = new Tspform(*RadioIni);
    spform->show();
    spform->repaint();
    mMeter->ClearAmplitude();

    TellDriveProblem(Radiou);

    const plat::Bitmap rule = plat::LoadBitmap(QStringLiteral("Rule"));
    ui->QelBmp2->SetBitMap(rule);
    ui->QelBmp2->SetTransparentColor(rule.Pixel(0, 0));

    loadLogo();
    LoadSettings();

    Radiou.SystemDrive = mWaveFiles->GetSystemDrive();
    mWaveFiles->StartFreeGauge();
    mWaveFiles->ShowFreeSpace();
    ui->CurrentTime->setText(TimeToStr(Radiou, plat::Time()));
    mDisplay->SetStereoText(QString());
    Radiou.CurrentPresetButton = 0;
    mDisplay->SetFrequency(BandMinFreq);
    SetButton(false);
    ui->HintFreq->clear();
    ShowPresetChannel();

    ui->SliderX1->SetMinimum(BandMinChannel);
    ui->SliderX1->SetMaximum(BandMaxChannel);
    // The hand cursor marks everything that reacts to a click.
    const QCursor hand = art::HandCursor();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui->SliderX1, ui->Panel4, ui->ampimage, ui->Light, ui->LRGauge1, ui->LRGauge2, ui->Label4,
             ui->Label5, ui->BackButton, ui->ForwardButton, ui->BackScanButton, ui->ForwardScanButton,
             ui->StoreButton, ui->EditButton, ui->SleepButton, ui->WakeUpButton, ui->PowerOnButton,
             ui->PowerOffButton, ui->MediaTrack, ui->MediaPlayer1, ui->FreeResource, ui->WaveRecorder})
        widget->setCursor(hand);
    for (QRadioButton* button : mPresetButtons)
        button->setCursor(hand);

    LoadFormTexts(this, FormTextRule::MainWindow, Radiou);
    mWaveFiles->NewWave();
    mMixerPanel->OpenMixer();
    plat::SetIdleHook([this](bool& done) { AppIdle(done); });
    plat::SetMessageHook([this](QObject* receiver, QEvent* event) { return AppMessage(receiver, event); });
    SysTimer->Start();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs before the window appears on the screen, so with "/u" the miniature window
    // comes first and the main window only after it.
    FormShow();
}

void TMainForm::FormShow()
{
    if (!Radiou.FirstMainShow)
        return;
    // Shown and painted in FormCreate, but on the screen only once the window system has
    // exposed it; the half second below lets nothing through.
    plat::PaintNow(spform, kStartUpPictureExposeMs);
    BusyWait(500);
    if (spform) {
        spform->close();
        spform->deleteLater();
        spform = nullptr;
    }
    TurnOn();
    mMeter->ChangeAmpShow(Radiou.AmpView);
    const QString parameter = FirstParameter();
    if (parameter == QLatin1String("/u") || parameter == QLatin1String("/U"))
        showSmallFormModal();
    else
        mMeter->ShowLEDWarning();
    Radiou.FirstMainShow = false;
}

void TMainForm::showSmallFormModal()
{
    Radiou.SmallShown = true;
    SmallForm->exec();
    Radiou.SmallShown = false;
    showLevels();
}

void TMainForm::WMSysCommand(uint32_t command)
{
    // A minimise that arrives while the miniature window already stands in (a window
    // manager may report the state change twice) must not show the main window beside it.
    if (command != SC_MINIMIZE || Radiou.SmallShown)
        return;
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { WMSysCommand(SC_MINIMIZE); }))
        return;
    hide();
    showSmallFormModal();
    // Closed while the miniature window stood in: the program ends.
    if (mClosed)
        return;
    show();
    raise();
    activateWindow();
}

bool TMainForm::DeferDuringScan(Deferred command, QObject* sender, std::function<void()> openWindow)
{
    if (!IsScanning(Radiou.BusyState))
        return false;
    VarnelRadio->StopScan();
    // A close that waits for the scan's end stays: the program is ending.
    const bool windowAfterClose = command == Deferred::OpenWindow && Radiou.PendingCommand == Deferred::Close;
    if (command == Deferred::None || windowAfterClose)
        return true;
    Radiou.PendingCommand = command;
    Radiou.PendingSender = sender;
    mPendingWindow = std::move(openWindow);
    return true;
}

DeferDuringScanFn TMainForm::deferDuringScan()
{
    return [this](Deferred command, QObject* sender, std::function<void()> openWindow) {
        return DeferDuringScan(command, sender, std::move(openWindow));
    };
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window manager's minimise: the miniature window stands in for the main window,
    // which is never iconised. Handled after the state change has been delivered.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            WMSysCommand(SC_MINIMIZE);
        });
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Once the close sequence has run, the window lets every later close (the end of the
    // program's loop closes its windows) go through without running it again.
    if (mClosed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    mClosed = true;
    event->accept();
    emit formClosed();
}

bool TMainForm::FormCloseQuery()
{
    if (DeferDuringScan(Deferred::Close))
        return false;
    // Closed in the middle of switching on, the port would be shut under the search's
    // feet and the search would go on, or show its message, after the close.
    if (mPoweringOn) {
        Radiou.PendingCommand = Deferred::Close;
        return false;
    }
    if (!mWaveFiles->QueryWaveDataChanged()) {
        plat::DeclineTerminationRequest();
        return false;
    }
    // A step loop that the close interrupted must end with it, not keep tuning.
    Radiou.BackHeld = Radiou.FwdHeld = false;
    // What still runs (a skip that the question's Stop resumed) ends the ordinary way
    // before its player goes.
    mRecorder->EndRunning();
    ui->MediaPlayer1->Close();
    QFile::remove(plat::ToHostPath(kWorkingFile));
    SaveCurrentChannel();
    if (Radiou.TurnOffRadioOnExitFlag)
        VarnelRadio->SetPower(false);
    return true;
}

void TMainForm::FormClose()
{
    // Its showing ends as every showing does, with its position recorded for the keys
    // below; it is freed with the main window at the end of the program (see the
    // destructor).
    SmallForm->reject();
    Radiou.ConfiguredPort = VarnelRadio->Port();
    const QString basic = QStringLiteral("Basic");
    mSettings->Write(basic, QStringLiteral("Port"), QString::number(Radiou.ConfiguredPort));
    mSettings->Write(basic, QStringLiteral("PageNO"), QString::number(Radiou.Page));
    const QString small = QStringLiteral("SmallForm");
    mSettings->Write(small, QStringLiteral("X"), QString::number(SmallForm->SmallX));
    mSettings->Write(small, QStringLiteral("Y"), QString::number(SmallForm->SmallY));
    mSettings->Write(small, QStringLiteral("TopMost"), QString::number(SmallForm->TopMostFlag));
    mSettings->Write(basic, QStringLiteral("RadioOut"), QString::number(Radiou.RadioOutLine));
    mSettings->Write(basic, QStringLiteral("RadioIn"), QString::number(Radiou.RadioInLine));
    mSettings->Write(basic, QStringLiteral("WaveOut"), QString::number(Radiou.WaveOutLine));
    mSettings->Write(basic, QStringLiteral("OnOffSwitch"), QString::number(MixerIn->OnOffSwitch()));
    if (Radiou.TurnOffRadioOnExitFlag)
        VarnelRadio->SetPower(false);
    VarnelRadio->ClosePort();
    SysTimer->Stop();
}

bool TMainForm::AppMessage(QObject*, QEvent* event)
{
    if (!Radiou.TuningPreset)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    default:
        return false;
    }
}

void TMainForm::AppIdle(bool&)
{
    if (Radiou.BusyState != Busy::Idle || Radiou.PendingCommand == Deferred::None || mPoweringOn)
        return;
    const Deferred command = std::exchange(Radiou.PendingCommand, Deferred::None);
    runPendingCommand(command, Radiou.PendingSender);
}

void TMainForm::runPendingCommand(Deferred command, QObject* sender)
{
    switch (command) {
    case Deferred::Close:
        close();
        break;
    case Deferred::MediaButton:
        ui->MediaPlayer1->Click(static_cast<TMPBtnType>(Radiou.PendingMediaButton));
        break;
    case Deferred::Preset:
        RadioChannelClick(sender);
        break;
    case Deferred::PowerOff:
        PowerOffButtonClick(sender);
        break;
    case Deferred::StepUp:
        ForStep();
        break;
    case Deferred::StepDown:
        BackStep();
        break;
    case Deferred::ScanUp:
        ForwardScanButtonClick(sender);
        break;
    case Deferred::ScanDown:
        BackScanButtonClick(sender);
        break;
    case Deferred::OpenWindow:
        if (const auto openWindow = std::exchange(mPendingWindow, {}))
            openWindow();
        break;
    case Deferred::None:
        break;
    }
}

void TMainForm::Exit1Click()
{
    close();
}

void TMainForm::TurnOffRadioOnExit1Click()
{
    // The action has already toggled its tick when it triggers.
    Radiou.TurnOffRadioOnExitFlag = ui->TurnOffRadioOnExit1->isChecked();
    mSettings->WriteFlag(QStringLiteral("Basic"), QStringLiteral("TurnOffRadioOnExit"), Radiou.TurnOffRadioOnExitFlag);
}

} // namespace radio
