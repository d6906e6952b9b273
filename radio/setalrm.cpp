#include "radio/setalrm.h"

#include "platform/core/format.h"
#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/position.h"
#include "radio/dialogframe.h"
#include "radio/formtexts.h"
#include "radio/radiou.h"
#include "ui_setalrm.h"

#include <QShowEvent>
#include <QSignalBlocker>

namespace radio {

namespace {

constexpr int kFontPixels = 13;

QString twoDigits(int value)
{
    return plat::Format(QStringLiteral("%.2d"), {value});
}

} // namespace

TSetAlarmForm::TSetAlarmForm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TSetAlarmForm>())
{
    ui->setupUi(this);
    // The program's dialog frame; this one's text is larger and its OK closes it at once.
    SetUpDialogFrame(this, ui->BitBtn1, ui->BitBtn2);
    setFont(plat::ArialFont(kFontPixels));
    plat::SetFontColor(this, plat::clBlack);
    // Only the arrows of the spin boxes show; the boxes above them show the values.
    ui->MaskEdit1->raise();
    ui->MaskEdit2->raise();
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
    connect(ui->SpinEdit2, &QSpinBox::valueChanged, this, [this] { SpinEdit2Change(); });
    FormCreate();
}

TSetAlarmForm::~TSetAlarmForm() = default;

void TSetAlarmForm::FormCreate()
{
    LoadFormTexts(this);
}

void TSetAlarmForm::FormActivate()
{
    ui->MaskEdit1->setText(twoDigits(ui->SpinEdit1->value()));
    ui->MaskEdit2->setText(twoDigits(ui->SpinEdit2->value()));
}

void TSetAlarmForm::SpinEdit1Change()
{
    int hour = ui->SpinEdit1->value();
    if (Radiou.Format24Flag) {
        if (hour == 24)
            hour = 0;
        else if (hour == -1)
            hour = 23;
        hour %= 24;
    } else {
        if (hour == 13 || hour == 0) {
            hour = hour == 13 ? 1 : 12;
            (ui->RBAM->isChecked() ? ui->RMPM : ui->RBAM)->setChecked(true);
        }
        hour %= 13;
    }
    {
        // The wrapped value must not come back here as another change.
        const QSignalBlocker blocker(ui->SpinEdit1);
        ui->SpinEdit1->setValue(hour);
    }
    ui->MaskEdit1->setText(twoDigits(hour));
}

void TSetAlarmForm::SpinEdit2Change()
{
    int minute = ui->SpinEdit2->value();
    int hourStep = 0;
    if (minute == -1) {
        minute = 59;
        hourStep = -1;
    } else if (minute == 60) {
        minute = 0;
        hourStep = 1;
    }
    minute %= 60;
    {
        const QSignalBlocker blocker(ui->SpinEdit2);
        ui->SpinEdit2->setValue(minute);
    }
    ui->MaskEdit2->setText(twoDigits(minute));
    // The hour's own change, with its wrap, follows.
    if (hourStep != 0)
        ui->SpinEdit1->setValue(ui->SpinEdit1->value() + hourStep);
}

void TSetAlarmForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormActivate();
        plat::CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

} // namespace radio
