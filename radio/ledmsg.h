#pragma once

#include <QWidget>

#include <memory>

class TProfile;

namespace Ui {
class TLEDMsgForm;
}

namespace radio {

// The notice that the level meter keeps the sound card's recording device busy, offered
// once per run at the main window's first showing; its box turns it off for good.
class TLEDMsgForm : public QWidget
{
    Q_OBJECT
public:
    // radioIni: the main window's radio.ini, which the never-again box writes.
    explicit TLEDMsgForm(TProfile* radioIni, QWidget* parent = nullptr);
    ~TLEDMsgForm() override;

    void FormCreate();
    void FormShow();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TLEDMsgForm> ui;
    TProfile* mRadioIni;
};

// The one notice of the program, made hidden after the main window (by main, or by a
// test's rig) and kept for the whole run; nullptr until then.
extern TLEDMsgForm* LEDMsgForm;

} // namespace radio
