// The main window's clock and alarm handlers; the clock's own unit does the work.
#include "radio/radiou.h"

#include "radio/clock.h"

namespace radio {

void TMainForm::SysTimerTimer()
{
    Clock->SysTimerTimer();
}

void TMainForm::SleepEnabledClick()
{
    Clock->SleepEnabledClick();
}

void TMainForm::WakeUpEnabledClick()
{
    Clock->WakeUpEnabledClick();
}

void TMainForm::N24HourFormat1Click()
{
    Clock->N24HourFormat1Click();
}

void TMainForm::SleepButtonClick()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { SleepButtonClick(); }))
        return;
    Clock->SleepButtonClick();
}

void TMainForm::WakeUpButtonClick()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { WakeUpButtonClick(); }))
        return;
    Clock->WakeUpButtonClick();
}

void TMainForm::DoSleep()
{
    Clock->DoSleep();
}

void TMainForm::DoWakeUp()
{
    Clock->DoWakeUp();
}

} // namespace radio
