#include "radio/setalrm.h"

#include "platform/core/format.h"
#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/position.h"
#include "radio/dialogframe.h"
#include "radio/formtexts.h"
#include "radio/radiou.h"
#include "ui_setalrm.h"

#include <QLineEdit>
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

TSetAlarmForm::TSetAlarmForm(const TRadiouState& radiou, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSetAlarmForm>()), Radiou(radiou)
{
    ui->setupUi(this);
    // The program's dialog frame; this one's text is larger and its OK closes it at once.
    SetUpDialogFrame(this, ui->BitBtn1, ui->BitBtn2);
    setFont(plat::ArialFont(kFontPixels));
    plat::SetFontColor(this, plat::clBlack);
    // Only the arrows of the spin boxes show; the boxes above them show the values.
    ui->MaskEdit1->raise();
    ui->MaskEdit2->raise();
    for (QLineEdit* box : {ui->MaskEdit1, ui->MaskEdit2}) {
        box->installEventFilter(this);
        QSpinBox* spin = spinUnder(box);
        // Typed digits show in the box as they come; the rules run once the entry ends.
        if (auto* entry = spin->findChild<QLineEdit*>())
            connect(entry, &QLineEdit::textEdited, box, &QLineEdit::setText);
        connect(spin, &QAbstractSpinBox::editingFinished, box,
                [box, spin] { box->setText(twoDigits(spin->value())); });
    }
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
    // The hour takes the keys first: typed digits replace it.
    ui->SpinEdit1->selectAll();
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

QSpinBox* TSetAlarmForm::spinUnder(const QObject* box) const
{
    return box == ui->MaskEdit1 ? ui->SpinEdit1 : ui->SpinEdit2;
}

bool TSetAlarmForm::eventFilter(QObject* watched, QEvent* event)
{
    // A box takes no focus of its own: a click on it gives the keyboard to the spin box
    // beneath, its value selected so that typed digits replace it.
    if ((watched == ui->MaskEdit1 || watched == ui->MaskEdit2) && event->type() == QEvent::MouseButtonPress) {
        QSpinBox* spin = spinUnder(watched);
        spin->setFocus(Qt::MouseFocusReason);
        spin->selectAll();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSetAlarmForm::done(int result)
{
    // Digits still being typed count as entered when the dialog is confirmed.
    if (result == QDialog::Accepted) {
        ui->SpinEdit1->interpretText();
        ui->SpinEdit2->interpretText();
    }
    QDialog::done(result);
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
