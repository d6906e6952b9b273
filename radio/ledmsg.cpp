#include "radio/ledmsg.h"

#include "devices/profile.h"
#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "platform/vcl/formborder.h"
#include "radio/formtexts.h"
#include "ui_ledmsg.h"

#include <QShowEvent>
#include <QStyle>

namespace radio {

TLEDMsgForm* LEDMsgForm = nullptr;

namespace {
constexpr int kFontPixels = 13;
}

TLEDMsgForm::TLEDMsgForm(TProfile* radioIni, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TLEDMsgForm>())
    , mRadioIni(radioIni)
{
    ui->setupUi(this);
    // The hint to stay on top is given here once: changing a shown window's flags would
    // hide it and make it anew.
    plat::SetFormBorder(this, plat::TFormBorderStyle::bsSingle, plat::biSystemMenu, Qt::WindowStaysOnTopHint);
    setFont(plat::ArialFont(kFontPixels));
    plat::SetFontColor(this, plat::clBlue);
    ui->NeverShow->setFont(plat::ArialFont(kFontPixels, true));
    plat::SetFontColor(ui->NeverShow, plat::clRed);
    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    FormCreate();
}

TLEDMsgForm::~TLEDMsgForm() = default;

void TLEDMsgForm::FormCreate()
{
    LoadFormTexts(this);
}

void TLEDMsgForm::FormShow()
{
    // Above the main window, which shows at the same moment; where the window manager put
    // the notice, it stays.
    raise();
}

void TLEDMsgForm::BitBtn1Click()
{
    if (ui->NeverShow->isChecked()) {
        mRadioIni->SetSection(QStringLiteral("Basic"));
        mRadioIni->SetEntry(QStringLiteral("ShowLEDWarning"));
        mRadioIni->SetText(QStringLiteral("0"));
    }
    hide();
}

void TLEDMsgForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

} // namespace radio
