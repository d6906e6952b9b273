// The level meter's part in power and start-up. These keep the power handling whole: the
// meter reports that it runs, the oscilloscope is blank, and the two views switch. The
// capture, the bars, the oscilloscope drawing and the notice come with the level
// meter's own work, which replaces this file.
#include "radio/radiou.h"

#include "ui_radiou.h"

#include <QPixmap>

namespace radio {

bool TMainForm::Turn_Volume_Indicator(bool)
{
    return true;
}

void TMainForm::ClearAmplitude()
{
    QPixmap blank(ui->ampimage->size());
    blank.fill(Qt::black);
    ui->ampimage->setPixmap(blank);
}

void TMainForm::ChangeAmpShow(bool Amp)
{
    ui->ampimage->setVisible(Amp);
    for (QWidget* bars : std::initializer_list<QWidget*>{ui->LRGauge1, ui->LRGauge2, ui->Label4, ui->Label5})
        bars->setVisible(!Amp);
}

void TMainForm::ShowLEDWarning()
{
    // The notice belongs to the level meter, which does not capture yet.
}

} // namespace radio
