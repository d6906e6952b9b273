#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace radio {

// The banner that stands on the screen while a sleep or wake-up alarm switches the
// receiver: a lime panel with one line of red text. It has no behaviour of its own; the
// alarm that shows it gives it its text.
class TSplashForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Gives Label1 its text and then the width of the panel's inside less a margin, the
    // text centred in it: the label sizes itself to a new text, so the width comes last.
    void SetText(const QString& text);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
};

} // namespace radio
