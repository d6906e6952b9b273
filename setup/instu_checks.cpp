// The setup dialog's checks: the start-up check at the dialog's creation and the adapter
// search behind Next on the hardware page. Both are stand-ins, replaced by issue 16 (the
// crash marker's report and log, the wave-input and sound-card tests, the search on COM1
// to COM4); they keep the dialog's walk through its pages as the checks will leave it.
#include "setup/instu.h"

#include "ui_instu.h"

namespace setup {

// Stand-in of the start-up check (issue 16): only the log of an earlier run goes, as the
// check deletes it once its report has been seen.
void TMainForm::RunStartUpCheck()
{
    deleteLog();
}

// Stand-in of the adapter search (issue 16): the search found nothing and the user went
// on, so the program location page follows without a port.
void TMainForm::SearchAdapter()
{
    FoundPort = 0;
    ++PageNo;
    showPage(PageNo);
    ui->PortLabel->hide();
}

} // namespace setup
