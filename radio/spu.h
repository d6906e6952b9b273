#pragma once

#include <QWidget>

class QLabel;
class TProfile;

namespace radio {

// The start-up picture: a borderless window in the middle of the screen that the main
// window shows while it is being created and closes at its first showing. It shows the
// picture that radio.ini's [Basic] Splash names, or the program's own.
class Tspform : public QWidget
{
    Q_OBJECT
public:
    // radioIni: the main window's settings file component, used once here.
    explicit Tspform(TProfile& radioIni, QWidget* parent = nullptr);

    void FormCreate();

    QLabel* Image1 = nullptr;

private:
    TProfile& mRadioIni;
};

} // namespace radio
