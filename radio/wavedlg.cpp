/*
 * Edits a recording format through three groups of radio buttons and keeps two disk figures in
 * step with it. Checking a button stores one value and recomputes the figures, so the fields hold
 * the result and the buttons only mirror it. The caller sets the format before running the dialog
 * and reads it back after acceptance; the dialog itself writes nothing to the wave device or the
 * settings.
 */
#include "radio/wavedlg.h"

#include "controls/qelbmp.h"
#include "platform/core/format.h"
#include "platform/dos/drives.h"
#include "platform/gdi/registry.h"
#include "platform/vcl/formborder.h"
#include "platform/vcl/position.h"
#include "radio/dialogframe.h"
#include "radio/formtexts.h"
#include "radio/radiou.h"
#include "ui_wavedlg.h"

#include <QShowEvent>

#include <algorithm>
#include <initializer_list>

namespace radio {

namespace {

// Checks chosen alone among its group's buttons, or none of them. Checking a button that
// was not checked runs its handler, as the class library's radio buttons do.
void checkOnly(std::initializer_list<QRadioButton*> group, QRadioButton* chosen)
{
    if (chosen) {
        chosen->setChecked(true);
        return;
    }
    for (QRadioButton* button : group) {
        // An exclusive button refuses to be unchecked by itself.
        button->setAutoExclusive(false);
        // Emits toggled(false), which onChecked drops, so clearing a group runs no handler.
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void onChecked(QRadioButton* button, std::function<void()> handler)
{
    // In an exclusive group one choice toggles two buttons, the old one off and the new one on;
    // the test on checked lets only the new one's handler run.
    QObject::connect(button, &QRadioButton::toggled, button, [handler](bool checked) {
        if (checked)
            handler();
    });
}

} // namespace

TWaveFormatDlg::TWaveFormatDlg(const TRadiouState& radiou, QWidget* parent)
    : QDialog(parent), Radiou(radiou), ui(std::make_unique<Ui::TWaveFormatDlg>())
{
    ui->setupUi(this);
    SetUpDialogFrame(this, ui->OKBtn, ui->CancelBtn, plat::biMinimize);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui->Image1->SetBevel(bvNone);
    ui->Image1->SetBitMap(plat::LoadBitmap(QStringLiteral("Recorder")));
    ui->Image1->SetTransparentColor(plat::clSilver);
    onChecked(ui->CMono, [this] { CMonoClick(); });
    onChecked(ui->CStereo, [this] { CStereoClick(); });
    onChecked(ui->S11025, [this] { S11025Click(); });
    onChecked(ui->S22050, [this] { S22050Click(); });
    onChecked(ui->S44100, [this] { S44100Click(); });
    onChecked(ui->S8, [this] { S8Click(); });
    onChecked(ui->S16, [this] { S16Click(); });
    FormCreate();
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TWaveFormatDlg::~TWaveFormatDlg() = default;

void TWaveFormatDlg::FormCreate()
{
    LoadFormTexts(this);
    // The labels' loaded texts are the patterns, so they must be kept before ShowDiskNeeds first
    // overwrites them with figures.
    BytesNeededFormat = ui->MessageLabel1->text();
    SecondsFreeFormat = ui->MessageLabel2->text();
}

void TWaveFormatDlg::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, as on restoring a minimised window;
    // position and focus then stay as the user left them.
    if (!event->spontaneous()) {
        plat::CentreOnScreen(this);
        ui->OKBtn->setFocus();
    }
    QDialog::showEvent(event);
}

void TWaveFormatDlg::CMonoClick()
{
    DlgChannels = 1;
    ShowDiskNeeds();
}

void TWaveFormatDlg::CStereoClick()
{
    DlgChannels = 2;
    ShowDiskNeeds();
}

void TWaveFormatDlg::S11025Click()
{
    DlgSampleRate = 11025;
    ShowDiskNeeds();
}

void TWaveFormatDlg::S22050Click()
{
    DlgSampleRate = 22050;
    ShowDiskNeeds();
}

void TWaveFormatDlg::S44100Click()
{
    DlgSampleRate = 44100;
    ShowDiskNeeds();
}

void TWaveFormatDlg::S8Click()
{
    DlgSampleBits = 8;
    ShowDiskNeeds();
}

void TWaveFormatDlg::S16Click()
{
    DlgSampleBits = 16;
    ShowDiskNeeds();
}

void TWaveFormatDlg::SetDialogFormat(int16_t Channels, int32_t SampleRate, int16_t SampleBits)
{
    Ui::TWaveFormatDlg& ui = *this->ui;
    checkOnly({ui.CMono, ui.CStereo}, Channels == 1 ? ui.CMono : Channels == 2 ? ui.CStereo : nullptr);
    checkOnly({ui.S11025, ui.S22050, ui.S44100}, SampleRate == 11025   ? ui.S11025
                                                 : SampleRate == 22050 ? ui.S22050
                                                 : SampleRate == 44100 ? ui.S44100
                                                                       : nullptr);
    checkOnly({ui.S8, ui.S16}, SampleBits == 8 ? ui.S8 : SampleBits == 16 ? ui.S16 : nullptr);
    // Needed after the handlers: a button already checked runs none, and a value without a button
    // has none. A rate of 48000 leaves its group empty but is still stored, and GetDialogFormat
    // returns it unless the user picks another.
    DlgChannels = Channels;
    DlgSampleRate = SampleRate;
    DlgSampleBits = SampleBits;
    ShowDiskNeeds();
}

void TWaveFormatDlg::GetDialogFormat(int16_t& Channels, int32_t& SampleRate, int16_t& SampleBits) const
{
    Channels = DlgChannels;
    SampleRate = DlgSampleRate;
    SampleBits = DlgSampleBits;
}

void TWaveFormatDlg::ShowDiskNeeds()
{
    // 44100 Hz, 16 bits, stereo: 44100 * 2 * 2 = 176400 bytes. The division drops remainders, so
    // fewer than 8 bits count as 0 bytes.
    DlgBytesPerSec = DlgSampleRate * int16_t(DlgSampleBits / 8) * DlgChannels;
    // In 64 bits: a disk of more than 2 GB holds more seconds than 32 bits count.
    const int64_t free = std::max<int64_t>(plat::DiskFree(Radiou.SystemDrive), 0);
    // A rate of zero bytes shows 0 seconds instead of dividing by zero. Part seconds are dropped:
    // 1000000000 free bytes at 176400 give 5668.
    const int64_t seconds = DlgBytesPerSec > 0 ? free / DlgBytesPerSec : 0;
    ui->MessageLabel1->setText(plat::Format(BytesNeededFormat, {DlgBytesPerSec}));
    ui->MessageLabel2->setText(plat::Format(SecondsFreeFormat, {seconds}));
}

} // namespace radio
