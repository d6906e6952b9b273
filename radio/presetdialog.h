#pragma once

#include <QString>

class QLineEdit;

// What the store and the edit dialog of the presets share with the main window: the rule
// for station names and the text of a preset frequency.
namespace radio {

// Names are kept with up to 20 characters; a dialog lets the user type at most 8, but a
// longer name from radio.ini is shown and kept whole.
constexpr int kPresetAliasMax = 20;
constexpr int kTypedAliasMax = 8;

// A preset frequency as the buttons, the edit dialog and radio.ini show it: two decimals
// with the Windows decimal separator, left-aligned in six characters.
QString PresetFreqText(float mhz);

void SetUpAliasEdit(QLineEdit* edit);

} // namespace radio
