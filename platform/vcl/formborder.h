#pragma once

#include <Qt>

class QWidget;

namespace plat {

// The border a form is drawn with (the class library's BorderStyle).
enum class TFormBorderStyle { bsNone, bsSingle, bsDialog };

// The buttons of a form's title bar (the class library's BorderIcons), combinable. The
// system menu brings the close box; a maximise box has no place on a form of fixed size.
enum TBorderIcon : unsigned {
    biSystemMenu = 1u << 0,
    biMinimize = 1u << 1,
};

// Gives a form of fixed size the window hints its border style and border icons imply,
// before it is first shown: its type (a dialog for bsDialog), a title bar with only the
// buttons named (the Motif hints, for the window managers that honour them), its present
// size as its only size, so that no window manager offers to maximise or resize it, and
// for a dialog without a parent its owner, the window it is opened from (else the main
// window): it stays above that window and is minimised and restored with it. keep: other
// hints the form has (to stay on top).
void SetFormBorder(QWidget* form, TFormBorderStyle style, unsigned icons, Qt::WindowFlags keep = {});

} // namespace plat
