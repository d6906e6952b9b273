/*
 * Lays out the sound-card report, hands its two buttons to the base dialog as the answers and
 * gives the labels their fonts and colours. The labels are left empty for the caller to fill
 * before exec.
 */
#include "setup/reportu.h"

#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "ui_reportu.h"

namespace setup {

TSoundCardReport::TSoundCardReport(QWidget* parent)
    : TYesNoDialog(parent), ui(std::make_unique<Ui::TSoundCardReport>())
{
    ui->setupUi(this);
    SetUpAnswers(ui->BitBtn1, ui->BitBtn2);
    // The loops below use these pointers, which are null until setupUi has made the labels.
    Label3 = ui->Label3;
    Label4 = ui->Label4;
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    for (QLabel* message : {Label3, Label4})
        message->setFont(plat::ArialFont(16));
    for (QLabel* label : {Label1, Label2})
        label->setFont(plat::ArialFont(15));
    for (QLabel* label : {Label3, Label4, Label1})
        plat::SetFontColor(label, plat::clBlue);
    plat::SetFontColor(Label2, plat::clRed);
    // Every text is the test's; the layout's names are no message.
    for (QLabel* label : {Label3, Label4, Label1, Label2})
        label->clear();
}

TSoundCardReport::~TSoundCardReport() = default;

} // namespace setup
