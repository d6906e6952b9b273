#pragma once

class QWidget;

namespace plat {

// Disables control. When it holds its window's focus, the focus passes to heir if heir can
// take it, else the window is left with no focused control: never does the focus run on
// along the tab order to a control the user did not choose (where the next Space would act
// on it).
void DisableHandingFocusTo(QWidget* control, QWidget* heir);

} // namespace plat
