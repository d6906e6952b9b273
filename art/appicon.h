#pragma once

#include <QIcon>
#include <QImage>

// The radio program's icon: a small table radio with its aerial, dial and speaker.
namespace art {

QImage ApplicationIconImage(); // 32 x 32, transparent around the radio
QIcon ApplicationIcon();

} // namespace art
