#pragma once

class QDialog;
class QPushButton;

// The frame of the radio program's fixed dialogs (the preset dialogs, the mixer-line
// dialog).
namespace radio {

// A fixed-size dialog with a title bar and the border icons named (plat::TBorderIcon;
// none by default), in the main window's Arial font; OK (the default button) accepts
// through the dialog's own handler, Cancel rejects. Return presses the focused push
// button, else OK.
void SetUpDialogFrame(QDialog* dialog, QPushButton* ok, QPushButton* cancel, unsigned borderIcons = 0);

} // namespace radio
