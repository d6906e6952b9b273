/*
 * Builds the About box and ties the loudspeaker animation to the life of the dialog. The
 * constructor sets up looks and picture, then calls FormCreate, which fills in the texts and
 * starts the animation if the receiver is on. Closing goes through done, which stops the animation
 * through FormClose.
 */
#include "radio/aboutu.h"

#include "devices/radiocom.h"
#include "platform/gdi/font.h"
#include "platform/gdi/registry.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/formborder.h"
#include "platform/vcl/position.h"
#include "radio/formtexts.h"
#include "radio/presetdialog.h"
#include "ui_aboutu.h"

#include <QShowEvent>
#include <QStyle>

namespace radio {

namespace {

constexpr int kFontPixels = 13;
constexpr int16_t kWaveFrames = 8;
constexpr int16_t kWaveIntervalMs = 200;
// The frame that stays on show when the receiver is off.
constexpr int16_t kWaveRestingFrame = 6;

} // namespace

TAboutBox::TAboutBox(const TVarnelRadio& radio, TRadiouState& radiou, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutBox>())
    , mRadio(radio)
    , mRadiou(radiou)
{
    ui->setupUi(this);
    plat::SetFormBorder(this, plat::TFormBorderStyle::bsDialog, plat::biSystemMenu);
    setFont(plat::ArialFont(kFontPixels));
    for (QWidget* label : {ui->ProductName, ui->Version})
        plat::SetFontColor(label, plat::clBlue);
    for (QWidget* label : {ui->Copyright, ui->Comments})
        plat::SetFontColor(label, plat::clBlack);
    ui->OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->OKButton->setDefault(true);
    connect(ui->OKButton, &QPushButton::clicked, this, &QDialog::accept);

    ui->WavePlay->LoadBitMap(plat::LoadBitmap(QStringLiteral("WavePlay")));
    ui->WavePlay->SetFrameCount(kWaveFrames);
    ui->WavePlay->SetInterval(kWaveIntervalMs);
    ui->WavePlay->SetTransparentColor(plat::clWhite);
    ui->WavePlay->SetFrame(kWaveRestingFrame);
    ui->QelBmp1->SetBevel(bvNone);
    ui->QelBmp1->SetColor(plat::clScrollBar);
    FormCreate();
}

// Defined here because the unique_ptr needs the complete Ui::TAboutBox to delete it; the header
// only declares that type.
TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate()
{
    // The texts must be loaded before adjustSize measures the label.
    LoadFormTexts(this, FormTextRule::AboutBox, mRadiou);
    // The copyright line takes the width of its text; the other labels keep their size.
    ui->Copyright->adjustSize();
    // Power is read only here, so a later switch neither starts nor stops the animation.
    if (mRadio.Power())
        ui->WavePlay->SetPlay(true);
}

void TAboutBox::FormClose()
{
    ui->WavePlay->SetPlay(false);
}

void TAboutBox::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance after minimising; the box then
    // keeps its place and focus.
    if (!event->spontaneous()) {
        plat::CentreOnScreen(this);
        ui->OKButton->setFocus();
    }
    QDialog::showEvent(event);
}

} // namespace radio
