#include "setup/instu.h"

#include "controls/qelbmp.h"
#include "devices/justone.h"
#include "devices/profile.h"
#include "devices/radiocom.h"
#include "devices/wave.h"
#include "platform/vcl/application.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/vcl/messages.h"
#include "platform/core/timer.h"
#include "platform/core/wait.h"
#include "platform/dos/directories.h"
#include "platform/dos/drives.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/font.h"
#include "platform/gdi/registry.h"
#include "platform/vcl/formborder.h"
#include "platform/vcl/formtexts.h"
#include "platform/vcl/position.h"
#include "platform/vcl/tags.h"
#include "setup/formcolors.h"
#include "setup/setuplog.h"
#include "setup/strings.h"
#include "setup/winver.h"
#include "ui_instu.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QShowEvent>
#include <QStyle>

#include <functional>

namespace setup {

TInstuState Instu;
TMainForm* MainForm;
QStringList CommandLine;
QString ProgramFile;

void InitInstu()
{
    Instu = TInstuState();
    MainForm = nullptr;
}

void WaitMs(int32_t Ms)
{
    plat::WaitProcessingMessages(Ms);
}

void LoadFormStrings(QWidget* Form, int16_t Base)
{
    if (qobject_cast<TMainForm*>(Form))
        plat::SetApplicationTitle(LoadStr(Base + plat::Tag(Form)));
    plat::LoadFormTexts(Form, {.loadString = LoadStr, .base = Base, .menuItemCaptions = false});
}

namespace {

constexpr int kClientWidth = 559;
constexpr int kClientHeight = 386;
constexpr int kMaxText = 255;
const QString kListFileName = QStringLiteral("SETUP.LST");

// The fonts of the layout: Arial of a pixel height, its colour and weight. Everything on
// the notebook that is not listed takes the notebook's 13-pixel black Arial.
struct FontSpec
{
    const char* name;
    int pixels;
    plat::TColor color;
    bool bold;
};
constexpr FontSpec kFonts[] = {
    {"Label1", 15, plat::clBlue, true},       {"Label2", 12, plat::clBlack, false},
    {"Label3", 12, plat::clBlack, false},     {"Label4", 13, plat::clFuchsia, false},
    {"Label19", 15, plat::clRed, true},       {"Label20", 12, plat::clBlue, false},
    {"Label21", 12, plat::clBlue, false},     {"Label23", 12, plat::clBlack, false},
    {"Label22", 13, plat::clFuchsia, false},  {"Label6", 15, plat::clBlue, true},
    {"Label5", 12, plat::clBlack, false},     {"DefaultDir", 12, plat::clBlack, false},
    {"OtherDir", 12, plat::clBlack, false},   {"CustomDir", 11, plat::clBlack, false},
    {"PortLabel", 13, plat::clRed, false},    {"Label24", 13, plat::clFuchsia, false},
    {"Label7", 15, plat::clBlue, true},       {"Label8", 12, plat::clBlack, false},
    {"Label9", 12, plat::clBlack, false},     {"Label11", 12, plat::clBlack, false},
    {"Label10", 13, plat::clFuchsia, false},  {"Label17", 13, plat::clBlue, true},
    {"SourceFile", 11, plat::clBlack, false}, {"Label18", 13, plat::clBlue, true},
    {"DestinationFile", 11, plat::clBlack, false}, {"Label13", 15, plat::clBlue, true},
    {"Label12", 12, plat::clBlack, false},    {"Label15", 13, plat::clFuchsia, false},
    {"Label14", 15, plat::clBlue, false},     {"Label25", 16, plat::clAqua, false},
    {"Label16", 16, plat::clFuchsia, false},  {"RemovalDir", 12, plat::clBlack, false},
};
constexpr int kNotebookFontPixels = 13;
constexpr int kButtonFontPixels = 13;
constexpr int kFormFontPixels = 11;

struct PanelSpec
{
    const char* name;
    plat::TColor color;
};
constexpr PanelSpec kPanels[] = {
    {"Panel1", plat::clAqua},   {"Panel2", plat::clYellow}, {"Panel3", plat::clAqua},
    {"Panel4", plat::clYellow}, {"Panel5", plat::clYellow}, {"Panel6", plat::clTeal},
};

QPixmap pictureOf(const QString& name)
{
    return QPixmap::fromImage(plat::LoadBitmap(name).Image());
}

// A label that sizes itself keeps its width and takes the height of its wrapped text.
void autoSizeHeight(QLabel* label)
{
    label->resize(label->width(), label->heightForWidth(label->width()));
}

// "D:\..." is used as written; "\..." lies on the setup's own drive, and any other name
// in the setup's folder (standing for the current folder, which the DOS layer lacks).
QString logoPath(const QString& name)
{
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return name;
    if (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        return Instu.SetupDir.left(2) + name;
    return Instu.SetupDir + name;
}

// The folder of the setup program's file, with its backslash.
QString programFolder()
{
    return ProgramFile.left(ProgramFile.lastIndexOf(QLatin1Char('\\')) + 1);
}

// The error box of a failed step; the steps after it still run.
void guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        plat::ShowException(e);
    }
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TMainForm>())
{
    // A second copy of the program hands over to the first here and ends, before it has
    // touched any file.
    JustOne1 = new TJustOne(this);
    ui->setupUi(this);
    resize(kClientWidth, kClientHeight);
    plat::SetFormBorder(this, plat::TFormBorderStyle::bsDialog, 0);
    createComponents();
    applyFonts();
    setUpButtons();
    connectHandlers();
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::createComponents()
{
    VarnelRadio = new TVarnelRadio(this);
    VarnelRadio->SetPower(false);
    VarnelRadio->SetJapan(false);
    Wave1 = new TWave(this);
    Wave1->SetWaveFileName(QStringLiteral("c:\\radio.wav"));
    RadioIni = new TProfile(this);
    RadioIni->SetFileName(QStringLiteral("Radio.INI"));
    WinVersion = new TWinVersion(this);
    Timer1 = new plat::Timer(this);
    Timer1->SetInterval(1000);

    ui->MediaPlayer1->SetDeviceType(TMPDeviceTypes::dtWaveAudio);
    ui->QelBmp1->SetBevel(bvNone);
    ui->QelBmp1->SetTransparentColor(plat::clAqua);
    ui->QelBmp1->SetColor(plat::clScrollBar);
    ui->QelBmp2->SetBevel(bvNone);
    ui->QelBmp2->SetColor(plat::clBtnFace);
    ui->Gauge1->setRange(0, 100);
    SetWidgetColor(ui->Gauge1, QPalette::Highlight, plat::clAqua);
    SetWidgetColor(this, QPalette::Window, plat::clSilver);
    for (const PanelSpec& spec : kPanels)
        SetWidgetColor(findChild<QWidget*>(QLatin1String(spec.name)), QPalette::Window, spec.color);
    // The pictures the form itself holds; the others come in FormCreate.
    ui->Image2->setPixmap(pictureOf(QStringLiteral("DISKS")));
    ui->Image6->setPixmap(pictureOf(QStringLiteral("UNINSTALL")));
    ui->Image6->resize(ui->Image6->pixmap().size());
}

void TMainForm::applyFonts()
{
    setFont(plat::ArialFont(kFormFontPixels));
    ui->MainNoteBook->setFont(plat::ArialFont(kNotebookFontPixels));
    for (const FontSpec& spec : kFonts) {
        auto* widget = findChild<QWidget*>(QLatin1String(spec.name));
        widget->setFont(plat::ArialFont(spec.pixels, spec.bold));
        SetWidgetColor(widget, QPalette::WindowText, spec.color);
        SetWidgetColor(widget, QPalette::Text, spec.color);
    }
}

void TMainForm::setUpButtons()
{
    for (QPushButton* button : {ui->BackBtn, ui->NextBtn, ui->CancelBtn}) {
        button->setFont(plat::ArialFont(kButtonFontPixels));
        SetWidgetColor(button, QPalette::ButtonText, plat::clBlack);
        // Enter presses no button of this dialog: a dialog's buttons default to pressing
        // the last one focused, which after the search is Back.
        button->setAutoDefault(false);
    }
    ui->BackBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    ui->NextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // The glyph stands right of the caption.
    ui->NextBtn->setLayoutDirection(Qt::RightToLeft);
    ui->CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
}

void TMainForm::connectHandlers()
{
    connect(ui->NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(ui->BackBtn, &QPushButton::clicked, this, [this] { BackBtnClick(); });
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ui->OtherDir, &QRadioButton::clicked, this, [this] { OtherDirClick(); });
    connect(ui->DefaultDir, &QRadioButton::clicked, this, [this] { DefaultDirClick(); });
    connect(ui->CustomDir, &QLineEdit::textChanged, this, [this] { CustomDirChange(); });
    ui->CustomDir->installEventFilter(this);
    Timer1->OnTimer = [this](QObject*) { Timer1Timer(); };
}

void TMainForm::RunSetup()
{
    const QString first = CommandLine.size() > 1 ? CommandLine.at(1) : QString();
    Instu.UninstallMode = first == QLatin1String("/u") || first == QLatin1String("/U");
    // A folder of that name is no list.
    const QString list = programFolder() + kListFileName;
    if (!QFileInfo(plat::ToHostPath(list)).isFile()) {
        plat::MessageDlg(LoadStr(1) + QLatin1Char(' ') + list, plat::TMsgDlgType::mtError, plat::mbOK);
        return;
    }
    MainForm = new TMainForm();
    if (Instu.ContinueSetup)
        MainForm->exec();
    delete MainForm;
    MainForm = nullptr;
}

void TMainForm::FormCreate()
{
    Instu.SetupDir = programFolder();
    FIniFile = std::make_unique<plat::TIniFile>(Instu.SetupDir + kListFileName);
    Instu.FinishCaption = LoadStr(1504);
    RadioIni->SetSection(QStringLiteral("Basic"));
    RadioIni->SetEntry(QStringLiteral("Startup"));
    Instu.AddToStartUp = RadioIni->Value() > 0;

    // A failing step shows its error box and the steps after it still run: skipping them
    // would leave the crash marker set, no installation folder and no pictures.
    if (Instu.UninstallMode) {
        deleteLog();
    } else {
        guarded([this] { RunStartUpCheck(); });
        // The user declined in a report: the dialog is not shown.
        if (!Instu.ContinueSetup)
            return;
    }
    guarded([this] { InstallStepRecording(0); });

    Instu.ProgramName = FIniFile->ReadString(QStringLiteral("General"), QStringLiteral("Program"), QString());
    Instu.CompanyName = FIniFile->ReadString(QStringLiteral("General"), QStringLiteral("Company"), QString());
    Instu.ProgramVersion = FIniFile->ReadString(QStringLiteral("General"), QStringLiteral("Version"), QString());
    Instu.CopyRightLine = FIniFile->ReadString(QStringLiteral("General"), QStringLiteral("CopyRight"), QString());
    Instu.PMGroupName = FIniFile->ReadString(QStringLiteral("General"), QStringLiteral("PMGroup"), QString());
    guarded([this] { loadTexts(); });

    ui->BackBtn->setEnabled(false);
    ui->NextBtn->setEnabled(true);
    ui->CancelBtn->setEnabled(true);
    if (Instu.UninstallMode)
        placeRemovalButtons();
    showPage(Instu.PageNo);

    mDefaultDirCaption = FIniFile->ReadString(QStringLiteral("General"), QStringLiteral("DefaultDir"),
                                              QStringLiteral("C:\\"));
    ui->DefaultDir->setText(QString(mDefaultDirCaption).replace(QLatin1Char('&'), QLatin1String("&&")));
    Instu.InstallDir = mDefaultDirCaption;
    ui->CustomDir->hide();
    if (Instu.UninstallMode)
        showRemovalFolder();

    ui->ImageDsp->setPixmap(pictureOf(QStringLiteral("RADIO")));
    guarded([this] { loadLogo(); });
    loadPictures();
}

void TMainForm::loadTexts()
{
    LoadFormStrings(this, 0);
    // The list's texts are arguments, never formats.
    const QString caption = plat::Format(windowTitle(), {Instu.ProgramName}) + QLatin1Char('<') + Instu.ProgramVersion
                            + QLatin1Char('>');
    setWindowTitle(caption);
    plat::SetApplicationTitle(caption);
    for (QLabel* label : {ui->Label1, ui->Label3, ui->Label5, ui->Label7})
        label->setText(plat::Format(label->text(), {Instu.ProgramName}));
    ui->Label2->setText(plat::Format(ui->Label2->text(), {Instu.ProgramName, Instu.ProgramName}));
    ui->Label12->setText(plat::Format(ui->Label12->text(), {Instu.ProgramName, Instu.PMGroupName}));
    for (QLabel* label : {ui->Label14, ui->Label16, ui->Label25})
        autoSizeHeight(label);
}

void TMainForm::placeRemovalButtons()
{
    Instu.PageNo = pgUninstall;
    ui->BackBtn->hide();
    ui->Label16->hide();
    ui->Label25->hide();
    // Both buttons stand under the removal picture, at their old height.
    const int left = ui->MainNoteBook->x() + ui->Panel6->x();
    ui->NextBtn->move(left, ui->NextBtn->y());
    ui->CancelBtn->move(left + ui->Panel6->width() - ui->CancelBtn->width(), ui->CancelBtn->y());
}

void TMainForm::loadLogo()
{
    Instu.LogoFile = FIniFile->ReadString(QStringLiteral("Bitmap"), QStringLiteral("Logo"), QString());
    if (Instu.LogoFile.isEmpty())
        return;
    // Only a plain file is opened: a FIFO would block the open, a folder is no picture.
    const QString path = plat::ToHostPath(logoPath(Instu.LogoFile));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw plat::EInOutError(plat::Format(QStringLiteral("Cannot open file %s"), {Instu.LogoFile}));
    plat::Bitmap logo;
    if (!logo.LoadFromFile(path))
        throw plat::EInOutError(QStringLiteral("Bitmap image is not valid"));
    ui->QelBmp2->SetBitMap(logo);
    ui->QelBmp2->SetColor(plat::clBtnFace);
}

void TMainForm::loadPictures()
{
    // MAIN goes into the control's bitmap: it keeps the form's size and aqua key.
    ui->QelBmp1->LoadBitMap(plat::LoadBitmap(QStringLiteral("MAIN")));
    ui->Image3->setPixmap(ui->ImageDsp->pixmap());
    ui->Image4->setPixmap(ui->Image2->pixmap());
    ui->Image5->setPixmap(ui->Image2->pixmap());
}

void TMainForm::InstallStepRecording(int16_t Step)
{
    RadioIni->SetSection(QStringLiteral("Install"));
    RadioIni->SetEntry(QStringLiteral("Success"));
    RadioIni->SetText(QString::number(Step));
}

void TMainForm::Abandon()
{
    InstallStepRecording(0);
}

void TMainForm::deleteLog()
{
    // A missing log is no error.
    QFile::remove(plat::ToHostPath(kLogFile));
}

void TMainForm::showPage(int index)
{
    ui->MainNoteBook->setCurrentIndex(index);
}

void TMainForm::NextBtnClick()
{
    if (Instu.PageNo == pgUninstall) {
        // Disabled first: a click during the removal would start a second one inside it.
        ui->NextBtn->setEnabled(false);
        if (!runInstallFiles())
            return;
        Timer1->Start();
        nextPage();
        return;
    }
    if (Instu.PageNo == pgReady) {
        showPage(pgPercent);
        ui->NextBtn->setEnabled(false);
        ui->CancelBtn->setEnabled(false);
        ui->BackBtn->setEnabled(false);
        update();
        if (!runInstallFiles())
            return;
        // Back and Next stay disabled until the finished state: in the second before it
        // Next would run the copy once more.
        ui->CancelBtn->setEnabled(false);
        Timer1->Start();
        return;
    }
    if (Instu.PageNo == pgHardWare1) {
        SearchAdapter();
        return;
    }
    if (Instu.PageNo == pgProgramLocation) {
        if (!Instu.InstallDir.contains(QLatin1String(":\\")) || Instu.InstallDir.size() < 2
            || Instu.InstallDir.at(1) != QLatin1Char(':'))
            Instu.InstallDir = (QStringLiteral("C:\\") + Instu.InstallDir).left(kMaxText);
        // A folder the user typed is that folder, not one that differs from it in case;
        // once made, every later lookup finds it first.
        const plat::NameMatch match = ui->OtherDir->isChecked() ? plat::NameMatch::Exact : plat::NameMatch::AnyCase;
        plat::ForceDirectories(Instu.InstallDir, match);
        if (!plat::DirectoryExists(Instu.InstallDir, match)) {
            plat::MessageDlg(LoadStr(4), plat::TMsgDlgType::mtInformation, plat::mbOK);
            return;
        }
        ui->NextBtn->setText(LoadStr(1503));
    }
    nextPage();
}

void TMainForm::nextPage()
{
    if (Instu.PageNo < pgUninstall) {
        ++Instu.PageNo;
        showPage(Instu.PageNo);
    }
    if (Instu.PageNo == pgFinish)
        ui->NextBtn->setEnabled(false);
    if (Instu.PageNo != pgWelcome)
        ui->BackBtn->setEnabled(true);
}

bool TMainForm::runInstallFiles()
{
    try {
        InstallFiles();
        return true;
    } catch (const std::exception& e) {
        plat::ShowException(e);
        ui->CancelBtn->setEnabled(true);
        return false;
    }
}

void TMainForm::BackBtnClick()
{
    if (Instu.PageNo == pgReady)
        ui->NextBtn->setText(QStringLiteral("&Next"));
    if (Instu.PageNo > pgWelcome) {
        --Instu.PageNo;
        // Going back skips the hardware page.
        if (Instu.PageNo == pgHardWare1)
            --Instu.PageNo;
        showPage(Instu.PageNo);
    }
    if (Instu.PageNo == pgWelcome)
        ui->BackBtn->setEnabled(false);
    if (Instu.PageNo != pgFinish)
        ui->NextBtn->setEnabled(true);
}

void TMainForm::OtherDirClick()
{
    ui->CustomDir->show();
    ui->CustomDir->setFocus();
    CustomDirChange();
}

void TMainForm::DefaultDirClick()
{
    ui->CustomDir->hide();
    Instu.InstallDir = mDefaultDirCaption;
}

void TMainForm::CustomDirChange()
{
    Instu.InstallDir = ui->CustomDir->text().left(kMaxText);
}

void TMainForm::CustomDirEnter()
{
    CustomDirChange();
}

void TMainForm::Close()
{
    FormClose();
    done(QDialog::Rejected);
}

void TMainForm::reject()
{
    // Escape does not leave the setup; Cancel does, after its question.
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The form has no close box, but a window manager may draw one all the same: it does
    // what Cancel (or Finish) does, and nothing while that button is disabled.
    event->ignore();
    if (ui->CancelBtn->isEnabled())
        ui->CancelBtn->click();
}

void TMainForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        plat::CentreOnScreen(this);
    QDialog::showEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->CustomDir && event->type() == QEvent::FocusIn)
        CustomDirEnter();
    return QDialog::eventFilter(watched, event);
}

} // namespace setup
