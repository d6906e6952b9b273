#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QToolButton;
class TAnimated;
class TLRGauge;

namespace radio {

// Where the miniature window stands and whether it stays on top; kept in radio.ini
// [SmallForm] between runs.
extern int16_t SmallX;
extern int16_t SmallY;
extern int16_t TopMostFlag;

void InitSmall();

// The miniature window that stands in for the minimised main window. This is the part
// the main window's start-up, tuning and power handling need: the strip of the right
// size and flags, shown modally, with the controls they write. Its logo, colour cycle,
// dragging, menu and buttons other than Restore come with the miniature window's own
// work, which replaces this file.
class TSmallForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSmallForm(QWidget* parent = nullptr);

    QLabel* FreqLED = nullptr;
    QLabel* StereoLabel = nullptr;
    TAnimated* Light = nullptr;
    TLRGauge* LRGauge1 = nullptr;
    TLRGauge* LRGauge2 = nullptr;
    QToolButton* RestoreBtn = nullptr;

    void FormShow();
    void RestoreBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void done(int result) override;
};

} // namespace radio
