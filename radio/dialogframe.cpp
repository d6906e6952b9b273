/*
 * Gives a dialog and its two buttons one shared look and keyboard behaviour, and wires up only the
 * cancel button.
 */
#include "radio/dialogframe.h"

#include "platform/gdi/font.h"

#include <QDialog>
#include <QPushButton>
#include <QStyle>

namespace radio {

namespace {

// The main window's font: Arial with a character height of 11 pixels.
constexpr int kFontPixels = 11;

} // namespace

void SetUpDialogFrame(QDialog* dialog, QPushButton* ok, QPushButton* cancel)
{
    dialog->setFont(plat::ArialFont(kFontPixels));
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setFixedSize(dialog->size());
    ok->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogOkButton));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel->setIcon(dialog->style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Without auto-default, Cancel does not become the default button when it takes the focus, so
    // Enter still presses OK.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace radio
