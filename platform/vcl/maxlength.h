#pragma once

class QLineEdit;

namespace plat {

// The class library's MaxLength of an edit: it limits what the user types or pastes, not
// what the program sets. A longer text set by the program stays whole; the user may
// shorten it, but what is typed or pasted only fills the text up to maxLength, counted
// after the selection it replaces; the rest is cut, as the system's edit control cuts it.
// A QLineEdit's own maxLength would cut the program's text.
void SetMaxLength(QLineEdit* edit, int maxLength);

} // namespace plat
