// The 200 presets on 20 pages of ten buttons, the page buttons, the station-name option
// and the store and edit dialogs.
#include "radio/radiou.h"
#include "radio/settingsfile.h"

#include "platform/gdi/font.h"
#include "platform/vcl/tags.h"
#include "radio/editu.h"
#include "radio/memorize.h"
#include "radio/presetdialog.h"
#include "ui_radiou.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace radio {

namespace {

constexpr int kPages = 20;
constexpr int kButtons = 10;

constexpr int kCaptionPixels = 12;
constexpr int kSmallestCaptionPixels = 5;

// The preset number before the first button of a page.
int base(int16_t page)
{
    return (page - 1) * kButtons;
}

// The pixels a caption has on its button: from the end of the indicator to the button's
// right end, or to a label that stands over that end ("10." over the fifth button's).
int captionRoom(const QRadioButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    const QRect place = button->geometry();
    int right = place.right();
    for (const QLabel* label : button->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->isHidden() && label->geometry().intersects(place) && label->x() > place.x())
            right = std::min(right, label->x() - 1);
    }
    return right - (place.x() + contents.left()) + 1;
}

// A station name of eight wide letters does not fit the button at the caption's size: a
// caption wider than its room is drawn in a smaller size, so that it shows whole.
void setPresetCaption(QRadioButton* button, const QString& text)
{
    const int room = captionRoom(button);
    int pixels = kCaptionPixels;
    while (pixels > kSmallestCaptionPixels && QFontMetrics(plat::ArialFont(pixels)).horizontalAdvance(text) > room)
        --pixels;
    const QFont font = plat::ArialFont(pixels);
    if (button->font() != font)
        button->setFont(font);
    button->setText(text);
}

} // namespace

QRadioButton* TMainForm::presetButton(int16_t tag) const
{
    return tag >= 1 && tag <= kButtons ? mPresetButtons[tag - 1] : nullptr;
}

QString TMainForm::presetCaption(int n) const
{
    if (Radiou.ShowAliasFlag && !Radiou.PresetAlias[n].isEmpty())
        return Radiou.PresetAlias[n];
    return PresetFreqText(Radiou.PresetFreq[n]);
}

// Exactly the button with tag (none for 0) shows as checked.
void TMainForm::checkPresetButton(int16_t tag)
{
    for (QRadioButton* button : mPresetButtons)
        button->setChecked(plat::Tag(button) == tag);
}

void TMainForm::ShowPresetChannel()
{
    ui->STLabel->setText(QStringLiteral("ST") + QString::number(Radiou.Page));
    for (QRadioButton* button : mPresetButtons)
        setPresetCaption(button, presetCaption(base(Radiou.Page) + plat::Tag(button)));
}

void TMainForm::RadioChannelClick(QObject* Sender)
{
    auto* button = qobject_cast<QRadioButton*>(Sender);
    const int16_t tag = int16_t(plat::Tag(Sender));
    if (!button || tag < 1 || tag > kButtons)
        return;
    if (DeferDuringScan(Deferred::Preset, Sender)) {
        checkPresetButton(Radiou.CurrentPresetButton);
        return;
    }
    if (Radiou.BusyState != Busy::Idle) {
        // Ignored while a step button is held. The check goes back to where it was, so
        // that no button shows a preset that is not playing.
        checkPresetButton(Radiou.CurrentPresetButton);
        return;
    }
    Radiou.TuningPreset = true;
    Radiou.CurrentPresetButton = tag;
    checkPresetButton(tag);
    BeforeRadioFreqChange();
    VarnelRadio->SetFreq(Radiou.PresetFreq[base(Radiou.Page) + tag]);
    AfterRadioFreqChange();
    Radiou.TuningPreset = false;
}

void TMainForm::Unchecked()
{
    if (Radiou.CurrentPresetButton == 0)
        return;
    if (QRadioButton* button = presetButton(Radiou.CurrentPresetButton))
        button->setChecked(false);
    ui->PresetGroup->setFocus();
    Radiou.CurrentPresetButton = 0;
}

