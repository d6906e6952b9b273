#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class QComboBox;
class TMixer;

namespace Ui {
class TMixerMapFm;
}

namespace radio {

// The sound card's lines that the main window's mixers use, as 1-based source numbers;
// 0 leaves the line to be found by name.
struct MixerLines
{
    int16_t RadioOut = 0;
    int16_t RadioIn = 0;
    int16_t WaveOut = 0;
};

// The mixer-line dialog, for sound cards whose lines are not found by name: which source
// carries the radio, which one the radio is recorded from, which one plays wave files.
// The main window runs exec() and, on Accepted, takes Lines().
class TMixerMapFm : public QDialog
{
    Q_OBJECT
public:
    explicit TMixerMapFm(const MixerLines& lines, QWidget* parent = nullptr);
    ~TMixerMapFm() override;

    // After exec() returned Accepted: the chosen sources, 0 for a list without a choice.
    const MixerLines& Lines() const { return mLines; }

    // Lists the sources' names; open until the dialog goes.
    TMixer* Mixer1 = nullptr;

    void FormCreate();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TMixerMapFm> ui;
    MixerLines mLines;
};

} // namespace radio
