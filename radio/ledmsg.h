#pragma once

#include <QDialog>

namespace radio {

// The level meter's notice that the meter keeps the recording device busy. It exists from
// the start, hidden, as the main window expects; its texts, its never-again box and its
// showing come with the level meter's own work, which replaces this file.
class TLEDMsgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLEDMsgForm(QWidget* parent = nullptr);
};

} // namespace radio
