// The setup dialog's copy, removal and finish. Stand-ins, replaced by issue 17 (the
// copying of the listed files, the program groups, the finish with its settings and the
// cancel's question): the copy does nothing, the end of the work only lets the user leave,
// and leaving writes nothing but the crash marker.
#include "setup/instu.h"

#include "platform/core/timer.h"
#include "ui_instu.h"

namespace setup {

// Stand-in of the copy and the removal (issue 17): there is nothing to copy yet.
void TMainForm::InstallFiles() {}

// Stand-in of the end of the work (issue 17), one tick after the copy or the removal:
// Cancel is enabled again so that the user can leave.
void TMainForm::Timer1Timer()
{
    Timer1->Stop();
    ui->CancelBtn->setEnabled(true);
}

// Stand-in of Cancel and Finish (issue 17): the crash marker goes back to 0 and the dialog
// closes, without the question and without the settings of a finish.
void TMainForm::CancelBtnClick()
{
    Abandon();
    Close();
}

// Stand-in of the closing (issue 17): the list's reader goes.
void TMainForm::FormClose()
{
    FIniFile.reset();
}

} // namespace setup
