#pragma once

#include <QDialog>

class QPushButton;

namespace setup {

// The frame of the setup program's reports: a fixed dialog with a title bar and a close
// box, centred on the screen when shown, answered with Yes (the default button, so Enter
// answers it) or No (also Escape and the close box). exec() returns plat::mrYes or
// plat::mrNo.
class TYesNoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TYesNoDialog(QWidget* parent = nullptr);

    // The open dialog answers as the user would with that button.
    void reject() override;

protected:
    // After the form's controls exist: the two buttons' captions, glyphs and results, the
    // form's size fixed as the layout gives it.
    void SetUpAnswers(QPushButton* yes, QPushButton* no);

    void showEvent(QShowEvent* event) override;
};

} // namespace setup
