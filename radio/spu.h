#pragma once

#include <QWidget>

namespace radio {

// The start-up picture shown while the main window is created. This plain panel with the
// program's name keeps the start-up sequence whole; the picture itself, loaded from
// [Basic] Splash, comes with the start-up picture's own work, which replaces this file.
class Tspform : public QWidget
{
    Q_OBJECT
public:
    explicit Tspform(QWidget* parent = nullptr);
};

} // namespace radio
