#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;

// What the store and the edit dialog of the presets share with the main window: the rule
// for station names, the text of a preset frequency and the dialogs' frame.
namespace radio {

// Names are kept with up to 20 characters; a dialog lets the user type at most 8, but a
// longer name from radio.ini is shown and kept whole.
constexpr int kPresetAliasMax = 20;
constexpr int kTypedAliasMax = 8;

// A preset frequency as the buttons, the edit dialog and radio.ini show it: two decimals
// with the Windows decimal separator, left-aligned in six characters.
QString PresetFreqText(float mhz);

// A fixed-size dialog with a title bar and no border icons, in the main window's Arial
// font; OK (the default button) accepts through the dialog's own handler, Cancel rejects.
void SetUpPresetDialog(QDialog* dialog, QPushButton* ok, QPushButton* cancel);
void SetUpAliasEdit(QLineEdit* edit);

} // namespace radio
