// The 200 presets on 20 pages of ten buttons, the page buttons, the station-name option
// and the store and edit dialogs.
#include "radio/radiou.h"

#include "platform/vcl/tags.h"
#include "radio/editu.h"
#include "radio/memorize.h"
#include "radio/presetdialog.h"
#include "ui_radiou.h"

#include <QLabel>

namespace radio {

namespace {

constexpr int kPages = 20;
constexpr int kButtons = 10;

int base()
{
    return (Page - 1) * kButtons;
}

} // namespace

QRadioButton* TMainForm::presetButton(int16_t tag) const
{
    return tag >= 1 && tag <= kButtons ? mPresetButtons[tag - 1] : nullptr;
}

QString TMainForm::presetCaption(int n) const
{
    if (ShowAliasFlag && !PresetAlias[n].isEmpty())
        return PresetAlias[n];
    return PresetFreqText(PresetFreq[n]);
}

// Exactly the button with tag (none for 0) shows as checked.
void TMainForm::checkPresetButton(int16_t tag)
{
    for (QRadioButton* button : mPresetButtons)
        button->setChecked(plat::Tag(button) == tag);
}

void TMainForm::ShowPresetChannel()
{
    ui->STLabel->setText(QStringLiteral("ST") + QString::number(Page));
    for (QRadioButton* button : mPresetButtons)
        button->setText(presetCaption(base() + plat::Tag(button)));
}

void TMainForm::RadioChannelClick(QObject* Sender)
{
    auto* button = qobject_cast<QRadioButton*>(Sender);
    const int16_t tag = int16_t(plat::Tag(Sender));
    if (!button || tag < 1 || tag > kButtons)
        return;
    if (BusyState >= cmdScanUp) {
        VarnelRadio->StopScan();
        PendingCommand = cmdPreset;
        PendingSender = Sender;
        checkPresetButton(CurrentPresetButton);
        return;
    }
    if (BusyState != 0) {
        // Ignored while a step button is held. The check goes back to where it was, so
        // that no button shows a preset that is not playing.
        checkPresetButton(CurrentPresetButton);
        return;
    }
    TuningPreset = true;
    CurrentPresetButton = tag;
    checkPresetButton(tag);
    BeforeRadioFreqChange();
    VarnelRadio->SetFreq(PresetFreq[base() + tag]);
    AfterRadioFreqChange();
    TuningPreset = false;
}

void TMainForm::Unchecked()
{
    if (CurrentPresetButton == 0)
        return;
    if (QRadioButton* button = presetButton(CurrentPresetButton))
        button->setChecked(false);
    ui->PresetGroup->setFocus();
    CurrentPresetButton = 0;
}

void TMainForm::PPageClick()
{
    Page = int16_t(Page - 1);
    if (Page < 1)
        Page = kPages;
    ShowPresetChannel();
    Unchecked();
}

void TMainForm::NPageClick()
{
    Page = int16_t(Page + 1);
    if (Page > kPages)
        Page = 1;
    ShowPresetChannel();
    Unchecked();
}

void TMainForm::ShowStationNameClick()
{
    // The action has already toggled its tick when it triggers.
    ShowAliasFlag = ui->ShowStationName->isChecked();
    ShowPresetChannel();
    writeIni(QStringLiteral("Basic"), QStringLiteral("ShowAlias"),
             ShowAliasFlag ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMainForm::writePresetPage(bool aliasAlways, int first, int last)
{
    const QString section = QStringLiteral("Preset Channel");
    for (int n = first; n <= last; ++n) {
        writeIni(section, QStringLiteral("Channel%1").arg(n), PresetFreqText(PresetFreq[n]));
        if (aliasAlways || !PresetAlias[n].isEmpty())
            writeIni(section, QStringLiteral("Alias%1").arg(n), PresetAlias[n]);
    }
}

void TMainForm::StoreButtonClick()
{
    std::array<QString, kButtons> aliases;
    for (int b = 1; b <= kButtons; ++b)
        aliases[b - 1] = PresetAlias[base() + b];
    TFreqForm dialog(this);
    dialog.SetPresetPage(VarnelRadio->Freq(), CurrentPresetButton, aliases);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int16_t slot = dialog.StoreChannel();
    if (slot < 1 || slot > kButtons)
        return;
    const int n = base() + slot;
    PresetAlias[n] = dialog.StoreAlias().left(kPresetAliasMax);
    PresetFreq[n] = VarnelRadio->Freq();
    QRadioButton* button = presetButton(slot);
    button->setText(presetCaption(n));
    // Checking a button that was not checked is a click on it: it tunes its preset once
    // more. The slot that was already checked is not tuned again.
    if (CurrentPresetButton != slot)
        RadioChannelClick(button);
    CurrentPresetButton = slot;
    // The name is written also when emptied, so that a deleted name stays deleted.
    writePresetPage(true, n, n);
}

void TMainForm::EditButtonClick()
{
    std::array<float, kButtons> freqs;
    std::array<QString, kButtons> aliases;
    for (int b = 1; b <= kButtons; ++b) {
        freqs[b - 1] = PresetFreq[base() + b];
        aliases[b - 1] = PresetAlias[base() + b];
    }
    TEditForm dialog(this);
    dialog.SetPresetPage(freqs, aliases);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int b = 1; b <= kButtons; ++b) {
        PresetFreq[base() + b] = dialog.PresetFreqs()[b - 1];
        PresetAlias[base() + b] = dialog.PresetAliases()[b - 1].left(kPresetAliasMax);
    }
    writePresetPage(true, base() + 1, base() + kButtons);
    if (CurrentPresetButton > 0) {
        BeforeRadioFreqChange();
        VarnelRadio->SetFreq(PresetFreq[base() + CurrentPresetButton]);
        AfterRadioFreqChange();
    }
    ShowPresetChannel();
}

} // namespace radio
