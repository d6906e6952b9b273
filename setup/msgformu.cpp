#include "setup/msgformu.h"

#include "platform/gdi/font.h"
#include "platform/vcl/formborder.h"
#include "platform/vcl/position.h"
#include "setup/formcolors.h"
#include "ui_msgformu.h"

#include <QShowEvent>

namespace setup {

TMsgForm* MsgForm = nullptr;

namespace {

// The system font of the form: 13 pixels, bold.
constexpr int kFontPixels = 13;

} // namespace

TMsgForm::TMsgForm(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMsgForm>())
{
    ui->setupUi(this);
    plat::SetFormBorder(this, plat::TFormBorderStyle::bsNone, 0);
    setFont(plat::ArialFont(kFontPixels, true));
    SetWidgetColor(ui->Panel1, QPalette::Window, plat::clAqua);
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    setLine(Label1, QString());
    setLine(Label2, QString());
}

TMsgForm::~TMsgForm() = default;

void TMsgForm::ShowLines(const QString& Line1, const QString& Line2)
{
    setLine(Label1, Line1);
    setLine(Label2, Line2);
    repaint();
}

void TMsgForm::ShowLine2(const QString& Line2)
{
    setLine(Label2, Line2);
    repaint();
}

void TMsgForm::setLine(QLabel* label, const QString& text)
{
    // The labels size themselves to their text.
    label->setText(text);
    // A longer text would be clipped at the label's former width.
    label->adjustSize();
}

void TMsgForm::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, such as a restore after minimising;
    // only the program's own show() centres the window.
    if (!event->spontaneous())
        plat::CentreOnScreen(this);
    QWidget::showEvent(event);
}

} // namespace setup
