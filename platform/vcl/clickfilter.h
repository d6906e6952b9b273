#pragma once

#include <functional>

class QObject;
class QWidget;

// An OnClick for plain widgets (panels, group boxes, labels, progress bars), which Qt
// gives none: a left press released inside the widget, as the class library raised it.
// A double click counts once, from its first press. The filter belongs to the widget.
namespace plat {

void SetOnClick(QWidget* widget, std::function<void(QObject* Sender)> onClick);

} // namespace plat
