#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

namespace Ui {
class TFreqForm;
}

namespace radio {

// The store dialog: which slot of the current page takes the current frequency, and under
// what station name. The main window fills it, runs exec() and, on Accepted, stores the
// frequency and StoreAlias() into preset StoreChannel() of the page.
class TFreqForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFreqForm(QWidget* parent = nullptr);
    ~TFreqForm() override;

    // Before exec(): the tuned frequency in MHz, the checked preset button of the page
    // (1 to 10, 0 for none) and the station names of the page's ten presets.
    void SetPresetPage(float freq, int16_t currentPresetButton,
                       const std::array<QString, 10>& aliases);

    // After exec() returned Accepted: the chosen slot, 1 to 10, and its name (at most 20
    // characters; may be empty).
    int16_t StoreChannel() const { return mStoreChannel; }
    QString StoreAlias() const { return mStoreAlias; }

    void FormCreate();
    void FormShow();
    void SpinEdit1Change();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFreqForm> ui;
    QString mLabelFormat; // Label1's loaded text, a format for the frequency
    float mFreq = 0;
    int16_t mCurrentPresetButton = 0;
    std::array<QString, 10> mAliases;
    int mAliasSlot = 0; // the slot whose name the name field was last given
    int16_t mStoreChannel = 1;
    QString mStoreAlias;
};

} // namespace radio
