#include "radio/memorize.h"

#include "platform/core/format.h"
#include "platform/vcl/captionfit.h"
#include "platform/vcl/position.h"
#include "radio/dialogframe.h"
#include "radio/formtexts.h"
#include "radio/presetdialog.h"
#include "ui_memorize.h"

#include <QShowEvent>

namespace radio {

TFreqForm::TFreqForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFreqForm>())
{
    ui->setupUi(this);
    SetUpDialogFrame(this, ui->BitBtn1, ui->BitBtn2);
    SetUpAliasEdit(ui->AliasEdit);
    // The spin box reports its value again at every Return; only a change of the slot
    // fetches its name, or a name typed for the slot would be lost.
    connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, [this](int slot) {
        if (slot != mAliasSlot)
            SpinEdit1Change();
    });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

TFreqForm::~TFreqForm() = default;

void TFreqForm::SetPresetPage(float freq, int16_t currentPresetButton,
                              const std::array<QString, 10>& aliases)
{
    mFreq = freq;
    mCurrentPresetButton = currentPresetButton;
    mAliases = aliases;
}

void TFreqForm::FormCreate()
{
    LoadFormTexts(this);
    plat::WidenForCaption(this);
    mLabelFormat = ui->Label1->text();
}

void TFreqForm::FormShow()
{
    // The spin edit holds 1 to 10 whatever it is given; no button checked means slot 1.
    ui->SpinEdit1->setValue(mCurrentPresetButton > 0 ? mCurrentPresetButton : 1);
    SpinEdit1Change();
    ui->Label1->setText(plat::Format(mLabelFormat, {mFreq}));
}

void TFreqForm::SpinEdit1Change()
{
    mAliasSlot = ui->SpinEdit1->value();
    ui->AliasEdit->setText(mAliases[mAliasSlot - 1]);
    ui->AliasEdit->setCursorPosition(0); // a long name shows its beginning
}

void TFreqForm::BitBtn1Click()
{
    // The spin edit refuses a typed number outside 1 to 10 and falls back to its last
    // valid value when it is left, so the slot is always in range.
    mStoreChannel = int16_t(ui->SpinEdit1->value());
    mStoreAlias = ui->AliasEdit->text().left(kPresetAliasMax);
    accept();
}

void TFreqForm::showEvent(QShowEvent* event)
{
    // A window system's own show (a restore) is no new showing of the dialog.
    if (!event->spontaneous()) {
        FormShow();
        plat::CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

} // namespace radio
