// The main window's Help menu: the help file's contents and the About box.
#include "radio/radiou.h"

#include "platform/shell/helpviewer.h"
#include "radio/aboutu.h"

namespace radio {

namespace {

// The program's help, which lies beside the program.
const char* const kHelpFile = "radio.htm";

} // namespace

void TMainForm::Contents1Click()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { Contents1Click(); }))
        return;
    plat::WinHelp(this, QLatin1String(kHelpFile), plat::HELP_CONTENTS, 0);
}

void TMainForm::About1Click()
{
    if (DeferDuringScan(Deferred::OpenWindow, nullptr, [this] { About1Click(); }))
        return;
    TAboutBox box(*VarnelRadio, Radiou, this);
    box.exec();
}

} // namespace radio
