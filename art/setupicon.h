#pragma once

#include <QIcon>
#include <QImage>

// The setup program's icon: a disk whose label shows the radio's dial.
namespace art {

QImage SetupIconImage(); // 32 x 32, transparent around the disk
QIcon SetupIcon();

} // namespace art
