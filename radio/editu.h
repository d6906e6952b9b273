#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class TEditForm;
}

namespace radio {

// The edit dialog for the ten presets of the current page: frequency and station name of
// each. The main window fills it, runs exec() and, on Accepted, takes PresetFreqs() and
// PresetAliases() as the page's new presets (a frequency outside the band as typed).
class TEditForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEditForm(QWidget* parent = nullptr);
    ~TEditForm() override;

    // Before exec(): the page's frequencies in MHz and names, button 1 first.
    void SetPresetPage(const std::array<float, 10>& freqs, const std::array<QString, 10>& aliases);

    // After exec() returned Accepted: the edited page. Names are at most 20 characters.
    const std::array<float, 10>& PresetFreqs() const { return mFreqs; }
    const std::array<QString, 10>& PresetAliases() const { return mAliases; }

    void FormCreate();
    void FormShow();
    void BitBtn1Click();
    // Only Backspace, ",", "." and the digits reach a frequency field.
    static bool Edit1KeyPress(QChar key);
    // Leaving a frequency field: a number outside the band is warned about and the focus
    // goes back to the field; a text that is no number gets the conversion error.
    void Edit1Exit(QLineEdit* field);

protected:
    void queueExitCheck(QLineEdit* field);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TEditForm> ui;
    QList<QLineEdit*> mFields; // the edits with tags 1 to 20, in component order
    QPointer<QLineEdit> mExitAfterClick; // left by a mouse press: checked at the release
    int mOkPresses = 0; // a field check queued before OK ran is dropped
    std::array<float, 10> mFreqs{};
    std::array<QString, 10> mAliases;
};

} // namespace radio
