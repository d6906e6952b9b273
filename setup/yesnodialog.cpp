#include "setup/yesnodialog.h"

#include "platform/vcl/messages.h"
#include "platform/gdi/font.h"
#include "platform/vcl/formborder.h"
#include "platform/vcl/position.h"

#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace setup {

namespace {

// The forms' own font, which their buttons take.
constexpr int kFormFontPixels = 11;

} // namespace

TYesNoDialog::TYesNoDialog(QWidget* parent)
    : QDialog(parent)
{
}

void TYesNoDialog::reject()
{
    // QDialog brings Escape and the close box here; its own version would end with
    // QDialog::Rejected.
    done(plat::mrNo);
}

void TYesNoDialog::SetUpAnswers(QPushButton* yes, QPushButton* no)
{
    setFont(plat::ArialFont(kFormFontPixels));
    plat::SetFormBorder(this, plat::TFormBorderStyle::bsDialog, plat::biSystemMenu);
    yes->setText(QStringLiteral("&Yes"));
    yes->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    yes->setDefault(true);
    yes->setAutoDefault(true);
    no->setText(QStringLiteral("&No"));
    no->setIcon(style()->standardIcon(QStyle::SP_DialogNoButton));
    // Buttons in a dialog are auto-default unless told otherwise, and No would then take Enter
    // whenever it had the focus.
    no->setAutoDefault(false);
    connect(yes, &QPushButton::clicked, this, [this] { done(plat::mrYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(plat::mrNo); });
}

void TYesNoDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; centring then would undo a move by the user.
    if (!event->spontaneous())
        plat::CentreOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace setup
