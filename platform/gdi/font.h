#pragma once

#include <QFont>

namespace plat {

// The forms are laid out in pixels with Arial (Liberation Sans has its metrics), so every
// font of theirs is an Arial of a pixel size.
QFont ArialFont(int pixels, bool bold = false, bool italic = false);

} // namespace plat
