#pragma once

#include <QWidget>

class TBackDrop;

namespace plat {
class Timer;
}

namespace setup {

class TBackForm;

extern bool FirstShow;       // cleared at the backdrop's first showing
extern TBackForm* BackForm;  // the application's main window

void InitBacku();

// The setup program's main window: a borderless, maximised gradient behind the setup
// dialog. Half a second after it first shows it runs the setup, then closes, which ends
// the program.
class TBackForm : public QWidget
{
    Q_OBJECT
public:
    explicit TBackForm(QWidget* parent = nullptr);

    TBackDrop* BackDrop1 = nullptr;
    plat::Timer* Timer1 = nullptr;

    void FormShow();
    void Timer1Timer();

signals:
    // The window has closed; the program ends.
    void formClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace setup
