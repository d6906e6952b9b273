#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutBox;
}

class TVarnelRadio;

namespace radio {

struct TRadiouState;

// The About box of the Help menu: the product's name, version, copyright and maker (from
// the string table or radio.ini's [Basic] texts) beside an animated loudspeaker that
// plays while the receiver is on.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    // radio: the main window's adapter, asked once whether the receiver is on; radiou: the
    // main window's record, whose [Basic] texts it shows.
    TAboutBox(const TVarnelRadio& radio, TRadiouState& radiou, QWidget* parent = nullptr);
    ~TAboutBox() override;

    void FormCreate();
    void FormClose();

    Ui::TAboutBox* Form() const { return ui.get(); }

    // Every way of closing the box (OK, Esc, the close button) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
    const TVarnelRadio& mRadio;
    TRadiouState& mRadiou;
};

} // namespace radio
