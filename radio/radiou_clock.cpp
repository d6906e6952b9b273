// The one-second tick's part in this window: the clock and the slider's frequency box.
// The alarms and the stereo display come with the clock's own work, which replaces this
// file.
#include "radio/radiou.h"

#include "radio/longtime.h"
#include "ui_radiou.h"

#include <QTime>

namespace radio {

void TMainForm::SysTimerTimer()
{
    ui->CurrentTime->setText(TimeToStr(QTime::currentTime()));
    if (ui->HintFreq->isVisible() && !ui->SliderX1->Dragging)
        ui->HintFreq->hide();
}

} // namespace radio
