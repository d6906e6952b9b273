/*
 * Builds the report dialog from its Designer form, hands its two buttons to the base class as the
 * answers and publishes the labels and memos through public pointers, with their fonts and colours
 * set.
 */
#include "setup/detectu.h"

#include "platform/gdi/font.h"
#include "platform/vcl/fontcolor.h"
#include "setup/formcolors.h"
#include "ui_detectu.h"

namespace setup {

TDetectForm::TDetectForm(QWidget* parent) : TYesNoDialog(parent), ui(std::make_unique<Ui::TDetectForm>())
{
    ui->setupUi(this);
    // The buttons and the widgets below exist only once setupUi has run.
    SetUpAnswers(ui->BitBtn1, ui->BitBtn2);
    Label1 = ui->Label1;
    Memo1 = ui->Memo1;
    Label2 = ui->Label2;
    Memo2 = ui->Memo2;
    Label3 = ui->Label3;

    for (QLabel* title : {Label1, Label2}) {
        title->setFont(plat::ArialFont(16, true));
        plat::SetFontColor(title, plat::clBlue);
    }
    Label3->setFont(plat::ArialFont(17, true));
    plat::SetFontColor(Label3, plat::clBlack);
    Memo1->setFont(plat::ArialFont(13));
    plat::SetFontColor(Memo1, plat::clBlack);
    SetWidgetColor(Memo1, QPalette::Base, plat::clYellow);
    Memo2->setFont(plat::ArialFont(13));
    plat::SetFontColor(Memo2, plat::clBlue);
    SetWidgetColor(Memo2, QPalette::Base, plat::clAqua);
}

// Defined here because unique_ptr needs the complete Ui::TDetectForm to delete it, and the header
// only declares that type.
TDetectForm::~TDetectForm() = default;

} // namespace setup
