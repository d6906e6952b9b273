#pragma once

class QLineEdit;

namespace plat {

// The class library's MaxLength of an edit: it limits what the user types or pastes, not
// what the program sets. A longer text set by the program stays whole; the user may
// shorten it but not lengthen it. Typed or pasted text that does not fit is cut, as the
// system's edit control cuts it. A QLineEdit's own maxLength would cut the program's text.
void SetMaxLength(QLineEdit* edit, int maxLength);

} // namespace plat
