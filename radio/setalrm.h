#pragma once

#include <QDialog>

#include <memory>

class QSpinBox;

namespace Ui {
class TSetAlarmForm;
}

namespace radio {

struct TRadiouState;

// The dialog in which the user sets the sleep or the wake-up time. The clock fills it
// (range and AM/PM buttons by the clock setting, the stored time) and reads it back on
// OK. Its spin boxes wrap by their own rules: hours past either end, minutes past either
// end with a step of the hour, AM and PM swapped where a 12-hour hour wraps. Digits may
// also be typed into a clicked box; they count when the entry ends.
class TSetAlarmForm : public QDialog
{
    Q_OBJECT
public:
    // Its hours follow the record's 12/24-hour choice.
    explicit TSetAlarmForm(const TRadiouState& radiou, QWidget* parent = nullptr);
    ~TSetAlarmForm() override;

    void FormCreate();
    void FormActivate();
    void SpinEdit1Change();
    void SpinEdit2Change();

    Ui::TSetAlarmForm* Form() const { return ui.get(); }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSpinBox* spinUnder(const QObject* box) const;

    std::unique_ptr<Ui::TSetAlarmForm> ui;
    const TRadiouState& Radiou;
};

} // namespace radio
