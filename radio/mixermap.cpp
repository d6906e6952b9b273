#include "radio/mixermap.h"

#include "devices/mixer.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/position.h"
#include "radio/dialogframe.h"
#include "radio/formtexts.h"
#include "ui_mixermap.h"

#include <QShowEvent>
#include <QStyledItemDelegate>

namespace radio {

namespace {

constexpr int kItemHeight = 16;

// Items of one fixed height, as a list drawn by its owner with a fixed item height has.
class FixedHeightItems : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
    }
};

// A list position is its source number minus 1; a number of 0 or less selects the first
// source, one beyond the list selects nothing.
void selectSource(QComboBox* list, int16_t source)
{
    list->setCurrentIndex(source <= 0 ? 0 : source - 1);
}

int16_t selectedSource(const QComboBox* list)
{
    return int16_t(list->currentIndex() + 1);
}

} // namespace

TMixerMapFm::TMixerMapFm(const MixerLines& lines, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TMixerMapFm>()), mLines(lines)
{
    ui->setupUi(this);
    SetUpDialogFrame(this, ui->BitBtn1, ui->BitBtn2);
    plat::SetFontColor(ui->Label3, plat::clRed);
    for (QWidget* label : {ui->RadioIn, ui->Label1, ui->Label2})
        plat::SetFontColor(label, plat::clBlue);
    for (QComboBox* list : {ui->RadioOutCombo, ui->RadioINComBo, ui->WaveOutCombo})
        list->setItemDelegate(new FixedHeightItems(list));
    Mixer1 = new TMixer(this);
    Mixer1->SetDeviceDstType(PLAYBACK);
    Mixer1->SetDeviceSrcType(MASTER_VOLUME_SRC);
    Mixer1->SetControlNo(0);
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

TMixerMapFm::~TMixerMapFm() = default;

void TMixerMapFm::FormCreate()
{
    LoadFormTexts(this);
    QStringList names;
    Mixer1->SetDeviceDstType(PLAYBACK);
    Mixer1->ListSources(names);
    ui->RadioOutCombo->addItems(names);
    ui->WaveOutCombo->addItems(names);
    names.clear();
    Mixer1->SetDeviceDstType(RECORDING);
    Mixer1->ListSources(names);
    ui->RadioINComBo->addItems(names);
    selectSource(ui->RadioOutCombo, mLines.RadioOut);
    selectSource(ui->RadioINComBo, mLines.RadioIn);
    selectSource(ui->WaveOutCombo, mLines.WaveOut);
}

void TMixerMapFm::BitBtn1Click()
{
    mLines.RadioOut = selectedSource(ui->RadioOutCombo);
    mLines.RadioIn = selectedSource(ui->RadioINComBo);
    mLines.WaveOut = selectedSource(ui->WaveOutCombo);
    accept();
}

void TMixerMapFm::showEvent(QShowEvent* event)
{
    // A window system's own show (a restore) is no new showing of the dialog.
    if (!event->spontaneous())
        plat::CentreOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace radio
