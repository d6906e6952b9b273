#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

namespace Ui {
class TWaveFormatDlg;
}

namespace radio {

struct TRadiouState;

// "Choose Wave Format": channels, sampling rate and sampling size of the recordings,
// with their disk needs; closes with OK or Cancel.
class TWaveFormatDlg : public QDialog
{
    Q_OBJECT
public:
    // Its disk lines tell the free space of the record's system drive.
    explicit TWaveFormatDlg(const TRadiouState& radiou, QWidget* parent = nullptr);
    ~TWaveFormatDlg() override;

    void FormCreate();
    void CMonoClick();
    void CStereoClick();
    void S11025Click();
    void S22050Click();
    void S44100Click();
    void S8Click();
    void S16Click();

    // Selects the buttons of the format (a value without a button selects none of its
    // group), takes it as the edited one and shows what it needs of the disk.
    void SetDialogFormat(int16_t Channels, int32_t SampleRate, int16_t SampleBits);
    // The edited format, as the buttons' handlers left it.
    void GetDialogFormat(int16_t& Channels, int32_t& SampleRate, int16_t& SampleBits) const;
    // The bytes one second of the edited format takes, and how many seconds the free
    // space of the system drive holds.
    void ShowDiskNeeds();

    Ui::TWaveFormatDlg* Form() const { return ui.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TRadiouState& Radiou;
    std::unique_ptr<Ui::TWaveFormatDlg> ui;
    // The format being edited and its bytes per second.
    int16_t DlgChannels = 1;
    int32_t DlgSampleRate = 11025;
    int16_t DlgSampleBits = 8;
    int32_t DlgBytesPerSec = 0;
    // The two disk lines' formats, the string table's texts of the labels.
    QString BytesNeededFormat;
    QString SecondsFreeFormat;
};

} // namespace radio