void TMainForm::PPageClick()
{
    Radiou.Page = int16_t(Radiou.Page - 1);
    if (Radiou.Page < 1)
        Radiou.Page = kPages;
    ShowPresetChannel();
    Unchecked();
}

void TMainForm::NPageClick()
{
    Radiou.Page = int16_t(Radiou.Page + 1);
    if (Radiou.Page > kPages)
        Radiou.Page = 1;
    ShowPresetChannel();
    Unchecked();
}

void TMainForm::ShowStationNameClick()
{
    // The action has already toggled its tick when it triggers.
    Radiou.ShowAliasFlag = ui->ShowStationName->isChecked();
    ShowPresetChannel();
    mSettings->Write(QStringLiteral("Basic"), QStringLiteral("ShowAlias"),
             Radiou.ShowAliasFlag ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMainForm::writePresetPage(bool aliasAlways, int first, int last)
{
    const QString section = QStringLiteral("Preset Channel");
    QList<plat::ProfileKey> keys;
    for (int n = first; n <= last; ++n) {
        keys.append({section, QStringLiteral("Channel%1").arg(n), PresetFreqText(Radiou.PresetFreq[n])});
        if (aliasAlways || !Radiou.PresetAlias[n].isEmpty())
            keys.append({section, QStringLiteral("Alias%1").arg(n), Radiou.PresetAlias[n]});
    }
    mSettings->WriteKeys(keys);
}

void TMainForm::StoreButtonClick()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { StoreButtonClick(); }))
        return;
    std::array<QString, kButtons> aliases;
    for (int b = 1; b <= kButtons; ++b)
        aliases[b - 1] = Radiou.PresetAlias[base(Radiou.Page) + b];
    TFreqForm dialog(this);
    dialog.SetPresetPage(VarnelRadio->Freq(), Radiou.CurrentPresetButton, aliases);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int16_t slot = dialog.StoreChannel();
    if (slot < 1 || slot > kButtons)
        return;
    const int n = base(Radiou.Page) + slot;
    Radiou.PresetAlias[n] = dialog.StoreAlias().left(kPresetAliasMax);
    Radiou.PresetFreq[n] = VarnelRadio->Freq();
    QRadioButton* button = presetButton(slot);
    setPresetCaption(button, presetCaption(n));
    // Checking a button that was not checked is a click on it: it tunes its preset once
    // more. The slot that was already checked is not tuned again.
    if (Radiou.CurrentPresetButton != slot)
        RadioChannelClick(button);
    Radiou.CurrentPresetButton = slot;
    // The name is written also when emptied, so that a deleted name stays deleted.
    writePresetPage(true, n, n);
}

void TMainForm::EditButtonClick()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { EditButtonClick(); }))
        return;
    std::array<float, kButtons> freqs;
    std::array<QString, kButtons> aliases;
    for (int b = 1; b <= kButtons; ++b) {
        freqs[b - 1] = Radiou.PresetFreq[base(Radiou.Page) + b];
        aliases[b - 1] = Radiou.PresetAlias[base(Radiou.Page) + b];
    }
    TEditForm dialog(this);
    dialog.SetPresetPage(freqs, aliases);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int b = 1; b <= kButtons; ++b) {
        Radiou.PresetFreq[base(Radiou.Page) + b] = dialog.PresetFreqs()[b - 1];
        Radiou.PresetAlias[base(Radiou.Page) + b] = dialog.PresetAliases()[b - 1].left(kPresetAliasMax);
    }
    writePresetPage(true, base(Radiou.Page) + 1, base(Radiou.Page) + kButtons);
    if (Radiou.CurrentPresetButton > 0) {
        BeforeRadioFreqChange();
        VarnelRadio->SetFreq(Radiou.PresetFreq[base(Radiou.Page) + Radiou.CurrentPresetButton]);
        AfterRadioFreqChange();
    }
    ShowPresetChannel();
}

} // namespace radio
