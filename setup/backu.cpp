/*
 * Shows the gradient window and, from its first show event, leads through a timer to the modal
 * setup run, after which the window closes and emits formClosed. InitBacku has to run before the
 * window is shown: until then FirstShow is false and FormShow returns without starting the timer.
 */
#include "setup/backu.h"

#include "platform/core/timer.h"
#include "setup/backdrop.h"
#include "setup/instu.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace setup {

bool FirstShow;
TBackForm* BackForm;

void InitBacku()
{
    FirstShow = true;
    BackForm = nullptr;
}

namespace {

constexpr uint32_t kSetupDelayMs = 500;

} // namespace

TBackForm::TBackForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowState(Qt::WindowMaximized);
    BackDrop1 = new TBackDrop(this);
    Timer1 = new plat::Timer(this);
    Timer1->SetInterval(kSetupDelayMs);
    Timer1->OnTimer = [this](QObject*) { Timer1Timer(); };
}

void TBackForm::FormShow()
{
    if (!FirstShow)
        return;
    FirstShow = false;
    Timer1->Start();
}

void TBackForm::Timer1Timer()
{
    // Stopped before RunSetup, whose modal dialogs run an event loop in which a further tick would
    // start a second setup.
    Timer1->Stop();
    TMainForm::RunSetup();
    close();
}

void TBackForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TBackForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit formClosed();
}

} // namespace setup
