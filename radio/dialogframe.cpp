#include "radio/dialogframe.h"

#include "platform/gdi/font.h"
#include "platform/vcl/formborder.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace radio {

namespace {

// The main window's font: Arial with a character height of 11 pixels.
constexpr int kFontPixels = 11;

} // namespace

void SetUpDialogFrame(QDialog* dialog, QPushButton* ok, QPushButton* cancel, unsigned borderIcons)
{
    dialog->setFont(plat::ArialFont(kFontPixels));
    plat::SetFormBorder(dialog, plat::TFormBorderStyle::bsDialog, borderIcons);
    ok->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogOkButton));
    cancel->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Every push button, so that a focused one takes Return itself.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        button->setAutoDefault(true);
    ok->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace radio
